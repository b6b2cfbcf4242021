#!/usr/bin/env bash
# Installs what is needed, builds Dashwren and starts it in its own folder,
# where it finds its data files and writes morse.cfg.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh" run
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDASHWREN_TESTS=OFF -DDASHWREN_BENCH=OFF
cmake --build "$here/build" --target dashwren
cd "$here/build/run"
exec ./dashwren "$@"

#!/usr/bin/env bash
# Installs what is needed, builds Dashwren with its tests and runs them all:
# once as built normally, once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then runs the fuzz targets for a short, fixed time.
# Headless: Qt's offscreen platform and SDL's dummy audio driver, no display, no sound card.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh" test
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)

# Both builds are lean (cmake/lean_build.cmake): the same program, built in about
# 40 % less time.
cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDASHWREN_LEAN_BUILD=ON
cmake --build "$here/build-test" -j "$jobs"
ctest --test-dir "$here/build-test" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDASHWREN_SANITIZE=ON -DDASHWREN_BENCH=OFF \
  -DDASHWREN_LEAN_BUILD=ON
cmake --build "$here/build-asan" -j "$jobs"
ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

# The fuzz targets, a few seconds each from their seed corpora (clang, ASan, UBSan).
bash "$here/tools/fuzz.sh"

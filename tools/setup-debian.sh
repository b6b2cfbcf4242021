#!/usr/bin/env bash
# Installs the Debian 12 packages Dashwren needs, in two sets:
#   tools/setup-debian.sh run    building, running, installing and packaging the program
#   tools/setup-debian.sh test   the run set and what the tests, benchmarks and fuzzing need
#   tools/setup-debian.sh --list run|test   prints the set's package names, installs nothing
# Safe to run again: only what is missing is installed.
set -euo pipefail
run_packages=(
  build-essential cmake ninja-build pkg-config file
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
  qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite
  libsdl2-dev libsndfile1-dev libsamplerate0-dev libserialport-dev
  fonts-dejavu-core
  libtomlplusplus-dev hamradio-files
)
# GoogleTest and Google Benchmark; Xvfb for the window pictures and the install check's
# X11 plugins; sox and multimon-ng to inspect and decode captured sound; clang and its
# sanitizer runtimes for fuzzing; the validators of the desktop entry and the metainfo;
# for bench/first_sound.sh a sound server of its own with a null sink, clicks, and
# xcwcp as the program to compare with (bench/idle_cpu.sh uses the last two too).
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth sox multimon-ng python3
  clang libclang-rt-14-dev
  desktop-file-utils appstream
  pulseaudio pulseaudio-utils xdotool libxtst6 xcwcp
)

list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--list] run|test" >&2; exit 2 ;;
esac
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs everything Dashwren needs to build, run and test on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite
  libsdl2-dev libsndfile1-dev libsamplerate0-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth sox multimon-ng python3
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file
  # bench/first_sound.sh: a sound server of its own with a null sink, clicks, and
  # xcwcp as the program to compare with (bench/idle_cpu.sh uses the last two too)
  pulseaudio pulseaudio-utils xdotool libxtst6 xcwcp
)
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

#!/bin/bash
# Installs what building, testing, the demo and the benchmarks need on
# Debian 12, skipping what is already there.
set -euo pipefail

packages=(
  cmake g++ libgtest-dev                                 # native build, tests
  clang libclang-rt-14-dev                               # fuzzing
  libbenchmark-dev hyperfine                             # benchmarks
  g++-mingw-w64-i686 g++-mingw-w64-x86-64                # Windows builds
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  python3 python3-pytest python3-pefile                  # icon, Windows checks
  python3-pytest-rerunfailures                           # Wine's rare hiccups
  python3-unicorn python3-capstone                       # runs the 32-bit exe
  # Wine without wine32: these machines run no 32-bit programs.
  wine wine64 xvfb xauth xdotool imagemagick             # runs under Wine
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
(( ${#missing[@]} == 0 )) && exit 0

sudo=
(( EUID == 0 )) || sudo=sudo
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

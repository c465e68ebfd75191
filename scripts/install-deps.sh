#!/bin/bash
# Installs what building, testing, the demo and the benchmarks need on
# Debian 12, skipping what is already there. 32-bit Wine, which runs the
# 32-bit notepad.exe itself, only where the kernel runs 32-bit programs:
# elsewhere it can't start, and with it installed the wine command fails.
set -euo pipefail
here=$(dirname "$0")

packages=(
  cmake g++ libgtest-dev                                 # native build, tests
  clang libclang-rt-14-dev                               # fuzzing
  libbenchmark-dev hyperfine                             # benchmarks
  g++-mingw-w64-i686 g++-mingw-w64-x86-64                # Windows builds
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  python3 python3-pytest python3-pytest-xdist python3-yaml  # icon, checks
  python3-pefile
  python3-unicorn python3-capstone                       # runs the 32-bit exe
  wine wine64 xvfb xauth xdotool imagemagick             # runs under Wine
  fonts-wine                                             # the set-up window
)

sudo=
(( EUID == 0 )) || sudo=sudo
export DEBIAN_FRONTEND=noninteractive

# Installs those of the given packages that are not installed yet.
install() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
        grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  (( ${#missing[@]} == 0 )) && return 0
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    >/dev/null
}

install "${packages[@]}"

if "$here/runs-32-bit.sh"; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  install wine32:i386
else
  echo "This machine runs no 32-bit programs: no 32-bit Wine, so the i686" \
    "build runs only under the CPU emulator here."
fi

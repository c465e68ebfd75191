#!/bin/bash
# Builds notepad.exe for 32-bit Windows (build/i686, the deliverable) and the
# same sources for 64-bit Windows (build/x86_64, which Wine runs here), each
# with the test helpers beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

for arch in i686 x86_64; do
  cmake -S . -B "build/$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" >/dev/null
  cmake --build "build/$arch" --parallel
done

#!/bin/bash
# Runs every test: the native unit tests, plain and under AddressSanitizer
# and UndefinedBehaviorSanitizer; a minute of fuzzing the command-line logic;
# static checks of the 32-bit notepad.exe, and the 32-bit notepad.exe run
# under a CPU emulator; both builds run end to end under Wine (the 32-bit one
# where this machine runs 32-bit programs); and the release's zip, with its
# scripts set-editor.cmd, install.cmd and uninstall.cmd run under Wine's cmd
# and its window zarvo-setup.exe driven on a private display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
sanitize+=" -fno-omit-frame-pointer"
for variant in native sanitize; do
  flags=
  [[ $variant == sanitize ]] && flags=$sanitize
  cmake -S . -B "build/$variant" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "build/$variant" --parallel
  ctest --test-dir "build/$variant" --output-on-failure
done

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DZARVO_FUZZ=ON >/dev/null
cmake --build build/fuzz --target command_fuzzer --parallel
# The corpus is kept between runs on this machine; a crash leaves its input
# in build/fuzz as crash-*.
mkdir -p build/fuzz/corpus
(cd build/fuzz && ./command_fuzzer -max_total_time=60 -timeout=10 \
  -print_final_stats=1 corpus)

scripts/build-windows.sh
# Debian's own Python: it has Debian's pytest, pefile and Unicorn. A
# worker for every two cores, two at the least and six at the most, each
# with prefixes and a display of its own; the tests of one prefix and one
# module stay together (conftest.py).
workers=$(( $(nproc) / 2 ))
(( workers < 2 )) && workers=2
(( workers > 6 )) && workers=6
/usr/bin/python3 -m pytest -p no:cacheprovider -v -rs -n "$workers" \
  --dist loadgroup testing launcher resources release

#!/bin/bash
# Measures what the launcher costs. Under Wine, with a warm wineserver and
# hyperfine, on the x86-64 build (Wine here runs no 32-bit programs):
#  (a) the launcher starting empty.exe, a program that only ends, against
#      start_only.exe starting empty.exe: the launcher's own cost, timed until
#      the starting program has ended;
#  (b) the launcher starting recorder.exe, against recorder.exe started
#      directly, each timed until the editor has ended;
#  (c) the DLLs each program loads at start, and the sizes of the executables.
# Natively, Google Benchmark times forming the editor command for growing
# tails. Prints a summary last; fails if a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build-windows.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench --target command_benchmark --parallel
results=$PWD/build/bench/results
rm -rf "$results"
mkdir -p "$results"

build/bench/command_benchmark --benchmark_out="$results/command.json" \
  --benchmark_out_format=json

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" ZARVO_RECORD='C:\zarvo\record.txt'
trap 'wineserver -k 2>/dev/null; rm -rf "$scratch"' EXIT
echo "Creating a scratch Wine prefix"
wineboot -i >/dev/null 2>&1
# A server that stays up, and Wine's own services already running, so each
# measured run is one process start and nothing else.
wineserver -k
wineserver -p
zarvo=$WINEPREFIX/drive_c/zarvo
mkdir -p "$zarvo"
cp build/x86_64/{notepad,empty,start_only,recorder,dll_lister}.exe "$zarvo"
cd "$zarvo"
configure() {
  wine reg add 'HKCU\Software\Zarvo' /v ZarvoPath /d "$1" /f >/dev/null 2>&1
}

configure 'C:\zarvo\empty.exe'
wine dll_lister.exe 'C:\zarvo\empty.exe' >"$results/empty.dlls"
wine dll_lister.exe 'C:\zarvo\notepad.exe' a.txt >"$results/notepad.dlls"
# hyperfine times one command's runs after the other's: several short rounds
# keep the machine's drift from landing on one side of a ratio.
rounds=5
for round in $(seq $rounds); do
  hyperfine -N --warmup 5 --runs 20 \
    --export-json "$results/own-cost.$round.json" \
    -n 'wine start_only.exe C:\zarvo\empty.exe a.txt' \
    "wine start_only.exe 'C:\zarvo\empty.exe' a.txt" \
    -n 'wine notepad.exe a.txt' 'wine notepad.exe a.txt'
done

configure 'C:\zarvo\recorder.exe'
wine dll_lister.exe 'C:\zarvo\recorder.exe' a.txt >"$results/recorder.dlls"
# Wine hands a started program the Unix output of the one that started it:
# through a pipe, hyperfine waits until the editor has ended too.
for round in $(seq $rounds); do
  hyperfine -N --output=pipe --warmup 3 --runs 10 \
    --export-json "$results/with-editor.$round.json" \
    'wine recorder.exe a.txt' 'wine notepad.exe a.txt'
done

cd - >/dev/null
/usr/bin/python3 bench/summarize.py "$results"

#!/bin/bash
# Measures what the launcher costs. Under Wine, with a warm wineserver and
# hyperfine:
#  (a) the launcher starting empty.exe, a program that only ends, against
#      start_only.exe starting empty.exe: the launcher's own cost, timed until
#      the starting program has ended. For the x86-64 build, and for the
#      32-bit one under WoW64 where this machine runs 32-bit programs, each
#      against programs of its own build;
#  (b) the x86-64 launcher starting recorder.exe, against recorder.exe
#      started directly, each timed until the editor has ended;
#  (c) the DLLs each program loads at start, and the sizes of the executables;
#  (d) zarvo-setup.exe (x86-64), from its start to its window shown, on a
#      private X display, against "loads_only.exe dialog", a dialog of
#      common controls 6 as small as one gets that imports the same DLLs:
#      20 starts of each, one after the other, each closed once shown;
#  (e) the check at sign-in where all is as it was: zarvo-setup.exe /signin
#      (x86-64) from the home install put it in, against empty.exe and
#      against loads_only.exe, which loads the DLLs it imports and ends,
#      each timed until it has ended; and the DLLs both load.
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

builds=(x86_64)
if scripts/runs-32-bit.sh; then
  builds+=(i686)
else
  echo "This machine runs no 32-bit programs: (a) for the x86-64 build only."
fi

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" ZARVO_RECORD='C:\zarvo\record.txt'
trap 'wineserver -k 2>/dev/null; rm -rf "$scratch"' EXIT
# Each build's programs are started by the Wine loader of their own kind,
# with address randomisation off: Debian's Wine has no preloader, and now
# and then the kernel puts a 64-bit loader's heap where Wine must map its
# shared user data, so the program dies before it starts.
declare -A loader=([x86_64]="setarch -R /usr/lib/wine/wine64"
  [i686]="setarch -R /usr/lib/wine/wine")
wine=${loader[x86_64]}
echo "Creating a scratch Wine prefix"
$wine wineboot -i >/dev/null 2>&1
# A server that stays up, and Wine's own services already running, so each
# measured run is one process start and nothing else.
wineserver -k
wineserver -p
zarvo=$WINEPREFIX/drive_c/zarvo
for build in "${builds[@]}"; do
  mkdir -p "$zarvo/$build"
  cp build/$build/{notepad,empty,start_only,dll_lister}.exe "$zarvo/$build"
done
cp build/x86_64/recorder.exe "$zarvo"
cd "$zarvo"
configure() {
  $wine reg add 'HKCU\Software\Zarvo' /v ZarvoPath /d "$1" /f >/dev/null 2>&1
}

# hyperfine times one command's runs after the other's: several short rounds
# keep the machine's drift from landing on one side of a ratio.
rounds=5
for build in "${builds[@]}"; do
  empty="C:\\zarvo\\$build\\empty.exe"
  configure "$empty"
  ${loader[$build]} "$build/dll_lister.exe" "$empty" \
    >"$results/empty.$build.dlls"
  ${loader[$build]} "$build/dll_lister.exe" "C:\\zarvo\\$build\\notepad.exe" \
    a.txt >"$results/notepad.$build.dlls"
  for round in $(seq $rounds); do
    hyperfine -N --warmup 5 --runs 20 \
      --export-json "$results/own-cost.$build.$round.json" \
      -n "start_only.exe" \
      "${loader[$build]} $build/start_only.exe '$empty' a.txt" \
      -n "notepad.exe" "${loader[$build]} $build/notepad.exe a.txt"
  done
done

configure 'C:\zarvo\recorder.exe'
$wine x86_64/dll_lister.exe 'C:\zarvo\recorder.exe' a.txt \
  >"$results/recorder.x86_64.dlls"
# Wine hands a started program the Unix output of the one that started it:
# through a pipe, hyperfine waits until the editor has ended too.
for round in $(seq $rounds); do
  hyperfine -N --output=pipe --warmup 3 --runs 10 \
    --export-json "$results/with-editor.$round.json" \
    -n "recorder.exe" "$wine recorder.exe a.txt" \
    -n "notepad.exe" "$wine x86_64/notepad.exe a.txt"
done

mkdir -p setup
cp "$OLDPWD"/build/x86_64/{zarvo-setup,notepad,zarvo-check,window_driver}.exe \
  setup
cp "$OLDPWD"/build/x86_64/loads_only.exe x86_64
cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf \
  "$WINEPREFIX/drive_c/windows/Fonts"
export wine
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  for run in $(seq 20); do
    echo "zarvo-setup.exe $($wine setup/window_driver.exe shown \
      "C:\zarvo\setup\zarvo-setup.exe" "Zarvo Launcher")"
    echo "loads_only.exe $($wine setup/window_driver.exe shown \
      "C:\zarvo\x86_64\loads_only.exe" "Minimal dialog" dialog)"
  done' >"$results/window-shown.txt"

# The prefix's own Notepad out of the places, which install never
# replaces, and the release installed from setup/. A file named
# notepad.exe is read as it is, not as Wine's own Notepad, as on Windows.
export WINEDLLOVERRIDES="mscoree,mshtml=;notepad.exe=n"
cp "$OLDPWD"/release/zip/README.txt setup
rm -f "$WINEPREFIX"/drive_c/windows/{,system32/,syswow64/}notepad.exe
$wine setup/zarvo-check.exe install 'C:\zarvo\setup\notepad.exe' \
  >"$results/install.txt"
home='C:\Program Files (x86)\Zarvo Launcher'
# Once untimed, with a bound: were its window to open, it would wait.
timeout 60 $wine "$home\zarvo-setup.exe" /signin
$wine x86_64/dll_lister.exe "$home\zarvo-setup.exe" /signin \
  >"$results/sign-in.dlls"
$wine x86_64/dll_lister.exe 'C:\zarvo\x86_64\loads_only.exe' \
  >"$results/loads-only.dlls"
for round in $(seq $rounds); do
  hyperfine -N --warmup 3 --runs 20 \
    --export-json "$results/sign-in.$round.json" \
    -n "empty.exe" "$wine x86_64/empty.exe" \
    -n "loads_only.exe" "$wine x86_64/loads_only.exe" \
    -n "zarvo-setup.exe /signin" "$wine '$home\zarvo-setup.exe' /signin"
done

cd - >/dev/null
/usr/bin/python3 bench/summarize.py "$results"

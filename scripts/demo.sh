#!/bin/bash
# Builds notepad.exe and shows it at work under Wine: in a scratch prefix the
# launcher takes the system editor's place, ZarvoPath names Wine's WordPad,
# and opening a sample text file with "notepad" brings it up in WordPad.
# Saves a screenshot of that and says where. Runs the 32-bit deliverable
# where this machine runs 32-bit programs, and the x86-64 build of the same
# sources elsewhere; says which.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build-windows.sh

screenshot=$PWD/build/demo/wordpad.png
mkdir -p "$(dirname "$screenshot")"
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  WINEPREFIX=$scratch/prefix wineserver -k 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

if [[ -z ${DISPLAY:-} ]]; then
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$scratch/display" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  while [[ ! -s $scratch/display ]]; do sleep 0.1; done
  export DISPLAY=:$(cat "$scratch/display")
fi

export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;notepad.exe=n"
# Debian's Wine has no preloader: now and then the kernel puts a 64-bit
# loader's heap where Wine must map its shared user data, and the program
# dies before it starts. Without address randomisation that never happens.
wine() { setarch -R wine "$@"; }
echo "Creating a scratch Wine prefix..."
setarch -R wineboot -i >/dev/null 2>&1

# Where the README tells users to put it. With 32-bit Wine the wine command
# is a 32-bit program, which finds System32's files in SysWOW64.
drive_c=$WINEPREFIX/drive_c
if scripts/runs-32-bit.sh; then
  build=i686
  folders=(windows windows/system32 windows/syswow64)
else
  build=x86_64
  folders=(windows windows/system32)
  echo "This machine runs no 32-bit programs: showing the x86-64 build."
fi
for folder in "${folders[@]}"; do
  cp "build/$build/notepad.exe" "$drive_c/$folder/notepad.exe"
done
echo "Running build/$build/notepad.exe in place of Wine's notepad.exe."
wine reg add 'HKCU\Software\Zarvo' /v ZarvoPath \
  /d 'C:\Program Files\Windows NT\Accessories\wordpad.exe' /f >/dev/null
printf '%s\r\n' "Opened with notepad, shown by WordPad." "" \
  "Zarvo Launcher stands in for the system's plain-text editor and starts" \
  "the editor named in HKCU\\Software\\Zarvo, ZarvoPath, with this file." \
  > "$drive_c/users/Public/Zarvo sample.txt"

echo "Running: notepad \"C:\\users\\Public\\Zarvo sample.txt\""
wine notepad 'C:\users\Public\Zarvo sample.txt'
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Zarvo sample')
sleep 2  # let WordPad finish drawing
import -window "${window%%$'\n'*}" "$screenshot"
echo "WordPad opened the file through build/$build/notepad.exe;" \
  "screenshot: $screenshot"

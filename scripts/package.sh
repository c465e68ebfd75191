#!/bin/bash
# Builds the release: build/dist/zarvo-launcher-VERSION.zip, or in the folder
# given, with the 32-bit zarvo-setup.exe, notepad.exe and zarvo-check.exe,
# README.txt, set-editor.cmd, install.cmd, uninstall.cmd and SHA256SUMS;
# prints the zip's SHA-256 and writes it beside the zip. The same sources
# give the same bytes. Given the address the zip will be downloaded from as
# a second argument, it writes the winget manifest beside it too.
#
#   scripts/package.sh [FOLDER [ADDRESS]]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-build/dist}
scripts/install-deps.sh
scripts/build-windows.sh
if [ -n "${2:-}" ]; then
  /usr/bin/python3 release/zip/package.py build/i686 "$output" --url "$2"
else
  /usr/bin/python3 release/zip/package.py build/i686 "$output"
fi

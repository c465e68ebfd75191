#!/bin/bash
# Builds the release: build/dist/zarvo-launcher-VERSION.zip, or in the folder
# given, with the 32-bit zarvo-setup.exe, notepad.exe and zarvo-check.exe,
# README.txt, set-editor.cmd, install.cmd, uninstall.cmd and SHA256SUMS;
# prints the zip's SHA-256 and writes it beside the zip. The same sources give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-build/dist}
scripts/install-deps.sh
scripts/build-windows.sh
/usr/bin/python3 release/zip/package.py build/i686 "$output"

#!/bin/bash
# Exits with 0 when this machine's kernel runs 32-bit x86 programs, which
# 32-bit Wine needs, and with 1 when it doesn't. Builds the smallest such
# program (it only exits) with binutils and runs it.
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%s\n' '.globl _start' '_start:' '  movl $1, %eax' '  xorl %ebx, %ebx' \
  '  int $0x80' >"$scratch/exit.s"
if as --32 -o "$scratch/exit.o" "$scratch/exit.s" &&
  ld -m elf_i386 -o "$scratch/exit" "$scratch/exit.o" &&
  "$scratch/exit" 2>/dev/null; then
  exit 0
fi
exit 1

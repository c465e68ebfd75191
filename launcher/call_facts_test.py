"""The emulator's Windows calls held to testing/call_facts.txt, as the
native tests' fake is by call_facts_test.cc: each call of the model asked
directly, with its arguments in the emulated memory."""

import re
import struct
from pathlib import Path

import pytest
import unicorn

from testing import emulator

TABLE = Path(__file__).resolve().parent.parent / "testing" / \
    "call_facts.txt"
SCRATCH = 0x30000000  # where the arguments and the buffers go
ARGUMENT, SECOND, BUFFER, WORDS = SCRATCH, SCRATCH + 0x1000, \
    SCRATCH + 0x2000, SCRATCH + 0x3000


def read_facts():
    facts = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            fact, argument, result = line.split(" | ")
            facts.append((fact, argument, result))
    return facts


FACTS = read_facts()


def the_world(pe):
    """A run whose Windows holds the files and the setting that the facts
    are about, with room for arguments."""
    run = emulator.Run(pe, emulator.Windows(
        value=b"C:\\Tools\\ed.exe\0",
        files={"C:\\Tools\\ed.exe": emulator.FILE,
               "C:\\Tools.d\\ed.exe": emulator.FILE,
               "C:\\Tools\\Sub": emulator.FOLDER,
               "D:\\ed.exe": emulator.FILE,
               "C:\\Tools\\high.exe": emulator.FILE},
        indexes={"D:\\ed.exe": emulator.LAUNCHER_INDEX,
                 "C:\\Tools\\high.exe": emulator.LAUNCHER_INDEX},
        volumes={"D:\\ed.exe": 0xD15C},
        high_indexes={"C:\\Tools\\high.exe": 1},
        environment={"ZARVO_LAUNCHERS": "0000000004"}))
    run.uc.mem_map(SCRATCH, 0x4000,
                   unicorn.UC_PROT_READ | unicorn.UC_PROT_WRITE)
    return run


def text(argument):
    """|argument|'s bytes, each <XX> the byte XX, with a NUL."""
    return re.sub(rb"<([0-9A-F]{2})>", lambda m: bytes([int(m[1], 16)]),
                  argument.encode()) + b"\0"


def ask(run, fact, argument):
    """What the model gives for |fact|, as the table writes it."""
    run.uc.mem_write(ARGUMENT, text(argument))
    if fact == "open key":
        return str(run.RegOpenKeyExA(emulator.HKEY_CURRENT_USER, ARGUMENT, 0,
                                     1, WORDS))
    if fact == "read value":
        run.uc.mem_write(SECOND, b"Software\\Zarvo\0")
        run.RegOpenKeyExA(emulator.HKEY_CURRENT_USER, SECOND, 0, 1, WORDS)
        run.uc.mem_write(WORDS + 4, struct.pack("<I", 780))
        return str(run.RegQueryValueExA(run.dword(WORDS), ARGUMENT, 0, 0,
                                        BUFFER, WORDS + 4))
    if fact == "own name in":
        result = run.GetModuleFileNameA(0, BUFFER, int(argument))
        return "%d %s" % (result, run.string(BUFFER))
    if fact == "characters":
        return str(run.MultiByteToWideChar(emulator.CP_ACP, 0, ARGUMENT,
                                           0xFFFFFFFF, 0, 0))
    if fact == "attributes":
        attributes = run.GetFileAttributesA(ARGUMENT)
        return "none" if attributes == emulator.INVALID_FILE_ATTRIBUTES \
            else "folder" if attributes & emulator.FILE_ATTRIBUTE_DIRECTORY \
            else "file"
    if fact == "search":
        run.uc.mem_write(SECOND, b".exe\0")
        found = run.SearchPathA(0, ARGUMENT, SECOND, 780, BUFFER, 0)
        return "none" if found == 0 or found >= 780 else run.string(BUFFER)
    if fact == "identity":
        handle = run.CreateFileA(ARGUMENT, 0x80, 7, 0, emulator.OPEN_EXISTING,
                                 0, 0)
        if handle == emulator.INVALID_HANDLE_VALUE:
            return "none"
        told = run.GetFileInformationByHandle(handle, BUFFER)
        run.CloseHandle(handle)
        if not told:
            return "none"
        return "%X %X %X" % (run.dword(BUFFER + 28), run.dword(BUFFER + 44),
                             run.dword(BUFFER + 48))
    if fact == "environment":
        run.uc.mem_write(SECOND, b"ZARVO_LAUNCHERS\0")
        return str(run.GetEnvironmentVariableA(SECOND, BUFFER, int(argument)))
    raise AssertionError("no such fact: " + fact)


@pytest.mark.parametrize("fact, argument, result", FACTS,
                         ids=["%s %s" % fact[:2] for fact in FACTS])
def test_the_model_gives_what_windows_gives(pe, fact, argument, result):
    assert ask(the_world(pe), fact, argument) == result

"""The emulator's Windows calls held to testing/call_facts.txt, as the
native tests' fake is by call_facts_test.cc: each call of the model asked
directly, with its arguments in the emulated memory."""

import re
import struct
from pathlib import Path

import pytest
import unicorn

from testing import emulator
from testing.launcher_facts import LAUNCHER

TABLE = Path(__file__).resolve().parent.parent / "testing" / \
    "call_facts.txt"
SCRATCH = 0x30000000  # where the arguments and the buffers go
ARGUMENT, SECOND, BUFFER, WORDS = SCRATCH, SCRATCH + 0x1000, \
    SCRATCH + 0x2000, SCRATCH + 0x3000


def read_facts():
    """(fact, argument, what Windows gives, what Wine gives) of each line."""
    facts = []
    for number, line in enumerate(
            TABLE.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split(" | ")
        if len(fields) == 3:
            fields.append(fields[2])
        elif len(fields) == 4 and fields[3].startswith("Wine: "):
            fields[3] = fields[3][len("Wine: "):]
        else:
            raise AssertionError("call_facts.txt line %d: no fact: %r"
                                 % (number, line))
        facts.append(tuple(fields))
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


@pytest.mark.parametrize("fact, argument, result",
                         [fact[:3] for fact in FACTS],
                         ids=["%s %s" % fact[:2] for fact in FACTS])
def test_the_model_gives_what_windows_gives(pe, fact, argument, result):
    assert ask(the_world(pe), fact, argument) == result


# Wine answers each fact that no model picks a number for: all but the
# volume and index that identify a file.
WINE_FACTS = [(fact, argument, wine) for fact, argument, _, wine in FACTS
              if fact != "identity" or wine == "none"]
# The asker runs as the launcher, under its own name.
ASKER = LAUNCHER


@pytest.fixture(scope="module")
def asker(wine):
    """The table's files and setting in the prefix, and fact_asker.exe of the
    prefix's build as C:\\zarvo\\notepad.exe, the launcher's own name, in
    the launcher's place; all as before afterwards. Gives a function that
    asks a fact and gives the answer."""
    made = []
    for path, data in (("C:\\Tools\\ed.exe", b"MZ"),
                       ("C:\\Tools.d\\ed.exe", b"MZ"),
                       ("C:\\Tools\\high.exe", b"MZ")):
        host = wine.host_path(path)
        for folder in reversed([host.parent, *host.parent.parents]):
            if not folder.exists():
                folder.mkdir()
                made.append(folder)
        host.write_bytes(data)
        made.append(host)
    sub = wine.host_path("C:\\Tools\\Sub")
    sub.mkdir()
    made.append(sub)
    launcher = wine.host_path(ASKER).read_bytes()
    wine.install("fact_asker.exe", ASKER, wine.build)

    def ask_wine(fact, argument):
        wine.configure("C:\\Tools\\ed.exe")
        process = wine.start(ASKER, fact, argument, errors_apart=True,
                             environment={"ZARVO_LAUNCHERS": "0000000004"})
        assert process.wait(timeout=60) == 0, process.errors.read_text()
        return process.output.read_text(errors="surrogateescape").rstrip(
            "\r\n")
    yield ask_wine
    wine.host_path(ASKER).write_bytes(launcher)
    for path in reversed(made):
        if path.is_dir():
            path.rmdir()
        else:
            path.unlink()


@pytest.mark.parametrize("fact, argument, result", WINE_FACTS,
                         ids=["%s %s" % fact[:2] for fact in WINE_FACTS])
def test_wine_gives_what_the_table_says(asker, fact, argument, result):
    assert asker(fact, argument) == result

"""The shipped 32-bit notepad.exe, executed under a CPU emulator.

These machines run no 32-bit Windows programs, so testing/emulator.py runs the
deliverable's own instructions under Unicorn, from its entry point to
ExitProcess, against a model of the Windows calls it makes. What only the
32-bit code has is checked here: its calling conventions, its stack frame and
stack probe, its entry point and its import table. Each test compares the
whole trace of calls, arguments included.
"""

import pytest

from testing import emulator
from testing.cases import (COMMAND_LINES, EDITOR_KEY, EDITOR_PATH_VALUE,
                           MESSAGE, MESSAGE_CAPTION, SW_SHOWNORMAL)

EDITOR = "C:\\Program Files\\Zarvo\\Zarvo.exe"
# A path with blanks that names the editor's file is started quoted.
QUOTED_EDITOR = '"' + EDITOR + '"'
ASKED_ABOUT_EDITOR = [("GetFileAttributesA", EDITOR)]
KEY_QUERY_VALUE = 1
PATH_BUFFER_SIZE = 260

START_UP = [("GetCommandLineA",), ("GetModuleHandleA", None)]
REGISTRY_IN_KERNEL32 = [
    ("GetModuleHandleA", "kernel32.dll"),
    ("GetProcAddress", "kernel32", "RegOpenKeyExA"),
    ("GetProcAddress", "kernel32", "RegQueryValueExA"),
    ("GetProcAddress", "kernel32", "RegCloseKey"),
]
REGISTRY_IN_ADVAPI32 = [
    ("GetModuleHandleA", "kernel32.dll"),
    ("GetProcAddress", "kernel32", "RegOpenKeyExA"),
    ("LoadLibraryA", "advapi32.dll"),
    ("GetProcAddress", "advapi32", "RegOpenKeyExA"),
    ("GetProcAddress", "advapi32", "RegQueryValueExA"),
    ("GetProcAddress", "advapi32", "RegCloseKey"),
]
OPEN_KEY = ("RegOpenKeyExA", "HKEY_CURRENT_USER", EDITOR_KEY, 0,
            KEY_QUERY_VALUE, "pointer")
MESSAGE_BOX = [
    ("LoadLibraryA", "user32.dll"),
    ("GetProcAddress", "user32", "MessageBoxA"),
    ("MessageBoxA", "NULL", MESSAGE, MESSAGE_CAPTION, 0),  # MB_OK
]
CLOSE_KEY = ("RegCloseKey", "key")
EXIT = ("ExitProcess", 0)


def query_value(key="key"):
    return ("RegQueryValueExA", key, EDITOR_PATH_VALUE, "NULL", "NULL",
            "pointer", PATH_BUFFER_SIZE)


def editor_started(command, registry=REGISTRY_IN_KERNEL32,
                   asked=ASKED_ABOUT_EDITOR):
    """The calls of a run that starts |command|, having asked the file
    system what |asked| says."""
    return START_UP + registry + [OPEN_KEY, query_value()] + asked + [
        ("WinExec", command, SW_SHOWNORMAL), CLOSE_KEY, EXIT]


def message_shown(key_opened=True, asked=()):
    """The calls of a run that shows the message and starts nothing, having
    asked the file system what |asked| says."""
    return START_UP + REGISTRY_IN_KERNEL32 + [
        OPEN_KEY, query_value("key" if key_opened else "NULL")] + \
        list(asked) + MESSAGE_BOX + ([CLOSE_KEY] if key_opened else []) + \
        [EXIT]


def run(pe, command_line="notepad.exe a.txt", value=EDITOR.encode() + b"\0",
        files=None, **windows):
    if files is None:
        files = {EDITOR: emulator.FILE}
    result = emulator.run(pe, emulator.Windows(
        command_line=command_line.encode("utf-8"), value=value, files=files,
        **windows))
    assert result.exit_code == 0
    return result.trace


@pytest.mark.parametrize("command_line, tail",
                         [(case[1], case[3]) for case in COMMAND_LINES],
                         ids=[case[0] for case in COMMAND_LINES])
def test_editor_gets_the_tail_as_one_file_name(pe, command_line, tail):
    command = QUOTED_EDITOR if tail is None else QUOTED_EDITOR + " " + tail
    assert run(pe, command_line) == editor_started(command)


# (case, ZarvoPath, what the file system holds, the command started)
EDITOR_PATHS = [
    ("blanks, names a file", EDITOR, {EDITOR: emulator.FILE},
     QUOTED_EDITOR + ' "a.txt"'),
    ("blanks, names a folder", EDITOR, {EDITOR: emulator.FOLDER},
     EDITOR + ' "a.txt"'),
    ("blanks, names nothing", EDITOR, {}, EDITOR + ' "a.txt"'),
    ("an option behind the path", EDITOR + " -n", {EDITOR: emulator.FILE},
     EDITOR + ' -n "a.txt"'),
    ("a tab, names a file", "C:\\My\tEditor\\z.exe",
     {"C:\\My\tEditor\\z.exe": emulator.FILE},
     '"C:\\My\tEditor\\z.exe" "a.txt"'),
    ("a UTF-8 path with blanks", "C:\\Мой редактор\\z.exe",
     {"C:\\Мой редактор\\z.exe": emulator.FILE},
     '"C:\\Мой редактор\\z.exe" "a.txt"'),
]


@pytest.mark.parametrize("path, files, command",
                         [case[1:] for case in EDITOR_PATHS],
                         ids=[case[0] for case in EDITOR_PATHS])
def test_path_with_blanks_is_quoted_when_it_names_a_file(pe, path, files,
                                                         command):
    assert run(pe, value=path.encode() + b"\0", files=files) == \
        editor_started(command, asked=[("GetFileAttributesA", path)])


def test_path_quoted_by_the_user_is_used_as_stored(pe):
    assert run(pe, value=QUOTED_EDITOR.encode() + b"\0") == \
        editor_started(QUOTED_EDITOR + ' "a.txt"', asked=[])


def test_registry_found_only_in_advapi32_as_on_older_windows(pe):
    assert run(pe, registry_in_kernel32=False) == editor_started(
        QUOTED_EDITOR + ' "a.txt"', registry=REGISTRY_IN_ADVAPI32)


def test_registry_found_nowhere_shows_the_message(pe):
    # Looked for as on older Windows, and found nowhere: no key is opened.
    assert run(pe, registry_in_kernel32=False,
               registry_in_advapi32=False) == \
        START_UP + REGISTRY_IN_ADVAPI32 + MESSAGE_BOX + [EXIT]


def path_of(length):
    """A path of |length| characters."""
    return "C:\\" + "d" * (length - 8) + "z.exe"


# (case, ZarvoPath's bytes or None for none, the path started or None for the
# message)
VALUES = [
    ("259 bytes with the NUL", path_of(258).encode() + b"\0", path_of(258)),
    ("260 bytes with the NUL", path_of(259).encode() + b"\0", path_of(259)),
    ("261 bytes with the NUL", path_of(260).encode() + b"\0", None),
    ("259 bytes without a NUL", path_of(259).encode(), path_of(259)),
    ("260 bytes without a NUL", path_of(260).encode(), None),
    ("short without a NUL", b"C:\\z.exe", "C:\\z.exe"),
    ("a NUL inside ends the path", b"C:\\z.exe\0junk\0", "C:\\z.exe"),
    ("UTF-8 path", "C:\\Редактор\\z.exe".encode() + b"\0",
     "C:\\Редактор\\z.exe"),
    ("no value", None, None),
]


@pytest.mark.parametrize("value, path", [case[1:] for case in VALUES],
                         ids=[case[0] for case in VALUES])
def test_editor_path_values(pe, value, path):
    expected = message_shown() if path is None else \
        editor_started(path + ' "a.txt"', asked=[])
    assert run(pe, value=value) == expected


def test_missing_key_shows_the_message_and_closes_nothing(pe):
    assert run(pe, key_exists=False) == message_shown(key_opened=False)


def test_without_user32_no_message_but_the_key_is_closed(pe):
    assert run(pe, value=None, user32_loads=False) == \
        START_UP + REGISTRY_IN_KERNEL32 + [
            OPEN_KEY, query_value(), ("LoadLibraryA", "user32.dll"),
            CLOSE_KEY, EXIT]


# WinExec's results: out of memory, file not found, path not found, not a
# program, the highest failure; then the lowest that means started, and a
# usual one.
@pytest.mark.parametrize("result, started",
                         [(0, False), (2, False), (3, False), (11, False),
                          (31, False), (32, True), (33, True)])
def test_editor_that_does_not_start_shows_the_message(pe, result, started):
    trace = run(pe, win_exec_result=result)
    expected = editor_started(QUOTED_EDITOR + ' "a.txt"')
    if not started:
        expected[-2:-2] = MESSAGE_BOX  # before the key is closed
    assert trace == expected


@pytest.mark.parametrize("command_length, started",
                         [(65534, True), (65535, False)])
def test_longest_command_that_is_started(pe, command_length, started):
    # The quoted path, the blank and the quotes take the rest; a NUL follows.
    tail = "a" * (command_length - len(QUOTED_EDITOR) - 3)
    expected = editor_started(QUOTED_EDITOR + ' "' + tail + '"') if started \
        else message_shown(asked=ASKED_ABOUT_EDITOR)
    assert run(pe, "notepad.exe " + tail) == expected

"""The shipped 32-bit notepad.exe, executed under a CPU emulator.

Not every machine runs 32-bit Windows programs, so testing/emulator.py runs
the deliverable's own instructions under Unicorn, from its entry point to
ExitProcess, against a model of the Windows calls it makes. What only the
32-bit code has is checked here: its calling conventions, its stack frame and
stack probe, its entry point and its import table. Each test compares the
whole trace of calls, arguments included.
"""

import pytest

from testing import emulator, launch_cases
from testing.launcher_facts import (EDITOR_KEY, EDITOR_PATH_VALUE, MESSAGE,
                           MESSAGE_CAPTION, STARTS_BEYOND_THE_TABLE,
                           SW_SHOWNORMAL)

EDITOR = "C:\\Program Files\\Zarvo\\Zarvo.exe"
# A path with blanks that names the editor's file is started quoted.
QUOTED_EDITOR = '"' + EDITOR + '"'
ASKED_ABOUT_EDITOR = [("GetFileAttributesA", EDITOR)]
KEY_QUERY_VALUE = 1
READ_SIZE = 780  # bytes: 259 characters of up to three, and the NUL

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
            "pointer", READ_SIZE)


def counted(path):
    """|path|'s characters counted in the ANSI code page (CP_ACP, 0)."""
    return ("MultiByteToWideChar", 0, 0, path, -1, "NULL", 0)


def searched(name):
    """|name| looked for as the start looks for a program."""
    return ("SearchPathA", None, name, ".exe", READ_SIZE, "pointer", "NULL")


def asked_about(path):
    return ("GetFileAttributesA", path)


def identified(path):
    """The file at |path| opened for its attributes alone, shared every way,
    OPEN_EXISTING, and identified."""
    return [("CreateFileA", path, 0x80, 7, "NULL", 3, 0, "NULL"),
            ("GetFileInformationByHandle", "file", "pointer"),
            ("CloseHandle", "file")]


REDIRECTION_CALLS_FOUND = [
    ("GetModuleHandleA", "kernel32.dll"),
    ("GetProcAddress", "kernel32", "Wow64DisableWow64FsRedirection"),
    ("GetProcAddress", "kernel32", "Wow64RevertWow64FsRedirection")]


def own_file_identified(path=emulator.LAUNCHER):
    """The launcher's own file named |path| by Windows, and identified with
    WoW64's redirection off."""
    return [("GetModuleFileNameA", "NULL", "pointer", READ_SIZE)] + \
        REDIRECTION_CALLS_FOUND + \
        [("Wow64DisableWow64FsRedirection", "pointer")] + identified(path) + \
        [("Wow64RevertWow64FsRedirection", "the old value")]


OWN_FILE_IDENTIFIED = own_file_identified()


def found(name, path=None):
    """The calls that look for the program |name| and find it at |path|,
    count its characters, ask whether it is a folder, and identify it and
    the launcher's own file."""
    path = name if path is None else path
    return [searched(name), counted(path), asked_about(path)] + \
        identified(path) + OWN_FILE_IDENTIFIED


LAUNCHER_COUNT = "ZARVO_LAUNCHERS"
COUNT_READ = ("GetEnvironmentVariableA", LAUNCHER_COUNT, "pointer", 10)


def handed_on(count="1"):
    """The count of launchers read, and |count| handed on to the editor."""
    return [COUNT_READ, ("SetEnvironmentVariableA", LAUNCHER_COUNT, count)]


# The default editor: it has blanks and names a file, so it is asked about
# and quoted.
EDITOR_FOUND = found(EDITOR)


def editor_started(command, registry=REGISTRY_IN_KERNEL32,
                   asked=ASKED_ABOUT_EDITOR, looked=EDITOR_FOUND, count="1"):
    """The calls of a run that starts |command|, having asked the file system
    what |asked| says, looked up the program as |looked| says, and handed on
    |count|."""
    return START_UP + registry + [OPEN_KEY, query_value()] + asked + \
        looked + handed_on(count) + \
        [("WinExec", command, SW_SHOWNORMAL), CLOSE_KEY, EXIT]


def message_shown(key_opened=True, asked=(), looked=()):
    """The calls of a run that shows the message and starts nothing, having
    asked the file system what |asked| says and looked up the program as
    |looked| says."""
    return START_UP + REGISTRY_IN_KERNEL32 + [
        OPEN_KEY, query_value("key" if key_opened else "NULL")] + \
        list(asked) + list(looked) + MESSAGE_BOX + \
        ([CLOSE_KEY] if key_opened else []) + [EXIT]


def run(pe, command_line="notepad.exe a.txt", value=EDITOR.encode() + b"\0",
        files=None, **windows):
    if files is None:
        files = {EDITOR: emulator.FILE}
    result = emulator.run(pe, emulator.Windows(
        command_line=command_line.encode("utf-8"), value=value, files=files,
        **windows))
    assert result.exit_code == 0
    return result.trace


# The other tails are rows of launch_cases.txt.
@pytest.mark.parametrize("command_line, tail",
                         [(case[1], case[3])
                          for case in STARTS_BEYOND_THE_TABLE],
                         ids=[case[0] for case in STARTS_BEYOND_THE_TABLE])
def test_editor_gets_the_tail_as_one_file_name(pe, command_line, tail):
    command = QUOTED_EDITOR if tail is None else QUOTED_EDITOR + " " + tail
    assert run(pe, command_line) == editor_started(command)


def path_of(length, letter="d", end="z.exe"):
    """A path of |length| characters: C:\\, then |letter| as often as it
    fits, ASCII letters for the rest, then |end|."""
    middle = length - 3 - len(end)
    units = len(letter.encode("utf-16-le")) // 2
    return "C:\\" + letter * (middle // units) + "d" * (middle % units) + end


# As many characters as a path may have, with a blank, three bytes a letter
# but for the ASCII ones.
LONGEST_WITH_A_BLANK = path_of(259, "日", " \\z.exe")
FIRST_HEAD = searched("C:\\Program")  # of EDITOR, unquoted

# (case, ZarvoPath, what the file system holds, what is looked up after the
# path was asked about, the command started or None for the message)
EDITOR_PATHS = [
    ("blanks, names a file", EDITOR, {EDITOR: emulator.FILE},
     found(EDITOR), QUOTED_EDITOR + ' "a.txt"'),
    # Unquoted, each head in turn, as the start tries them: the folder is
    # passed over, and no program is found.
    ("blanks, names a folder", EDITOR, {EDITOR: emulator.FOLDER},
     [FIRST_HEAD, searched(EDITOR), counted(EDITOR), asked_about(EDITOR),
      searched(EDITOR + ' "a.txt"')], None),
    ("blanks, names nothing", EDITOR, {},
     [FIRST_HEAD, searched(EDITOR), searched(EDITOR + ' "a.txt"')], None),
    ("an option behind the path", EDITOR + " -n", {EDITOR: emulator.FILE},
     [FIRST_HEAD] + found(EDITOR), EDITOR + ' -n "a.txt"'),
    ("a tab, names a file", "C:\\My\tEditor\\z.exe",
     {"C:\\My\tEditor\\z.exe": emulator.FILE},
     found("C:\\My\tEditor\\z.exe"), '"C:\\My\tEditor\\z.exe" "a.txt"'),
    ("a UTF-8 path with blanks", "C:\\Мой редактор\\z.exe",
     {"C:\\Мой редактор\\z.exe": emulator.FILE},
     found("C:\\Мой редактор\\z.exe"), '"C:\\Мой редактор\\z.exe" "a.txt"'),
    ("259 characters with a blank, names a file", LONGEST_WITH_A_BLANK,
     {LONGEST_WITH_A_BLANK: emulator.FILE}, found(LONGEST_WITH_A_BLANK),
     '"' + LONGEST_WITH_A_BLANK + '" "a.txt"'),
]


@pytest.mark.parametrize("path, files, looked, command",
                         [case[1:] for case in EDITOR_PATHS],
                         ids=[case[0] for case in EDITOR_PATHS])
def test_path_with_blanks_is_quoted_when_it_names_a_file(pe, path, files,
                                                         looked, command):
    asked = [asked_about(path)]
    expected = message_shown(asked=asked, looked=looked) if command is None \
        else editor_started(command, asked=asked, looked=looked)
    assert run(pe, value=path.encode() + b"\0", files=files) == expected


def test_path_quoted_by_the_user_is_used_as_stored(pe):
    assert run(pe, value=QUOTED_EDITOR.encode() + b"\0") == editor_started(
        QUOTED_EDITOR + ' "a.txt"', asked=[])


@pytest.mark.parametrize("before, handed_on_count", [
    (None, "1"), ("3", "4"), ("4", None), ("12", None), ("x", "1")])
def test_count_of_launchers_handed_on_and_the_fifth_stopped(
        pe, before, handed_on_count):
    environment = {} if before is None else {LAUNCHER_COUNT: before}
    trace = run(pe, environment=environment)
    if handed_on_count is None:
        assert trace == message_shown(asked=ASKED_ABOUT_EDITOR,
                                      looked=EDITOR_FOUND + [COUNT_READ])
    else:
        assert trace == editor_started(QUOTED_EDITOR + ' "a.txt"',
                                       count=handed_on_count)


def test_registry_found_only_in_advapi32_as_on_older_windows(pe):
    assert run(pe, registry_in_kernel32=False) == editor_started(
        QUOTED_EDITOR + ' "a.txt"', registry=REGISTRY_IN_ADVAPI32)


def test_registry_found_nowhere_shows_the_message(pe):
    # Looked for as on older Windows, and found nowhere: no key is opened.
    assert run(pe, registry_in_kernel32=False,
               registry_in_advapi32=False) == \
        START_UP + REGISTRY_IN_ADVAPI32 + MESSAGE_BOX + [EXIT]


# (case, ZarvoPath's bytes or None for none, the program's path it names or
# None, whether it is started)
VALUES = [
    ("259 characters", path_of(259).encode() + b"\0", path_of(259), True),
    ("260 characters", path_of(260).encode() + b"\0", path_of(260), False),
    ("259 characters without a NUL", path_of(259).encode(), path_of(259),
     True),
    ("260 characters without a NUL", path_of(260).encode(), path_of(260),
     False),
    ("259 CJK characters, 777 bytes", path_of(259, "日").encode() + b"\0",
     path_of(259, "日"), True),
    ("260 CJK characters", path_of(260, "日").encode() + b"\0",
     path_of(260, "日"), False),
    ("259 characters with emoji", path_of(259, "📝").encode() + b"\0",
     path_of(259, "📝"), True),
    ("260 characters with emoji", path_of(260, "📝").encode() + b"\0",
     path_of(260, "📝"), False),
    ("780 bytes without a NUL", ("C:\\" + "日" * 259).encode(), None, False),
    ("short without a NUL", b"C:\\z.exe", "C:\\z.exe", True),
    ("a NUL inside ends the path", b"C:\\z.exe\0junk\0", "C:\\z.exe", True),
    ("UTF-8 path", "C:\\Редактор\\z.exe".encode() + b"\0",
     "C:\\Редактор\\z.exe", True),
    ("no value", None, None, False),
]


@pytest.mark.parametrize("value, path, started",
                         [case[1:] for case in VALUES],
                         ids=[case[0] for case in VALUES])
def test_editor_path_values(pe, value, path, started):
    if started:
        expected = editor_started(path + ' "a.txt"', asked=[],
                                  looked=found(path))
    elif path is not None:
        # Found, longer than a path Windows starts, and passed over.
        expected = message_shown(looked=[searched(path), counted(path),
                                         searched(path + ' "a.txt"')])
    else:
        expected = message_shown()
    files = {} if path is None else {path: emulator.FILE}
    assert run(pe, value=value, files=files) == expected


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


SYSTEM32_NOTEPAD = "C:\\Windows\\System32\\notepad.exe"
SYSWOW64_NOTEPAD = "C:\\Windows\\SysWOW64\\notepad.exe"


@pytest.mark.parametrize("value", [SYSWOW64_NOTEPAD, SYSTEM32_NOTEPAD])
def test_in_the_real_system32_it_tells_itself_from_syswow64s_program(
        pe, value):
    # Started by a 64-bit program from the real System32, while SysWOW64
    # holds another program: its own file is looked at with WoW64's
    # redirection off, the program the start runs with it on.
    trace = run(pe, value=value.encode() + b"\0",
                files={SYSTEM32_NOTEPAD: emulator.FILE,
                       SYSWOW64_NOTEPAD: emulator.FILE},
                own_path=SYSTEM32_NOTEPAD)
    looked = [searched(value), counted(value), asked_about(value)] + \
        identified(value) + own_file_identified(SYSTEM32_NOTEPAD)
    assert trace == editor_started(value + ' "a.txt"', asked=[],
                                   looked=looked)


# Each shared case in each view of the file system it holds for.
CASES_IN_VIEWS = [(case, view) for case in launch_cases.CASES
                  for view in (launch_cases.WOW64, launch_cases.NO_WOW64)
                  if case.view in (launch_cases.EITHER, view)]


def run_launch_case(pe, case, own_path, command_line, environment, wow64):
    """Runs the launcher at |own_path| with |command_line| among |case|'s
    files; gives the Run."""
    files = {path: emulator.FOLDER if kind == launch_cases.FOLDER
             else emulator.FILE for path, kind in case.files}
    indexes = {path: emulator.LAUNCHER_INDEX for path, kind in case.files
               if kind == launch_cases.LINK}
    value = None if case.value is None else case.value.encode() + b"\0"
    folder = own_path.rsplit("\\", 1)[0]
    result = emulator.run(pe, emulator.Windows(
        command_line=command_line.encode("utf-8"), value=value,
        files=files, indexes=indexes, environment=environment,
        own_path=own_path, wow64=wow64,
        search_folders=(folder, "C:\\Windows\\System32", "C:\\Windows")))
    assert result.exit_code == 0
    return result


def started_and_messages(result):
    return ([call[1] for call in result.trace if call[0] == "WinExec"],
            [call for call in result.trace if call[0] == "MessageBoxA"])


@pytest.mark.parametrize("case, view", CASES_IN_VIEWS,
                         ids=["%s, %s" % (case.name, view)
                              for case, view in CASES_IN_VIEWS])
def test_launch_case(pe, case, view):
    # The shared cases: only what is started, or the message, is compared,
    # one launcher at a time. The model starts any file, so a file that is
    # no program is Wine's.
    if launch_cases.TEXT in {kind for _, kind in case.files}:
        pytest.skip("the model starts any file")
    wow64 = view == launch_cases.WOW64
    environment = dict(case.environment)
    result = run_launch_case(pe, case, case.launcher, case.command_line,
                             environment, wow64)
    started, messages = started_and_messages(result)
    if case.started is None:
        assert (started, len(messages)) == ([], 1), result.trace
        if case.back:
            assert ("GetModuleFileNameA", "NULL", "pointer", READ_SIZE) in \
                result.trace
        return
    assert (started, messages) == ([case.started], []), result.trace
    if not case.back:
        return
    # The program started, in this launcher's view, is the copy that names
    # its own file |back_at|; started with the count handed on, it finds
    # itself.
    program = case.started.split(" ", 1)[0]
    assert result.reached(program) == case.back_at.lower()
    assert environment == dict(case.environment, ZARVO_LAUNCHERS="1")
    second = run_launch_case(pe, case, case.back_at, case.started,
                             environment, wow64)
    started, messages = started_and_messages(second)
    assert (started, len(messages)) == ([], 1), second.trace

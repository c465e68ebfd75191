"""End-to-end tests of the launcher under Wine.

Each test runs for both builds of notepad.exe, made from the same sources:
the i686 one, the deliverable, in a WoW64 prefix where this machine runs
32-bit programs, and the x86-64 one everywhere. It runs against the real
registry, a real process start and a real message box on an Xvfb display;
testing/wine.py has the prefix and the helpers.
"""

import subprocess

import pytest

from testing.cases import COMMAND_LINES, MESSAGE, MESSAGE_CAPTION, \
    SW_SHOWNORMAL
from testing.wine import LAUNCHER, RECORDER, WINE32, WINE64, needs_32_bit

# Wine now and then fails to create a process: CreateProcess gives
# ERROR_INTERNAL_ERROR before any of the program's code runs, reg.exe fails,
# or a program started on the side never runs. Seen in about one run of this
# file in three, at a different test each time, never twice in a run. A test
# that fails on all three tries fails the run.
pytestmark = pytest.mark.flaky(reruns=2, reruns_delay=1)


def long_path(length):
    """A path to recorder.exe of exactly |length| characters."""
    head, tail = "C:\\zarvo\\long\\", "\\recorder.exe"
    return head + "d" * (length - len(head) - len(tail)) + tail


@pytest.fixture(autouse=True)
def no_record_yet(wine):
    """Each test sees only what its own editor start records."""
    wine.forget_record()


@pytest.mark.parametrize("command_line, show_state, tail",
                         [case[1:] for case in COMMAND_LINES],
                         ids=[case[0] for case in COMMAND_LINES])
def test_editor_gets_the_tail_as_one_file_name(wine, command_line, show_state,
                                               tail):
    wine.configure(RECORDER)
    assert wine.launch(command_line, show_state) == 0
    expected = RECORDER if tail is None else RECORDER + " " + tail
    assert wine.record() == (SW_SHOWNORMAL, expected)


# ZarvoPath, the build of the recorder put there, and the head of the command
# the editor is started with.
EDITOR_PATHS = [
    pytest.param("C:\\Program Files\\Zarvo Editor\\recorder.exe", "x86_64",
                 '"C:\\Program Files\\Zarvo Editor\\recorder.exe"',
                 id="under Program Files, with blanks"),
    pytest.param(long_path(259), "x86_64", long_path(259),
                 id="259 characters, 260 bytes with the NUL"),
    pytest.param("C:\\Редактор\\recorder.exe", "x86_64",
                 "C:\\Редактор\\recorder.exe",
                 id="under a folder with non-ASCII letters"),
    pytest.param("C:\\Мой редактор\\recorder.exe", "x86_64",
                 '"C:\\Мой редактор\\recorder.exe"',
                 id="non-ASCII letters and blanks"),
    pytest.param("C:\\zarvo\\32\\recorder.exe", "i686",
                 "C:\\zarvo\\32\\recorder.exe", id="a 32-bit editor",
                 marks=needs_32_bit),
]


@pytest.mark.parametrize("editor_path, editor_build, head", EDITOR_PATHS)
def test_editor_path_is_started(wine, editor_path, editor_build, head):
    wine.install("recorder.exe", editor_path, editor_build)
    wine.configure(editor_path)
    assert wine.launch("notepad.exe my notes.txt") == 0
    assert wine.started_program() == (SW_SHOWNORMAL, editor_path,
                                      head + ' "my notes.txt"')


# (case, the editor's path, ZarvoPath, a program that Windows would find
# first were the path handed on unquoted, the command the editor gets)
PLANTED_PROGRAMS = [
    ("a folder with a blank", r"C:\Tools\My Editor\rec.exe",
     r"C:\Tools\My Editor\rec.exe", r"C:\Tools\My.exe",
     r'"C:\Tools\My Editor\rec.exe" "C:\a.txt"'),
    ("under Program Files", r"C:\Program Files\Zarvo Ed\rec.exe",
     r"C:\Program Files\Zarvo Ed\rec.exe", r"C:\Program Files\Zarvo.exe",
     r'"C:\Program Files\Zarvo Ed\rec.exe" "C:\a.txt"'),
    ("two folders with blanks", r"C:\Apps\Ed Dir\Sub Dir\rec.exe",
     r"C:\Apps\Ed Dir\Sub Dir\rec.exe", r"C:\Apps\Ed Dir\Sub.exe",
     r'"C:\Apps\Ed Dir\Sub Dir\rec.exe" "C:\a.txt"'),
    ("quoted by the user", r"C:\Tools\My Editor\rec.exe",
     r'"C:\Tools\My Editor\rec.exe"', r"C:\Tools\My.exe",
     r'"C:\Tools\My Editor\rec.exe" "C:\a.txt"'),
    # Not a file as a whole: handed on as stored, as before.
    ("an option behind the path", RECORDER, RECORDER + " -n", None,
     RECORDER + r' -n "C:\a.txt"'),
]


@pytest.mark.parametrize("editor_path, value, planted, command",
                         [case[1:] for case in PLANTED_PROGRAMS],
                         ids=[case[0] for case in PLANTED_PROGRAMS])
def test_program_beside_the_editors_folder_never_runs(wine, editor_path, value,
                                                      planted, command):
    wine.install("recorder.exe", editor_path)
    # Were it started, its record would name it.
    if planted:
        wine.install("recorder.exe", planted)
    try:
        wine.configure(value)
        assert wine.launch(r"notepad C:\a.txt") == 0
        assert wine.started_program() == (SW_SHOWNORMAL, editor_path, command)
    finally:
        if planted:
            wine.host_path(planted).unlink()


def test_command_too_long_to_start_whole_shows_the_message_box(wine):
    # The launcher's own command line fits, but with this path the command
    # takes 65,660 bytes: more than a narrow string holds, so WinExec would
    # cut the file name short.
    path = long_path(257)
    wine.install("recorder.exe", path)
    wine.configure(path)
    expect_message_and_nothing_started(wine, "notepad.exe " + "日" * 21800)


def missing_key(wine):
    wine.remove_key()


def missing_value(wine):
    wine.configure(None)


def value_of_261_bytes(wine):
    path = long_path(260)
    wine.install("recorder.exe", path)
    wine.configure(path)


def expect_message_box(wine, launcher):
    """Checks that the message box is up while |launcher|, a running
    process, waits on it, checks what it shows, and presses OK."""
    # A real window with that caption on the display.
    found = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name",
         "^%s$" % MESSAGE_CAPTION],
        env=wine.env, capture_output=True, text=True, timeout=60)
    assert found.stdout.strip(), \
        "no window captioned %s: %s; launcher: %r; %s" % (
            MESSAGE_CAPTION, found.stderr,
            launcher.output.read_text(errors="replace"),
            wine.display.state())
    assert launcher.poll() is None, \
        "the launcher ended while the box was up: " + \
        launcher.output.read_text(errors="replace")

    returncode, box = wine.run(r"C:\zarvo\box_reader.exe", MESSAGE_CAPTION,
                               "30000")
    assert returncode == 0, box
    lines = box.splitlines()
    assert lines[0] == "caption: " + MESSAGE_CAPTION
    # Just the text and one OK button: no icon, no other button.
    assert sorted(lines[1:]) == ["Button 1 OK", "Static 65535 " + MESSAGE]


def expect_message_and_nothing_started(wine, command_line):
    """Starts the launcher with |command_line|, checks its message box and
    presses OK; then checks that it ended with 0 and started no editor."""
    starter = wine.start_launcher(command_line)
    expect_message_box(wine, starter)
    assert starter.wait(timeout=60) == 0
    assert starter.output.read_text().strip() == "exit code 0"
    assert wine.record(wait=2) is None


@pytest.mark.parametrize("make_missing",
                         [missing_key, missing_value, value_of_261_bytes])
def test_missing_editor_path_shows_the_message_box(wine, make_missing):
    make_missing(wine)
    expect_message_and_nothing_started(wine, "notepad.exe a.txt")


def loaded_dlls(listing):
    """The DLLs in dll_lister.exe's |listing|, and the exit code it saw."""
    lines = listing.split()
    assert lines[-3:-1] == ["exit", "code"], listing
    return {line for line in lines if line.endswith(".dll")}, int(lines[-1])


def test_starting_the_editor_loads_no_dll_an_empty_program_does_not(wine):
    returncode, listing = wine.run(r"C:\zarvo\dll_lister.exe",
                                   r"C:\zarvo\empty.exe")
    assert returncode == 0, listing
    empty_program_dlls, _ = loaded_dlls(listing)

    wine.configure(RECORDER)
    returncode, listing = wine.run(r"C:\zarvo\dll_lister.exe", LAUNCHER,
                                   "a.txt")
    assert returncode == 0, listing
    launcher_dlls, exit_code = loaded_dlls(listing)
    assert exit_code == 0
    assert launcher_dlls <= empty_program_dlls
    assert "user32.dll" not in launcher_dlls
    assert wine.record() == (SW_SHOWNORMAL, RECORDER + ' "a.txt"')


def test_message_box_loads_user32_when_it_is_needed(wine):
    missing_value(wine)
    lister = wine.start(r"C:\zarvo\dll_lister.exe", LAUNCHER, "a.txt")
    expect_message_box(wine, lister)
    assert lister.wait(timeout=60) == 0
    launcher_dlls, exit_code = loaded_dlls(
        lister.output.read_text(errors="replace"))
    assert exit_code == 0
    assert "user32.dll" in launcher_dlls


BOX = "the message box"
ELSEWHERE = r"C:\windows\zarvo-recorder.exe"

# (case, ZarvoPath as reg add's arguments store it or None for no value, what
# follows: BOX, or the command line the editor is started with). The file
# handed to the launcher is itself a program: however the editor is
# configured, it must never run in the editor's place.
BAD_CONFIGURATIONS = [
    ("REG_DWORD", ["/t", "REG_DWORD", "/d", "1"], BOX),
    ("REG_BINARY without a NUL",
     ["/t", "REG_BINARY", "/d", RECORDER.encode("ascii").hex()],
     RECORDER + ' "' + RECORDER + '"'),
    ("REG_EXPAND_SZ is not expanded",
     ["/t", "REG_EXPAND_SZ", "/d", r"%SystemRoot%\zarvo-recorder.exe"],
     BOX),
    ("empty string", ["/d", ""], BOX),
    ("blanks and a tab", ["/d", " \t "], BOX),
    ("a folder", ["/d", r"C:\zarvo"], BOX),
    ("a path naming no program", ["/d", r"C:\zarvo\no such editor.exe"], BOX),
    # Windows drops blanks at the end of a file's name: this names the
    # recorder, and is quoted whole.
    ("blanks at the end", ["/d", RECORDER + "   "],
     '"' + RECORDER + '   " "' + RECORDER + '"'),
    ("key without the value", None, BOX),
    ("4 KiB", ["/d", "C:\\" + "x" * 4093], BOX),
]


@pytest.mark.parametrize("value, outcome",
                         [case[1:] for case in BAD_CONFIGURATIONS],
                         ids=[case[0] for case in BAD_CONFIGURATIONS])
def test_bad_configuration(wine, value, outcome):
    # Where the unexpanded REG_EXPAND_SZ value would lead once expanded.
    wine.install("recorder.exe", ELSEWHERE)
    if value is None:
        wine.configure(None)
    else:
        wine.store(*value)

    starter = wine.start_launcher("notepad.exe " + RECORDER)
    if outcome == BOX:
        expect_message_box(wine, starter)
    # A box that nobody dismisses would hold the launcher past the timeout.
    assert starter.wait(timeout=60) == 0
    assert starter.output.read_text().strip() == "exit code 0"
    if outcome == BOX:
        assert wine.record(wait=2) is None
    else:
        assert wine.record() == (SW_SHOWNORMAL, outcome)


# Where the README tells users to put the launcher: for the 32-bit build also
# SysWOW64, where 32-bit programs look for System32's files on 64-bit Windows.
SYSTEM_EDITOR_FOLDERS = {
    "i686": ["C:\\windows", "C:\\windows\\system32", "C:\\windows\\syswow64"],
    "x86_64": ["C:\\windows", "C:\\windows\\system32"],
}


@pytest.fixture(scope="module")
def in_place(wine):
    """The launcher in the system editor's places, .txt files opening with it."""
    for folder in SYSTEM_EDITOR_FOLDERS[wine.build]:
        wine.install_launcher(folder + "\\notepad.exe")
    wine.reg("add", r"HKCR\.txt", "/ve", "/d", "txtfile", "/f", check=True)
    document = "C:\\zarvo docs\\my notes.txt"
    wine.host_path(document).parent.mkdir(parents=True, exist_ok=True)
    wine.host_path(document).write_text("Hello from the shell.\r\n")
    return document


def callers(wine):
    """The Wine loaders that start programs that reach the launcher in place:
    64-bit ones find it in System32; 32-bit ones, in SysWOW64, only the
    32-bit build."""
    return [WINE64] + ([WINE32] if wine.build == "i686" else [])


def test_text_file_opened_through_the_shell_reaches_the_editor(wine, in_place):
    wine.configure(RECORDER)
    for loader in callers(wine):
        wine.forget_record()
        assert wine.run("start", in_place, loader=loader)[0] == 0, loader
        assert wine.record() == (
            SW_SHOWNORMAL, RECORDER + ' "' + in_place + '"'), loader


def test_system_editor_started_by_name_starts_the_editor(wine, in_place):
    wine.configure(RECORDER)
    for loader in callers(wine):
        wine.forget_record()
        assert wine.run("notepad", loader=loader)[0] == 0, loader
        assert wine.record() == (SW_SHOWNORMAL, RECORDER), loader

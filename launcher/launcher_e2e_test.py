"""End-to-end tests of the launcher under Wine.

The x86-64 build of notepad.exe, made from the same sources as the 32-bit one,
runs in a scratch Wine prefix against the real registry, a real process start
and a real message box on an Xvfb display. The configured editor is
recorder.exe, which writes down the command line and show state it received;
starter.exe starts the launcher with an exact raw command line, untouched by
any shell, and reports its exit code; box_reader.exe reads a message box and
presses its OK button.
"""

import itertools
import os
import shutil
import subprocess
import time
from pathlib import Path, PureWindowsPath

import pytest

from testing.cases import (COMMAND_LINES, EDITOR_KEY, EDITOR_PATH_VALUE,
                           MESSAGE, MESSAGE_CAPTION, SW_SHOWNORMAL)

# Wine now and then fails to create a process: CreateProcess gives
# ERROR_INTERNAL_ERROR before any of the program's code runs, reg.exe fails,
# or a program started on the side never runs. Seen in about one run of this
# file in three, at a different test each time, never twice in a run. A test
# that fails on all three tries fails the run.
pytestmark = pytest.mark.flaky(reruns=2, reruns_delay=1)

ROOT = Path(__file__).resolve().parent.parent
BUILD = Path(os.environ.get("ZARVO_WINE_BUILD", ROOT / "build" / "x86_64"))

LAUNCHER = r"C:\zarvo\notepad.exe"
RECORDER = r"C:\zarvo\recorder.exe"
RECORD = r"C:\zarvo\record.txt"
KEY = "HKCU\\" + EDITOR_KEY


def long_path(length):
    """A path to recorder.exe of exactly |length| characters."""
    head, tail = "C:\\zarvo\\long\\", "\\recorder.exe"
    return head + "d" * (length - len(head) - len(tail)) + tail


class Wine:
    """A scratch Wine prefix with the launcher and its helpers in C:\\zarvo."""

    def __init__(self, prefix, env, display):
        self.prefix = prefix
        self.env = env
        self.display = display
        self.output_numbers = itertools.count()

    def host_path(self, windows_path):
        parts = PureWindowsPath(windows_path).parts
        assert parts[0].upper() == "C:\\", windows_path
        return self.prefix.joinpath("drive_c", *parts[1:])

    def run(self, *args, timeout=60):
        """Runs a Windows program to its end; returns (exit code, output)."""
        process = self.start(*args)
        try:
            returncode = process.wait(timeout=timeout)
        finally:
            process.kill()
        return returncode, process.output.read_text(errors="replace")

    def start(self, *args):
        """Starts a Windows program; its output goes to process.output.

        The output goes to a file, not a pipe: programs that Wine starts on
        the side inherit the pipe and would hold it open long after."""
        output = self.prefix / "output" / str(next(self.output_numbers))
        output.parent.mkdir(exist_ok=True)
        with open(output, "wb") as file:
            process = subprocess.Popen(["wine", *args], env=self.env,
                                       stdin=subprocess.DEVNULL, stdout=file,
                                       stderr=subprocess.STDOUT)
        process.output = output
        return process

    def reg(self, *args, check=False):
        """Runs Wine's reg.exe; with |check|, fails the test if reg fails."""
        returncode, output = self.run("reg", *args)
        assert returncode == 0 or not check, \
            "reg %s: exit code %d: %s" % (" ".join(args), returncode, output)

    def configure(self, editor_path):
        """Stores |editor_path| as ZarvoPath; None removes the value."""
        if editor_path is None:
            self.reg("add", KEY, "/f", check=True)
            self.reg("delete", KEY, "/v", EDITOR_PATH_VALUE, "/f")
        else:
            self.store("/d", editor_path)

    def store(self, *value):
        """Stores ZarvoPath as reg add's |value| arguments give it."""
        self.reg("add", KEY, "/v", EDITOR_PATH_VALUE, *value, "/f",
                 check=True)

    def remove_key(self):
        self.reg("delete", KEY, "/f")

    def install(self, build_file, windows_path):
        target = self.host_path(windows_path)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(BUILD / build_file, target)

    def start_launcher(self, command_line, show_state=SW_SHOWNORMAL):
        """Starts the launcher through starter.exe; returns the starter."""
        command_file = r"C:\zarvo\command-line.txt"
        self.host_path(command_file).write_bytes(command_line.encode("utf-8"))
        return self.start(r"C:\zarvo\starter.exe", LAUNCHER, str(show_state),
                          command_file)

    def launch(self, command_line, show_state=SW_SHOWNORMAL):
        """Runs the launcher to its end; returns its exit code."""
        starter = self.start_launcher(command_line, show_state)
        try:
            returncode = starter.wait(timeout=30)
        except subprocess.TimeoutExpired:
            # Most likely the message box holds it: dismissed, so that the
            # tests that follow don't find it.
            _, box = self.run(r"C:\zarvo\box_reader.exe", MESSAGE_CAPTION,
                              "5000")
            starter.kill()
            pytest.fail("the launcher did not end: " + box)
        output = starter.output.read_text(errors="replace")
        assert output.strip() == "exit code %d" % returncode, output
        return returncode

    def record(self, wait=20):
        """The show state and command line the editor was started with, or
        None when no editor started within |wait| seconds."""
        started = self.started_program(wait)
        return None if started is None else (started[0], started[2])

    def started_program(self, wait=20):
        """The show state, the program's own path and the command line of the
        program started as the editor, or None when none started within
        |wait| seconds."""
        record = self.host_path(RECORD)
        deadline = time.monotonic() + wait
        while not record.exists():
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)
        show_state, program, command_line = record.read_bytes().decode(
            "utf-8").split("\n", 2)
        return int(show_state), program, command_line


class Display:
    """A private Xvfb display, and what to say about it when a test fails."""

    def __init__(self, log):
        self.log = log
        # Xvfb writes its display number again at every reset, when its last
        # client has gone, and dies if it can't. So it is told not to reset,
        # and the pipe stays open for as long as it runs all the same.
        self.numbers, write_end = os.pipe()
        with open(log, "wb") as log_file:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen",
                 "0", "1024x768x24", "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=log_file,
                stderr=subprocess.STDOUT)
        os.close(write_end)
        number = os.read(self.numbers, 16).decode().strip()
        assert number, "Xvfb did not start: " + log.read_text()
        self.name = ":" + number

    def state(self):
        """Whether Xvfb still runs, what it said, and the X sockets."""
        returncode = self.xvfb.poll()
        sockets = subprocess.run(["ss", "-xlp"], capture_output=True,
                                 text=True).stdout
        return "Xvfb on %s %s; its output: %r; X sockets: %r" % (
            self.name,
            "runs" if returncode is None else "ended with %d" % returncode,
            self.log.read_text(errors="replace")[-2000:],
            [line for line in sockets.splitlines() if "X11" in line])

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        os.close(self.numbers)


@pytest.fixture(scope="session")
def display(tmp_path_factory):
    """A display of our own, so message boxes really appear."""
    display = Display(tmp_path_factory.mktemp("xvfb") / "xvfb.log")
    yield display
    display.close()


@pytest.fixture(scope="session")
def wine(tmp_path_factory, display):
    prefix = tmp_path_factory.mktemp("wine") / "prefix"
    env = dict(os.environ,
               WINEPREFIX=str(prefix),
               WINEDEBUG="-all",
               # No Mono or Gecko installers; our notepad.exe before Wine's.
               WINEDLLOVERRIDES="mscoree,mshtml=;notepad.exe=n",
               DISPLAY=display.name,
               # Wine takes the programs' Unix arguments, such as reg.exe's
               # values, in the Unix locale's character set.
               LC_ALL="C.UTF-8",
               ZARVO_RECORD=RECORD)
    subprocess.run(["wineboot", "-i"], env=env, check=True, timeout=300,
                   stdin=subprocess.DEVNULL, capture_output=True)
    # A server that stays up between commands spares each of them its start.
    subprocess.run(["wineserver", "-k"], env=env, timeout=60)
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60)
    wine = Wine(prefix, env, display)
    for name in ("notepad.exe", "recorder.exe", "starter.exe",
                 "box_reader.exe", "dll_lister.exe", "empty.exe"):
        wine.install(name, "C:\\zarvo\\" + name)
    yield wine
    subprocess.run(["wineserver", "-k"], env=env, timeout=60)
    shutil.rmtree(prefix, ignore_errors=True)


@pytest.fixture(autouse=True)
def no_record_yet(wine):
    """Each test sees only what its own editor start records."""
    wine.host_path(RECORD).unlink(missing_ok=True)


@pytest.mark.parametrize("command_line, show_state, tail",
                         [case[1:] for case in COMMAND_LINES],
                         ids=[case[0] for case in COMMAND_LINES])
def test_editor_gets_the_tail_as_one_file_name(wine, command_line, show_state,
                                               tail):
    wine.configure(RECORDER)
    assert wine.launch(command_line, show_state) == 0
    expected = RECORDER if tail is None else RECORDER + " " + tail
    assert wine.record() == (SW_SHOWNORMAL, expected)


# (case, ZarvoPath, the head of the command the editor is started with)
EDITOR_PATHS = [
    ("under Program Files, with blanks",
     "C:\\Program Files\\Zarvo Editor\\recorder.exe",
     '"C:\\Program Files\\Zarvo Editor\\recorder.exe"'),
    ("259 characters, 260 bytes with the NUL", long_path(259),
     long_path(259)),
    ("under a folder with non-ASCII letters", "C:\\Редактор\\recorder.exe",
     "C:\\Редактор\\recorder.exe"),
    ("non-ASCII letters and blanks", "C:\\Мой редактор\\recorder.exe",
     '"C:\\Мой редактор\\recorder.exe"'),
]


@pytest.mark.parametrize("editor_path, head",
                         [case[1:] for case in EDITOR_PATHS],
                         ids=[case[0] for case in EDITOR_PATHS])
def test_editor_path_is_started(wine, editor_path, head):
    wine.install("recorder.exe", editor_path)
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


@pytest.fixture(scope="module")
def in_place(wine):
    """The launcher in the system editor's places, .txt files opening with it."""
    for folder in ("C:\\windows", "C:\\windows\\system32"):
        wine.install("notepad.exe", folder + "\\notepad.exe")
    wine.reg("add", r"HKCR\.txt", "/ve", "/d", "txtfile", "/f", check=True)
    document = "C:\\zarvo docs\\my notes.txt"
    wine.host_path(document).parent.mkdir(parents=True, exist_ok=True)
    wine.host_path(document).write_text("Hello from the shell.\r\n")
    return document


def test_text_file_opened_through_the_shell_reaches_the_editor(wine, in_place):
    wine.configure(RECORDER)
    assert wine.run("start", in_place)[0] == 0
    assert wine.record() == (SW_SHOWNORMAL, RECORDER + ' "' + in_place + '"')


def test_system_editor_started_by_name_starts_the_editor(wine, in_place):
    wine.configure(RECORDER)
    assert wine.run("notepad")[0] == 0
    assert wine.record() == (SW_SHOWNORMAL, RECORDER)

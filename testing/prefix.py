"""Scratch Wine prefixes for the end-to-end tests, each a Wine of one kind.

A prefix holds the launcher of one build (i686 or x86_64, as in build/) in
C:\\zarvo, with the helpers beside it: recorder.exe stands in for the editor
and writes down how it was started; starter.exe starts the launcher with an
exact raw command line, untouched by any shell, and reports its exit code;
box_reader.exe reads a message box and presses its OK button; dll_lister.exe
lists the DLLs a program loads. The helpers are 64-bit, but for the DLL
lister and the program it compares the launcher with, which are of the
launcher's build.

Where the kernel runs 32-bit programs, 32-bit Wine is installed too, and
every prefix is a WoW64 prefix: it runs the 32-bit launcher as 64-bit Windows
does, with a SysWOW64 folder beside System32.

What a prefix tells of its processes, its registry and its display is in
processes.py, registry.py and display.py.
"""

import functools
import itertools
import os
import shutil
import subprocess
from pathlib import Path, PureWindowsPath

import pytest

from testing.display import Boxes
from testing.launch_cases import NO_WOW64, WOW64
from testing.launcher_facts import HELPERS, LAUNCHER, SW_SHOWNORMAL
from testing.processes import REUSE_IDS, Processes, keep_orphans, \
    reap, reuse_started_ids, started_by_test
from testing.registry import Registry
from testing.wait import SLOW_START, wait_until

ROOT = Path(__file__).resolve().parents[1]
BUILDS = ROOT / "build"

# Debian's wine command picks the 32-bit loader when 32-bit Wine is
# installed; the tests name the loader they mean.
WINE64 = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"

# Debian's Wine has no preloader: where the kernel happens to put a 64-bit
# loader's heap over 0x7ffe0000, Wine can't map its shared user data there,
# and the process dies before it starts (CreateProcess fails with 1359,
# reg.exe ends with 1 and says nothing): 7 of 21,543 starts measured. Without
# address randomisation the heap lies just above the loader, every time;
# the processes that Wine starts inherit that.
NO_RANDOM_LAYOUT = ["setarch", "-R"]

# The kinds of prefix, each named for the build of the launcher it runs:
# i686 in a WoW64 prefix, as on 64-bit Windows; x86_64; and i686 in a prefix
# of 32-bit Windows (WINEARCH=win32), which has no SysWOW64 and no WoW64.
# How the launcher of each sees the file system: the 32-bit one on 64-bit
# Windows through WoW64, the others as it is.
ON_32_BIT_WINDOWS = "i686-win32"
VIEWS = {"i686": WOW64, "x86_64": NO_WOW64, ON_32_BIT_WINDOWS: NO_WOW64}
RECORDER = HELPERS + "\\recorder.exe"
# Where the recorder writes: a file of its own for each test, so that an
# editor that an earlier test started can't be taken for this test's.
RECORDS = HELPERS + "\\record-%d.txt"


@functools.lru_cache(maxsize=None)
def runs_32_bit_programs():
    """Whether this machine's kernel runs 32-bit programs, as 32-bit Wine
    needs: the same probe as the install step's, run once."""
    return subprocess.run([ROOT / "scripts" / "runs-32-bit.sh"]).returncode \
        == 0


NO_32_BIT = "this machine runs no 32-bit programs"

# For what needs 32-bit Wine: skipped where it can't run, never elsewhere.
# The conftest asks runs_32_bit_programs() when such a test is set up.
needs_32_bit = pytest.mark.needs_32_bit


class Wine(Processes, Registry, Boxes):
    """A scratch Wine prefix of |kind| (one of VIEWS) with the launcher of
    its build and the helpers in C:\\zarvo. The helpers are 64-bit, but on
    32-bit Windows, where they are the 32-bit build; so is the Wine loader
    that starts programs unless told otherwise."""

    def __init__(self, prefix, env, display, kind):
        self.prefix = prefix
        self.env = env
        self.display = display
        self.kind = kind
        self.build = kind.split("-")[0]
        self.on_32_bit_windows = kind == ON_32_BIT_WINDOWS
        self.loader = WINE32 if self.on_32_bit_windows else WINE64
        self.helper_build = "i686" if self.on_32_bit_windows else "x86_64"
        self.output_numbers = itertools.count()
        self.record_numbers = itertools.count()
        # The sessions of the programs that the current test started: each
        # starts in a session of its own, and what it starts stays in it.
        self.sessions = set()
        self.forget_record()

    @property
    def view(self):
        """How the launcher of this prefix sees the file system."""
        return VIEWS[self.kind]

    def host_path(self, windows_path):
        """Where |windows_path| lies on the host: each of its names in the
        letters of the file or folder that Windows would find by it, as it
        finds names in any letters; as written where none is there yet."""
        parts = PureWindowsPath(windows_path).parts
        assert parts[0].upper() == "C:\\", windows_path
        path = self.prefix / "drive_c"
        for part in parts[1:]:
            exact = path / part
            if not exact.exists() and path.is_dir():
                folded = part.lower()
                exact = next((entry for entry in path.iterdir()
                              if entry.name.lower() == folded), exact)
            path = exact
        return path

    def run(self, *args, timeout=60, loader=None, environment={}):
        """Runs a Windows program to its end, with |environment| added to the
        prefix's; returns (exit code, output)."""
        process = self.start(*args, loader=loader, environment=environment)
        try:
            returncode = process.wait(timeout=timeout)
        finally:
            process.kill()
        return returncode, process.output.read_text(errors="replace")

    def start(self, *args, loader=None, errors_apart=False, environment={},
              preexec_fn=None, tracer=()):
        """Starts a Windows program with |loader|, 64-bit Wine's or 32-bit
        Wine's, or the prefix's own, with |environment| added to the
        prefix's, and |preexec_fn| run in its process first, under |tracer|,
        a command that runs the rest, where given; its output goes to
        process.output, and with |errors_apart| its error output to
        process.errors, else to process.output too.

        The output goes to a file, not a pipe: programs that Wine starts on
        the side inherit the pipe and would hold it open long after."""
        output = self.prefix / "output" / str(next(self.output_numbers))
        output.parent.mkdir(exist_ok=True)
        errors = output.with_suffix(".errors")
        with open(output, "wb") as file, open(errors, "wb") as error_file:
            process = subprocess.Popen(
                [*tracer, *NO_RANDOM_LAYOUT, loader or self.loader, *args],
                env=dict(self.env, **environment),
                stdin=subprocess.DEVNULL, stdout=file,
                stderr=error_file if errors_apart else subprocess.STDOUT,
                start_new_session=True, preexec_fn=preexec_fn)
        self.sessions.add(process.pid)
        started_by_test(process.pid)
        process.output = output
        process.errors = errors
        return process

    def install(self, build_file, windows_path, build=None):
        """Copies |build_file| of |build|, or of the helpers' build, to
        |windows_path|."""
        self.copy(BUILDS / (build or self.helper_build) / build_file,
                  windows_path)

    def install_launcher(self, windows_path):
        self.install("notepad.exe", windows_path, self.build)

    def copy(self, host_file, windows_path):
        target = self.host_path(windows_path)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(host_file, target)

    def start_exactly(self, program, command_line, show_state=SW_SHOWNORMAL,
                      errors_apart=False, environment={}, preexec_fn=None,
                      starter=HELPERS + "\\starter.exe"):
        """Starts |program| with exactly |command_line| through starter.exe,
        or a copy of it at |starter|, |preexec_fn| run in the starter's
        process first; returns the starter, whose output ends with the
        program's exit code, and whose error output the program's goes
        to."""
        # A file of its own for each start, so that no start reads another's.
        command_file = HELPERS + "\\command-line-%d.txt" % next(
            self.output_numbers)
        self.host_path(command_file).write_bytes(command_line.encode("utf-8"))
        return self.start(starter, program, str(show_state), command_file,
                          errors_apart=errors_apart,
                          environment=environment, preexec_fn=preexec_fn)

    def start_launcher(self, command_line, show_state=SW_SHOWNORMAL,
                       environment={}, program=LAUNCHER):
        """Starts the launcher |program| through starter.exe, with
        |environment| added to the prefix's; returns the starter."""
        return self.start_exactly(program, command_line, show_state,
                                  environment=environment)

    def launch(self, command_line, show_state=SW_SHOWNORMAL, environment={},
               program=LAUNCHER):
        """Runs the launcher |program| to its end, with |environment| added
        to the prefix's; returns its exit code."""
        starter = self.start_launcher(command_line, show_state, environment,
                                      program)
        try:
            returncode = starter.wait(timeout=SLOW_START)
        except subprocess.TimeoutExpired:
            # Most likely the message box holds it: dismissed, so that the
            # tests that follow don't find it.
            _, box = self.read_box()
            starter.kill()
            raise AssertionError("the launcher did not end: " + box)
        output = starter.output.read_text(errors="replace")
        assert output.strip() == "exit code %d" % returncode, output
        return returncode

    def record(self):
        """The show state and command line the editor was started with, or
        None when no editor started."""
        started = self.started_program()
        return None if started is None else (started[0], started[2])

    def started_program(self):
        """The show state, the program's own path and the command line of the
        program started as the editor, or None when none started."""
        record = self.editor_record()
        return None if record is None else (record[0], record[1], record[3])

    def editor_record(self, again=0):
        """What the editor wrote: its show state, its own path, the count of
        launchers its environment carries (None for none) and its command
        line; or None when no editor started. |again| is how many editors
        came before it in a line of editors that start the launcher again.

        Each test begins with no record, and the recorder writes its record
        whole or not at all, so the first record seen is this test's. A
        message box instead fails the test at once."""
        record = self.host_path(self.env["ZARVO_RECORD"] + ".again" * again)
        box_checks = itertools.count()

        def recorded():
            if record.exists():
                return True
            # Asking the display costs a process: not at every look.
            if next(box_checks) % 10 == 9 and self.boxes():
                _, box = self.read_box()
                raise AssertionError("a message box instead of the editor: "
                                     + box)
            return False

        if not wait_until(recorded):
            return None
        show_state, program, launchers, command_line = \
            record.read_bytes().decode("utf-8").split("\n", 3)
        return (int(show_state), program,
                None if launchers == "-" else int(launchers), command_line)

    def nothing_started(self):
        """Whether no editor was started. Asked once the program that could
        have started one has ended: any program it started runs by then, so
        once nothing that the test started runs any more, an editor would
        have written its record."""
        assert self.wait_until_all_ended(), \
            "still running: %r" % self.running()
        return not self.host_path(self.env["ZARVO_RECORD"]).exists()

    def forget_record(self):
        """Lets the next editor start be seen alone: the recorders started
        from now on write to a new file."""
        self.env["ZARVO_RECORD"] = RECORDS % next(self.record_numbers)

    def begin_test(self):
        """Lets a test see only what it starts itself: no editor's record
        from an earlier one, and only the processes that it starts from now
        on."""
        self.forget_record()
        reap()
        self.sessions = set()
        if os.environ.get(REUSE_IDS):
            reuse_started_ids()


def make_wine(prefix, display, kind):
    """Makes a prefix of |kind| at |prefix|, its server kept running;
    returns the Wine. An i686 prefix must be a WoW64 one, and one of 32-bit
    Windows must have no SysWOW64."""
    env = dict(os.environ,
               WINEPREFIX=str(prefix),
               WINEDEBUG="-all",
               # No Mono or Gecko installers; our notepad.exe before Wine's.
               WINEDLLOVERRIDES="mscoree,mshtml=;notepad.exe=n",
               DISPLAY=display.name,
               # Wine takes the programs' Unix arguments, such as reg.exe's
               # values, in the Unix locale's character set.
               LC_ALL="C.UTF-8")
    if kind == ON_32_BIT_WINDOWS:
        env["WINEARCH"] = "win32"
    keep_orphans()
    wine = Wine(prefix, env, display, kind)
    made = subprocess.run([*NO_RANDOM_LAYOUT, wine.loader, "wineboot", "-i"],
                          env=env, timeout=300,
                          stdin=subprocess.DEVNULL, capture_output=True)
    assert made.returncode == 0, "wineboot: %d: %s" % (
        made.returncode, made.stderr.decode(errors="replace")[-2000:])
    syswow64 = (prefix / "drive_c" / "windows" / "syswow64").is_dir()
    if kind == "i686":
        assert syswow64, "no WoW64 prefix for the 32-bit launcher: is " \
            "wine32:i386 installed?"
    if kind == ON_32_BIT_WINDOWS:
        assert not syswow64, "a prefix of 32-bit Windows with a SysWOW64"
    # A server that stays up between commands spares each of them its start.
    subprocess.run(["wineserver", "-k"], env=env, timeout=60)
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60)
    wine.install_launcher(LAUNCHER)
    for name in ("empty.exe", "dll_lister.exe"):
        wine.install(name, HELPERS + "\\" + name, wine.build)
    for name in ("recorder.exe", "starter.exe", "box_reader.exe",
                 "version_reader.exe", "holder.exe"):
        wine.install(name, HELPERS + "\\" + name)
    return wine


def close_wine(wine):
    wine.end_every_process(start_again=False)
    reap()
    shutil.rmtree(wine.prefix, ignore_errors=True)

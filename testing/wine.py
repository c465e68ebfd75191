"""Scratch Wine prefixes for the end-to-end tests, and a private X display
for them.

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
"""

import collections
import contextlib
import ctypes
import functools
import itertools
import os
import shutil
import signal
import subprocess
import time
from pathlib import Path, PureWindowsPath

import pytest

from testing.launch_cases import NO_WOW64, WOW64
from testing.cases import EDITOR_KEY, EDITOR_PATH_VALUE, MESSAGE_CAPTION, \
    SW_SHOWNORMAL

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

# Wine's desktop once took 10 s to come up, having failed to start RpcSs
# first: every wait for a box or an editor allows that, and more.
SLOW_START = 30

LAUNCHER = r"C:\zarvo\notepad.exe"
# The kinds of prefix, each named for the build of the launcher it runs:
# i686 in a WoW64 prefix, as on 64-bit Windows; x86_64; and i686 in a prefix
# of 32-bit Windows (WINEARCH=win32), which has no SysWOW64 and no WoW64.
# How the launcher of each sees the file system: the 32-bit one on 64-bit
# Windows through WoW64, the others as it is.
ON_32_BIT_WINDOWS = "i686-win32"
VIEWS = {"i686": WOW64, "x86_64": NO_WOW64, ON_32_BIT_WINDOWS: NO_WOW64}
RECORDER = r"C:\zarvo\recorder.exe"
# Where the recorder writes: a file of its own for each test, so that an
# editor that an earlier test started can't be taken for this test's.
RECORDS = r"C:\zarvo\record-%d.txt"


def wait_until(condition, wait=SLOW_START):
    """Asks |condition| every 50 ms until it answers with a true value, for
    at most |wait| seconds; gives its last answer."""
    deadline = time.monotonic() + wait
    while True:
        answer = condition()
        if answer or time.monotonic() > deadline:
            return answer
        time.sleep(0.05)


# The programs that Wine itself runs in a prefix: its services, and
# wineboot, which the first process of a new server starts.
WINE_SERVICES = {"services.exe", "winedevice.exe", "plugplay.exe",
                 "svchost.exe", "rpcss.exe", "explorer.exe", "conhost.exe",
                 "wineboot.exe", "winemenubuilder", "wineserver",
                 "wineserver64"}
KEY = "HKCU\\" + EDITOR_KEY


def is_wine_service(name):
    """Whether |name| is one of Wine's own programs; its server is named
    for its build (wineserver32, wineserver64) where both are installed."""
    return name in WINE_SERVICES or name.startswith("wineserver")


# The names a process bears while Wine's loader starts it, before it takes
# the name of its program; on a busy machine, for a while.
LOADER_NAMES = {"wine", "wine64", "wine-preloader", "wine64-preloader"}


def program_name(process):
    """The name of the program that |process| runs: its own, or, while it
    still bears the name of Wine's loader, that of the program file it has
    mapped, in lower case; None while it has mapped none yet, or when it
    ended before it did, and so never ran a program."""
    if process.name not in LOADER_NAMES:
        return process.name
    if process.ended:
        return None
    try:
        maps = Path("/proc/%d/maps" % process.pid).read_text()
    except OSError:  # ended meanwhile
        return None
    for line in maps.splitlines():
        path = line.split(None, 5)[-1]
        if path.lower().endswith(".exe"):
            return os.path.basename(path).lower()
    return None


# The programs, but for the launcher, that a test's programs start: the
# editor, the helpers, and Wine's programs that start others (start.exe
# starts a program named without its path).
NOT_LAUNCHERS = {"recorder.exe", "starter.exe", "box_reader.exe",
                 "dll_lister.exe", "version_reader.exe", "holder.exe",
                 "empty.exe",
                 "cmd.exe", "start.exe", "reg.exe"}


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


class Wine:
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
        parts = PureWindowsPath(windows_path).parts
        assert parts[0].upper() == "C:\\", windows_path
        return self.prefix.joinpath("drive_c", *parts[1:])

    def run(self, *args, timeout=60, loader=None):
        """Runs a Windows program to its end; returns (exit code, output)."""
        process = self.start(*args, loader=loader)
        try:
            returncode = process.wait(timeout=timeout)
        finally:
            process.kill()
        return returncode, process.output.read_text(errors="replace")

    def start(self, *args, loader=None, errors_apart=False, environment={},
              preexec_fn=None):
        """Starts a Windows program with |loader|, 64-bit Wine's or 32-bit
        Wine's, or the prefix's own, with |environment| added to the
        prefix's, and |preexec_fn| run in its process first; its output goes
        to process.output, and with |errors_apart| its error output to
        process.errors, else to process.output too.

        The output goes to a file, not a pipe: programs that Wine starts on
        the side inherit the pipe and would hold it open long after."""
        output = self.prefix / "output" / str(next(self.output_numbers))
        output.parent.mkdir(exist_ok=True)
        errors = output.with_suffix(".errors")
        with open(output, "wb") as file, open(errors, "wb") as error_file:
            process = subprocess.Popen(
                [*NO_RANDOM_LAYOUT, loader or self.loader, *args],
                env=dict(self.env, **environment),
                stdin=subprocess.DEVNULL, stdout=file,
                stderr=error_file if errors_apart else subprocess.STDOUT,
                start_new_session=True, preexec_fn=preexec_fn)
        self.sessions.add(process.pid)
        STARTED.add(process.pid)
        process.output = output
        process.errors = errors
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

    def stored(self):
        """ZarvoPath's text as reg query shows it, or None when there is no
        such value."""
        return self.text_value(KEY, "/v", EDITOR_PATH_VALUE)

    def text_value(self, key, *value):
        """The text of |key|'s value that reg query's |value| arguments name
        (/v NAME, or /ve for the default one), as it shows it; None when
        there is no such value. A value that is no REG_SZ fails the test."""
        returncode, output = self.run("reg", "query", key, *value)
        if returncode != 0:
            return None
        name = "(Default)" if value == ("/ve",) else value[-1]
        for line in output.splitlines():
            fields = line.strip().split(None, 2)
            if fields[:2] == [name, "REG_SZ"]:
                return fields[2] if len(fields) == 3 else ""
        raise AssertionError("reg query: no REG_SZ in " + output)

    @contextlib.contextmanager
    def text_files_open_with(self, program_id):
        """Lets .txt files open with the class |program_id| of
        HKEY_CLASSES_ROOT, or with nothing for None, for the while; then as
        before."""
        before = self.text_value(r"HKCR\.txt", "/ve")
        self.set_text_file_class(program_id)
        try:
            yield
        finally:
            self.set_text_file_class(before)

    def class_views(self):
        """reg's options for each view of the registry's classes that a
        program of this prefix may read: on 64-bit Windows they are one,
        as Windows shares them, but Wine may keep a 32-bit view apart."""
        return [["/reg:64"], ["/reg:32"]] if self.view == WOW64 else [[]]

    def set_text_file_class(self, program_id):
        for view in self.class_views():
            if program_id is None:
                self.reg("delete", r"HKCR\.txt", "/f", *view)
            else:
                self.reg("add", r"HKCR\.txt", "/ve", "/d", program_id, "/f",
                         *view, check=True)

    def remove_key(self):
        self.reg("delete", KEY, "/f")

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
                      errors_apart=False, environment={}, preexec_fn=None):
        """Starts |program| with exactly |command_line| through starter.exe,
        |preexec_fn| run in the starter's process first; returns the
        starter, whose output ends with the program's exit code, and whose
        error output the program's goes to."""
        # A file of its own for each start, so that no start reads another's.
        command_file = r"C:\zarvo\command-line-%d.txt" % next(
            self.output_numbers)
        self.host_path(command_file).write_bytes(command_line.encode("utf-8"))
        return self.start(r"C:\zarvo\starter.exe", program, str(show_state),
                          command_file, errors_apart=errors_apart,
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

    def started(self):
        """The processes started, directly or not, by the programs that this
        test started, those that have ended included, but for those
        programs themselves and Wine's own services.

        What a program starts stays in its session, but for what Wine's
        start starts, which gets a session of its own. So a process is the
        test's when it is in one of the test's sessions, or its parent is
        the test's; or when it is an orphan of this process, as every
        program that Wine starts soon is, of this prefix (one that has ended
        tells no prefix, but each test begins with no ended orphan left)."""
        me = os.getpid()
        marker = self.prefix_marker()
        processes = list(all_processes())
        ours = set()
        while True:
            more = {process.pid for process in processes
                    if process.pid not in ours and (
                        process.session in self.sessions or
                        process.parent in ours or
                        (process.parent == me and
                         process.pid not in STARTED and
                         (process.ended or
                          marker in b"\0" + process.environment)))}
            if not more:
                break
            ours |= more
        return [process for process in processes
                if process.pid in ours and process.pid not in STARTED and
                not is_wine_service(program_name(process) or "")]

    def prefix_marker(self):
        return b"\0WINEPREFIX=%s\0" % bytes(self.prefix)

    def launchers_started(self):
        """The launchers among started(): every process but the editors and
        the programs that the tests start them through. Wine names a process
        after the head of its command line, which for a launcher may be any
        name: none but the helpers' own are matched. A process that Wine's
        loader still starts is none of them until it runs its program: it is
        counted once it does, by that program's name."""
        launchers = []
        for process in self.started():
            name = program_name(process)
            if name is not None and name.lower() not in NOT_LAUNCHERS:
                launchers.append(process)
        return launchers

    def running_launcher_files(self):
        """The Windows paths, in lower case, of the files that the launchers
        of launchers_started() that still run were loaded from: Wine maps a
        program's file into its process, where /proc shows it."""
        drive_c = str(self.host_path("C:\\"))
        files = []
        for process in self.launchers_started():
            if process.ended:
                continue
            try:
                maps = Path("/proc/%d/maps" % process.pid).read_text()
            except OSError:  # ended meanwhile
                continue
            for line in maps.splitlines():
                path = line.split(None, 5)[-1]
                if path.startswith(drive_c + "/") and \
                        path.lower().endswith(".exe"):
                    files.append("c:\\" + path[len(drive_c) + 1:].replace(
                        "/", "\\").lower())
                    break
        return files

    def running(self):
        """The names of the processes of started() that still run."""
        return [process.name for process in self.started()
                if not process.ended]

    def wait_until_all_ended(self, wait=SLOW_START):
        """Whether, within |wait| seconds, every process that the test
        started has ended."""
        return wait_until(lambda: not self.running(), wait)

    def process_names(self):
        """{id: program name} of this prefix's running processes."""
        marker = self.prefix_marker()
        return {process.pid: process.name for process in all_processes()
                if marker in b"\0" + process.environment}

    def read_box(self, wait=5):
        """Reads the launcher's message box, waiting for it up to |wait|
        seconds, and presses its OK button; returns box_reader.exe's exit
        code and what it read."""
        return self.run(r"C:\zarvo\box_reader.exe", MESSAGE_CAPTION,
                        str(wait * 1000))

    def boxes(self):
        """The X windows of the launcher's message boxes on the display."""
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name",
             "^%s$" % MESSAGE_CAPTION],
            env=self.env, capture_output=True, text=True, timeout=60)
        return found.stdout.split()

    def end_every_process(self, start_again=True):
        """Ends every process of the prefix, a chain of launchers that start
        each other included, by ending its server; then, |start_again|,
        starts the server again for the tests that follow."""
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        # A process that was still starting then waits for the server
        # forever, or would start the chain again with the next one.
        for pid in self.process_names():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if start_again:
            subprocess.run(["wineserver", "-p"], env=self.env, check=True,
                           timeout=60)


# In /proc/PID/stat's flags: a process forked that has not run a program of
# its own yet. Wine forks to start a program, and until the fork runs Wine's
# loader it bears the name of the process that started it.
PF_FORKNOEXEC = 0x40

# What a process's /proc entry tells: its id, the name of its program, its
# parent's id, its session, whether it has ended, and its environment.
Process = collections.namedtuple(
    "Process", "pid name parent session ended environment")


def all_processes():
    """Each Process that /proc shows, but for forks that have yet to run a
    program. Wine names a process after the file name its command line
    begins with, in the letters it has there, cut to 15 characters. A
    process that has ended but that no one has waited for yet keeps its
    session, and has no environment."""
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            with open(os.path.join(entry.path, "stat"), "rb") as stat:
                fields = stat.read()
            name, rest = fields[fields.index(b"(") + 1:].rsplit(b")", 1)
            state, parent, _, session, _, _, flags = rest.split()[:7]
            if int(flags) & PF_FORKNOEXEC:
                continue
            with open(os.path.join(entry.path, "environ"), "rb") as env:
                environment = env.read()
        except ProcessLookupError:  # has ended
            environment = b""
        except OSError:  # gone meanwhile, or isn't ours to read
            continue
        yield Process(int(entry.name), name.decode(errors="replace"),
                      int(parent), int(session), state == b"Z", environment)


# Wine starts a program from a double fork, so the program's parent ends at
# once and the program becomes an orphan. Orphans come to this process
# rather than to init, and stay until it waits for them: a test can count
# the ones that have ended, and none is waited for by a machine's init
# before it was counted.
PR_SET_CHILD_SUBREAPER = 36

# The programs that the tests started themselves, which their starters wait
# for: no one else may.
STARTED = set()


def keep_orphans():
    """Makes this process the subreaper of what it starts."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0,
                                            0)


def reap():
    """Waits for the ended orphans that Wine's programs left this process:
    everything a test's programs started. The programs themselves are their
    starters' to wait for."""
    me = os.getpid()
    for process in all_processes():
        if process.ended and process.parent == me and \
                process.pid not in STARTED:
            try:
                os.waitpid(process.pid, os.WNOHANG)
            except ChildProcessError:  # not ours
                pass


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
        wine.install(name, "C:\\zarvo\\" + name, wine.build)
    for name in ("recorder.exe", "starter.exe", "box_reader.exe",
                 "version_reader.exe", "holder.exe"):
        wine.install(name, "C:\\zarvo\\" + name)
    return wine


def close_wine(wine):
    wine.end_every_process(start_again=False)
    reap()
    shutil.rmtree(wine.prefix, ignore_errors=True)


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

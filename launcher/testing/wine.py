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

import itertools
import os
import shutil
import subprocess
import time
from pathlib import Path, PureWindowsPath

import pytest

from testing.cases import EDITOR_KEY, EDITOR_PATH_VALUE, MESSAGE_CAPTION, \
    SW_SHOWNORMAL

ROOT = Path(__file__).resolve().parents[2]
BUILDS = ROOT / "build"

# Debian's wine command picks the 32-bit loader when 32-bit Wine is
# installed; the tests name the loader they mean.
WINE64 = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"

LAUNCHER = r"C:\zarvo\notepad.exe"
RECORDER = r"C:\zarvo\recorder.exe"
RECORD = r"C:\zarvo\record.txt"
KEY = "HKCU\\" + EDITOR_KEY


def runs_32_bit_programs():
    """Whether this machine's kernel runs 32-bit programs, as 32-bit Wine
    needs: the same probe as the install step's."""
    return subprocess.run([ROOT / "scripts" / "runs-32-bit.sh"]).returncode \
        == 0


NO_32_BIT = "this machine runs no 32-bit programs"

# For what needs 32-bit Wine: skipped where it can't run, never elsewhere.
needs_32_bit = pytest.mark.skipif(not runs_32_bit_programs(),
                                  reason=NO_32_BIT)


class Wine:
    """A scratch Wine prefix with the launcher of |build| and its helpers in
    C:\\zarvo."""

    def __init__(self, prefix, env, display, build):
        self.prefix = prefix
        self.env = env
        self.display = display
        self.build = build
        self.output_numbers = itertools.count()

    def host_path(self, windows_path):
        parts = PureWindowsPath(windows_path).parts
        assert parts[0].upper() == "C:\\", windows_path
        return self.prefix.joinpath("drive_c", *parts[1:])

    def run(self, *args, timeout=60, loader=WINE64):
        """Runs a Windows program to its end; returns (exit code, output)."""
        process = self.start(*args, loader=loader)
        try:
            returncode = process.wait(timeout=timeout)
        finally:
            process.kill()
        return returncode, process.output.read_text(errors="replace")

    def start(self, *args, loader=WINE64):
        """Starts a Windows program with |loader|, 64-bit Wine's or 32-bit
        Wine's; its output goes to process.output.

        The output goes to a file, not a pipe: programs that Wine starts on
        the side inherit the pipe and would hold it open long after."""
        output = self.prefix / "output" / str(next(self.output_numbers))
        output.parent.mkdir(exist_ok=True)
        with open(output, "wb") as file:
            process = subprocess.Popen([loader, *args], env=self.env,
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

    def stored(self):
        """ZarvoPath's text as reg query shows it, or None when there is no
        such value."""
        returncode, output = self.run("reg", "query", KEY, "/v",
                                      EDITOR_PATH_VALUE)
        if returncode != 0:
            return None
        for line in output.splitlines():
            fields = line.strip().split(None, 2)
            if fields[:2] == [EDITOR_PATH_VALUE, "REG_SZ"]:
                return fields[2] if len(fields) == 3 else ""
        raise AssertionError("reg query: no REG_SZ in " + output)

    def remove_key(self):
        self.reg("delete", KEY, "/f")

    def install(self, build_file, windows_path, build="x86_64"):
        """Copies |build_file| of |build| to |windows_path|."""
        self.copy(BUILDS / build / build_file, windows_path)

    def install_launcher(self, windows_path):
        self.install("notepad.exe", windows_path, self.build)

    def copy(self, host_file, windows_path):
        target = self.host_path(windows_path)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(host_file, target)

    def start_exactly(self, program, command_line, show_state=SW_SHOWNORMAL):
        """Starts |program| with exactly |command_line| through starter.exe;
        returns the starter, whose output ends with the program's exit
        code."""
        command_file = r"C:\zarvo\command-line.txt"
        self.host_path(command_file).write_bytes(command_line.encode("utf-8"))
        return self.start(r"C:\zarvo\starter.exe", program, str(show_state),
                          command_file)

    def start_launcher(self, command_line, show_state=SW_SHOWNORMAL):
        """Starts the launcher through starter.exe; returns the starter."""
        return self.start_exactly(LAUNCHER, command_line, show_state)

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
            raise AssertionError("the launcher did not end: " + box)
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

    def forget_record(self):
        """Lets the next editor start be seen alone."""
        self.host_path(RECORD).unlink(missing_ok=True)


def make_wine(prefix, display, build):
    """Makes a prefix at |prefix| for the launcher of |build|, its server
    kept running; returns the Wine. An i686 prefix must be a WoW64 one."""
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
    made = subprocess.run([WINE64, "wineboot", "-i"], env=env, timeout=300,
                          stdin=subprocess.DEVNULL, capture_output=True)
    assert made.returncode == 0, "wineboot: %d: %s" % (
        made.returncode, made.stderr.decode(errors="replace")[-2000:])
    if build == "i686":
        assert (prefix / "drive_c" / "windows" / "syswow64").is_dir(), \
            "no WoW64 prefix for the 32-bit launcher: is wine32:i386 " \
            "installed?"
    # A server that stays up between commands spares each of them its start.
    subprocess.run(["wineserver", "-k"], env=env, timeout=60)
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60)
    wine = Wine(prefix, env, display, build)
    wine.install_launcher(LAUNCHER)
    for name in ("empty.exe", "dll_lister.exe"):
        wine.install(name, "C:\\zarvo\\" + name, build)
    for name in ("recorder.exe", "starter.exe", "box_reader.exe",
                 "version_reader.exe"):
        wine.install(name, "C:\\zarvo\\" + name)
    return wine


def close_wine(wine):
    subprocess.run(["wineserver", "-k"], env=wine.env, timeout=60)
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

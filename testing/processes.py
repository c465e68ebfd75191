"""The processes that a test's Windows programs become under Wine, as /proc
shows them: which are the test's, which of those are launchers, and which
still run; and this process as the subreaper of them all, so that none that
has ended is lost before it is counted.

A process is told by its id and the time it started, never by its id alone:
on a busy machine the kernel's ids, 32,768 of them, come round again within
a run, and an id that a program of an earlier test had is soon another's."""

import collections
import ctypes
import os
import signal
import subprocess
import time
from pathlib import Path

from testing.wait import SLOW_START, wait_until

# The programs that Wine itself runs in a prefix: its services, and
# wineboot, which the first process of a new server starts.
WINE_SERVICES = {"services.exe", "winedevice.exe", "plugplay.exe",
                 "svchost.exe", "rpcss.exe", "explorer.exe", "conhost.exe",
                 "wineboot.exe", "winemenubuilder", "wineserver",
                 "wineserver64"}


def is_wine_service(name):
    """Whether |name| is one of Wine's own programs; its server is named
    for its build (wineserver32, wineserver64) where both are installed."""
    return name in WINE_SERVICES or name.startswith("wineserver")


# The names a process bears while Wine's loader starts it, before it takes
# the name of its program; on a busy machine, for a while.
LOADER_NAMES = {"wine", "wine64", "wine-preloader", "wine64-preloader"}

# The programs, but for the launcher, that a test's programs start: the
# editor, the helpers, and Wine's programs that start others (start.exe
# starts a program named without its path).
NOT_LAUNCHERS = {"recorder.exe", "starter.exe", "box_reader.exe",
                 "dll_lister.exe", "version_reader.exe", "holder.exe",
                 "empty.exe",
                 "cmd.exe", "start.exe", "reg.exe"}

# In /proc/PID/stat's flags: a process forked that has not run a program of
# its own yet. Wine forks to start a program, and until the fork runs Wine's
# loader it bears the name of the process that started it.
PF_FORKNOEXEC = 0x40

# What a process's /proc entry tells: its id, the name of its program, its
# parent's id, its session, whether it has ended, its environment, and when
# it started, in clock ticks since the machine did: with its id, that tells
# it from every other process.
Process = collections.namedtuple(
    "Process", "pid name parent session ended environment started")


def read_stat(path):
    """The fields of the /proc stat file |path| behind the program's name,
    and that name; raises OSError where it is gone."""
    with open(path, "rb") as stat:
        fields = stat.read()
    name, rest = fields[fields.index(b"(") + 1:].rsplit(b")", 1)
    return name, rest.split()


# Where the start time stands among the fields behind the name: the 22nd
# field of the whole line, the name being the 2nd.
START_TIME_FIELD = 22 - 3


def identity(pid):
    """(pid, start time) of the process |pid|, which must be there: a child
    of this process that it has not waited for yet always is."""
    _, fields = read_stat("/proc/%d/stat" % pid)
    return pid, int(fields[START_TIME_FIELD])


def identify(process):
    return process.pid, process.started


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
            name, fields = read_stat(os.path.join(entry.path, "stat"))
            state, parent, _, session, _, _, flags = fields[:7]
            if int(flags) & PF_FORKNOEXEC:
                continue
            with open(os.path.join(entry.path, "environ"), "rb") as env:
                environment = env.read()
        except ProcessLookupError:  # has ended
            environment = b""
        except OSError:  # gone meanwhile, or isn't ours to read
            continue
        yield Process(int(entry.name), name.decode(errors="replace"),
                      int(parent), int(session), state == b"Z", environment,
                      int(fields[START_TIME_FIELD]))


def mapped_programs(pid):
    """The paths of the program files (.exe) that the process |pid| has
    mapped, in the order /proc shows them; none once it has ended."""
    try:
        maps = Path("/proc/%d/maps" % pid).read_text()
    except OSError:  # ended meanwhile
        return []
    paths = (line.split(None, 5)[-1] for line in maps.splitlines())
    return [path for path in paths if path.lower().endswith(".exe")]


def program_name(process):
    """The name of the program that |process| runs: its own, or, while it
    still bears the name of Wine's loader, that of the program file it has
    mapped, in lower case; None while it has mapped none yet, or when it
    ended before it did, and so never ran a program."""
    if process.name not in LOADER_NAMES:
        return process.name
    if process.ended:
        return None
    programs = mapped_programs(process.pid)
    return os.path.basename(programs[0]).lower() if programs else None


# Wine starts a program from a double fork, so the program's parent ends at
# once and the program becomes an orphan. Orphans come to this process
# rather than to init, and stay until it waits for them: a test can count
# the ones that have ended, and none is waited for by a machine's init
# before it was counted.
PR_SET_CHILD_SUBREAPER = 36

# The programs that the tests started themselves, by identity(), which
# their starters wait for: no one else may.
STARTED = set()


def started_by_test(pid):
    """Notes the child |pid| as a program that a test started itself."""
    STARTED.add(identity(pid))


# Set in the environment, the harness makes each test's processes take the
# ids of programs that it started before (reuse_started_ids): as on a busy
# machine, where the ids come round again, but at once and every time. Only
# in a pid namespace of the harness's test's own (processes_test.py), whose
# ids it alone hands out.
REUSE_IDS = "ZARVO_REUSE_IDS"

# How many ids reuse_started_ids makes the next processes take again: more
# than a test's processes.
REUSED_IDS = 400


def reuse_started_ids():
    """Starts REUSED_IDS programs that end at once, as programs that a test
    started itself, and lets the ids that they had be handed out again from
    the first of them: the processes started next take those ids."""
    first = None
    for _ in range(REUSED_IDS):
        process = subprocess.Popen(["true"])
        started_by_test(process.pid)
        first = first or process.pid
        process.wait()
    # A clock tick at least, so that what takes an id again starts later.
    time.sleep(0.05)
    Path("/proc/sys/kernel/ns_last_pid").write_text(str(first - 1))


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
                identify(process) not in STARTED:
            try:
                os.waitpid(process.pid, os.WNOHANG)
            except ChildProcessError:  # not ours
                pass


class Processes:
    """What a prefix (prefix.Wine) tells of the processes that the current
    test started in it: each program it starts runs in a session of its
    own, kept in |sessions|."""

    def started(self):
        """The processes started, directly or not, by the programs that this
        test started, those that have ended included, but for those
        programs themselves and Wine's own services.

        A process is the test's when it is one of the test's programs, or
        its parent is the test's; or when it is an orphan of this process, as
        every program that Wine starts soon is, of this prefix (one that has
        ended tells no prefix, but each test begins with no ended orphan
        left). Its parent is the test's only while that one runs, and a
        process that runs is then the very one that started it: an id of
        the test's that another process took after it ended is none of
        these. What a program starts stays in its session too, which tells
        it while /proc, read one process at a time, shows it before its
        parent ended and the parent no more; such a one carries the
        prefix in its environment, as another program in a session of that
        number once the test's session is gone does not."""
        me = os.getpid()
        marker = self.prefix_marker()
        processes = list(all_processes())
        pids = {process.pid for process in processes}
        programs = {identify(process) for process in processes} & STARTED
        ours = {pid for pid, _ in programs if pid in pids}
        while True:
            more = {process.pid for process in processes
                    if process.pid not in ours and (
                        process.parent in ours or
                        (process.parent == me and
                         identify(process) not in STARTED and
                         (process.ended or
                          marker in b"\0" + process.environment)) or
                        (process.session in self.sessions and
                         marker in b"\0" + process.environment))}
            if not more:
                break
            ours |= more
        return [process for process in processes
                if process.pid in ours and identify(process) not in STARTED
                and not is_wine_service(program_name(process) or "")]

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
            for path in mapped_programs(process.pid):
                if path.startswith(drive_c + "/"):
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

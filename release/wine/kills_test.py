"""The quiet install, an upgrade and the quiet uninstall, each killed before
each of its steps that may change a file or the registry, one kill a run,
under Wine: a tracer stops the program at each of its requests to Wine's
server and kills it on entering the chosen one (testing/server_steps.py),
so the server has done every step before it and none after. Notepad's
places are free, as where Windows' own Notepad was removed; in the
upgrade they hold the older release's launcher.

A first run, not killed, gives the steps. Every run that changes something
takes the places' lock first, and only reads before that, so the steps
are counted from the lock on. Each kill run must have made the same
changes as that first run up to its kill, or the test says where it went
another way. After each kill, the next ordinary step ends whole: where
Installed apps lists the app, the programs its entry names are there and
its quiet uninstall removes all of it; where not, the next install ends
whole and its uninstall removes it; a killed upgrade, run again, ends with
this release whole."""

import shutil
import signal

import pytest

from release.wine.installed import FREE, SETUP, entry, expect_installed, \
    expect_removed, install_quietly, listed_by_name, release_bytes, \
    uninstall_quietly, unpack_release_of
from release.wine.unpacked import FOLDER
from testing import server_steps
from testing.places import fill, holding
from testing.wait import SLOW_START

# The places' lock: the first thing a run that changes something asks for.
LOCK = "ZarvoLauncherPlaces"
OLDER = "C:\\Downloads\\Zarvo 0.9"
NEW_SETUP = FOLDER + "\\zarvo-setup.exe"


def run_traced(wine, log, program, *args, kill_at=0):
    """Runs |program| with |args| in its own traced process, killed on
    entering its changing step |kill_at| where given; gives its Steps and
    exit code."""
    process = wine.start(program, *args, loader=server_steps.loader(wine),
                         tracer=server_steps.tracer(log, LOCK, kill_at))
    returncode = process.wait(timeout=SLOW_START * 4)
    assert wine.wait_until_all_ended()
    return server_steps.steps(log), returncode


def install_older(wine):
    """Installs release 0.9, made of this one's files."""
    unpack_release_of(wine, OLDER, (0, 9, 0, 0))
    returncode, output = wine.run(OLDER + "\\zarvo-check.exe", "install",
                                  OLDER + "\\notepad.exe")
    assert returncode == 0, output
    assert entry(wine)["DisplayVersion"] == "0.9.0.0"


def listed_with_its_programs(wine):
    """Whether Installed apps lists the app (installed.listed_by_name);
    where it does, the programs that the entry names are there."""
    if not listed_by_name(wine):
        return False
    values = entry(wine)
    for name in ("UninstallString", "QuietUninstallString", "ModifyPath"):
        program = values[name].split('"')[1]
        assert wine.host_path(program).read_bytes() in (
            release_bytes(wine)["zarvo-setup.exe"],
            wine.host_path(OLDER + "\\zarvo-setup.exe").read_bytes()
            if wine.host_path(OLDER).exists() else None), (name, values)
    return True


@pytest.mark.a_group_each
@pytest.mark.parametrize("run", ["install", "upgrade", "uninstall"])
def test_a_run_killed_before_each_step_leaves_what_the_next_step_mends(
        wine, launcher_bytes, places, run, tmp_path):
    """The quiet install over nothing, the quiet install over release 0.9
    (the upgrade), or the entry's quiet uninstall, killed before each of its
    changing steps in turn."""
    fill(wine, FREE)
    kept = holding(wine)

    def before():
        if run == "upgrade":
            install_older(wine)
        elif run == "uninstall":
            install_quietly(wine, launcher_bytes)

    def traced(log, kill_at=0):
        if run == "uninstall":
            return run_traced(wine, log, SETUP, "/uninstall", "/quiet",
                              kill_at=kill_at)
        return run_traced(wine, log, NEW_SETUP, "/install", "/quiet",
                          kill_at=kill_at)

    # Once through, so that the first traced run starts as each kill run
    # does: after a whole run and its undoing.
    before()
    if run != "uninstall":
        install_quietly(wine, launcher_bytes)
    assert uninstall_quietly(wine) == 0
    expect_removed(wine, kept)

    before()
    whole, returncode = traced(tmp_path / "whole.log")
    assert returncode == 0
    if run != "uninstall":
        expect_installed(wine, launcher_bytes)
        assert uninstall_quietly(wine) == 0
    expect_removed(wine, kept)
    aims = server_steps.changing_steps(whole)
    assert any(aim.request == "set_key_value" for aim in aims), \
        "no step counted: the run never asked for the places' lock"
    assert any(aim.request == "set_fd_name_info" for aim in aims)

    for aim in aims:
        # Said with a failure: the step the run was killed before.
        print("killed before", server_steps.describe(aim))
        before()
        killed, returncode = traced(tmp_path / ("%d.log" % aim.step),
                                    aim.step)
        assert returncode == 128 + signal.SIGKILL
        server_steps.killed_as_aimed(killed, whole, aim)
        if not listed_with_its_programs(wine) or run == "upgrade":
            install_quietly(wine, launcher_bytes)
        assert uninstall_quietly(wine) == 0
        expect_removed(wine, kept)
    if run == "upgrade":
        shutil.rmtree(wine.host_path(OLDER))

"""The installed app in the orders users and package managers take, under
Wine: installed, uninstalled (quietly, and by Installed apps' Uninstall)
while its own window runs, installed again before Windows restarts, and
restarted (wineboot -r carries out what was left for the restart); an
upgrade over what an uninstall left for the restart; a newer release in
the states a killed run leaves; another program's shortcut, entry and Run
value of the app's names; and the check at sign-in's baseline, of four
letters on 64-bit Windows and of three on 32-bit Windows, with a road that
goes and comes back. After each, the home's files hold the release's bytes,
the entry's programs and the shortcut's target are there, and the quiet
uninstall takes it all out."""

import os
import shutil
import signal
import time

import pytest

from release.wine.installed import FILES, FREE, SETUP, box, entry, \
    expect_installed, expect_removed, install_quietly, listed_by_name, \
    pending, put_release_of, reg_value, release_bytes, run_value, shortcut, \
    uninstall_quietly, unpack_release_of
from release.wine.unpacked import ENTRY, FOLDER, HOME, INSTALL, RUN, SHORTCUT, \
    UNINSTALL, USER, app_kept, hold, older_launcher, run_in_cmd, unpack
from release.wine.window import ALIAS, ASKER
from release.wine.windows11 import KEY, alias, write_as_windows_11
from testing.places import PLACES, fill, holding, places_kept
from testing.prefix import ON_32_BIT_WINDOWS, needs_32_bit
from testing.wait import SLOW_START


def restart(wine):
    """Restarts Wine's Windows, which carries out what was left for it."""
    returncode, output = wine.run("wineboot", "-r", timeout=120)
    assert returncode == 0, output


def uninstall_by_installed_apps(wine, window):
    """Runs Installed apps' Uninstall as Wine's uninstaller does: the
    entry's UninstallString, which asks and then says what it did."""
    removing = window(command=["uninstaller", "--remove", "Zarvo Launcher"])
    box(removing, "Uninstalling Zarvo Launcher")
    removing.keys("Alt+y")
    box(removing, "Notepad's places:")
    removing.keys("Enter")
    assert removing.closed()


def expect_whole(wine, launcher):
    """The app installed, and its entry's programs and its shortcut's target
    there: Installed apps' Uninstall and the Start menu lead to them."""
    expect_installed(wine, launcher)
    values = entry(wine)
    for name in ("UninstallString", "QuietUninstallString", "ModifyPath"):
        program = values[name].split('"')[1]
        assert wine.host_path(program).read_bytes() == \
            release_bytes(wine)["zarvo-setup.exe"], name
    assert wine.host_path(shortcut(wine)[0]).exists()


@pytest.mark.parametrize("uninstall", ["quietly", "by Installed apps"])
def test_installed_again_before_a_restart_stays_whole_through_it(
        wine, window, launcher_bytes, uninstall):
    fill(wine, FREE)
    assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
    # The uninstall runs the home's own zarvo-setup.exe, which is left for
    # the restart under a name of its own.
    if uninstall == "quietly":
        assert uninstall_quietly(wine) == 0
    else:
        uninstall_by_installed_apps(wine, window)
    left = pending(wine)
    assert left, "nothing left for the restart"
    assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
    expect_whole(wine, launcher_bytes)
    for name in FILES:
        assert HOME + "\\" + name not in pending(wine), pending(wine)
    restart(wine)
    expect_whole(wine, launcher_bytes)
    assert uninstall_quietly(wine) == 0
    expect_removed(wine, FREE)


def test_an_upgrade_over_what_an_uninstall_left_for_the_restart(
        wine, launcher_bytes, places):
    """An older release installed, uninstalled quietly, and this one
    installed before the restart: at the restart, this one stays."""
    older = "C:\\Downloads\\Zarvo 0.9"
    unpack_release_of(wine, older, (0, 9, 0, 0))
    fill(wine, FREE)
    returncode, output = wine.run(older + "\\zarvo-check.exe", "install",
                                  older + "\\notepad.exe")
    assert returncode == 0, output
    assert entry(wine)["DisplayVersion"] == "0.9.0.0"
    assert uninstall_quietly(wine) == 0
    assert pending(wine)
    assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
    restart(wine)
    expect_whole(wine, launcher_bytes)
    shutil.rmtree(wine.host_path(older))


@pytest.mark.parametrize("left", [
    pytest.param(("zarvo-setup.exe",), id="its window gone"),
    pytest.param(("zarvo-setup.exe", "zarvo-check.exe"),
                 id="its window and checker gone"),
])
def test_a_newer_release_stays_in_each_state_a_kill_leaves(
        wine, launcher_bytes, places, left):
    fill(wine, FREE)
    assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
    put_release_of(wine, (1, 1, 0, 0))
    wine.reg("add", ENTRY, "/v", "DisplayVersion", "/d", "1.1.0.0", "/f",
             "/reg:32", check=True)
    for name in left:
        wine.host_path(HOME + "\\" + name).unlink()
    home = {path.name: path.read_bytes()
            for path in wine.host_path(HOME).iterdir()}
    places_before = holding(wine)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert code == 1
    assert len(errors) == 1 and errors[0].startswith(
        "install: Zarvo Launcher 1.1.0.0, newer than this release, 1.0.0.1"), \
        errors
    assert errors[0].endswith("Remove it in Settings > Apps > Installed apps "
                              "first. Nothing was changed."), errors
    assert {path.name: path.read_bytes()
            for path in wine.host_path(HOME).iterdir()} == home
    assert holding(wine) == places_before
    assert entry(wine)["DisplayVersion"] == "1.1.0.0"


OTHER = "C:\\Other"


def another_programs_things(wine):
    """Another program's shortcut, entry and Run value under the app's
    names; gives what they hold, as read back."""
    returncode, output = wine.run(ASKER, "shortcut", SHORTCUT,
                                  OTHER + "\\other.exe")
    assert (returncode, output.strip()) == (0, "made"), output
    for name, value in (("DisplayName", "Other App"),
                        ("InstallLocation", OTHER),
                        ("UninstallString", OTHER + "\\uninstall.exe")):
        wine.reg("add", ENTRY, "/v", name, "/d", value, "/f", "/reg:32",
                 check=True)
    wine.reg("add", RUN, "/v", "Zarvo Launcher", "/d", OTHER + "\\other.exe",
             "/f", "/reg:64", check=True)
    return others_now(wine)


def others_now(wine):
    return (wine.host_path(SHORTCUT).read_bytes(), entry(wine),
            run_value(wine))


def test_another_programs_shortcut_entry_and_run_value_are_left_exactly(
        wine, launcher_bytes, places):
    wine.install("seam_asker.exe", ASKER, wine.build)
    fill(wine, FREE)
    before = another_programs_things(wine)
    # An install that would replace them refuses; one that then fails in a
    # place, without the shortcut and the entry in its way, leaves the Run
    # value too.
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert code == 1 and "is another program's" in errors[0], errors
    assert others_now(wine) == before
    wine.host_path(SHORTCUT).unlink()
    wine.reg("delete", ENTRY, "/f", "/reg:32", check=True)
    fill(wine, {"System32": older_launcher(launcher_bytes)})
    held = holding(wine)
    let_go = hold(wine, PLACES["System32"])
    try:
        code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    finally:
        let_go()
    assert code == 1, output
    assert run_value(wine) == OTHER + "\\other.exe"
    assert entry(wine) is None and shortcut(wine) is None
    assert holding(wine) == held
    fill(wine, FREE)
    # uninstall.cmd where the app was never installed.
    before = another_programs_things(wine)
    code, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL)
    assert (code, errors) == (0, []), output
    assert others_now(wine) == before
    assert not any("Zarvo Launcher is removed" in line for line in output)


def installed_setup(wine):
    """The home's zarvo-setup.exe, where the entry says the home is: under
    Program Files (x86), or on 32-bit Windows under Program Files."""
    return entry(wine)["InstallLocation"] + "\\zarvo-setup.exe"


def sign_in(wine):
    """Runs the check at sign-in as Windows does; gives its exit code."""
    returncode, output = wine.run(installed_setup(wine), "/signin",
                                  timeout=30)
    assert output == "", output
    return returncode


KINDS = [pytest.param("i686", id="64-bit Windows"),
         pytest.param(ON_32_BIT_WINDOWS, id="32-bit Windows",
                      marks=needs_32_bit)]


@pytest.mark.parametrize("kind", KINDS)
def test_the_check_at_sign_in_reads_what_it_wrote_and_sees_a_road_come_back(
        wine, prefixes, packed, window, launcher_bytes, kind):
    """Put in place with the Notepad app's alias on: the check at sign-in is
    silent; with the alias turned off, silent, and that is what it keeps;
    on again, the window opens on its row. On 32-bit Windows, with two
    places, the same."""
    this = wine if kind == "i686" else prefixes(kind)
    if this is not wine:
        unpack(this, packed[0])
    with places_kept(this), app_kept(this):
        places = [place for place in PLACES
                  if this.host_path(PLACES[place]).parent.is_dir()]
        fill(this, {place: None for place in places})
        write_as_windows_11(this)
        alias(this).parent.mkdir(parents=True, exist_ok=True)
        alias(this).write_bytes(b"")
        try:
            assert run_in_cmd(this, '"%s"' % INSTALL)[0] == 0
            seen = reg_value(this, USER, "Roads")
            assert seen == "A" * len(places) + "F", seen
            assert sign_in(this) == 0
            alias(this).unlink()
            assert sign_in(this) == 0
            assert reg_value(this, USER, "Roads") == "F" * (len(places) + 1)
            alias(this).write_bytes(b"")
            if this is wine:
                shown = window(command=[SETUP, "/signin"])
                assert shown.selected() == [ALIAS]
                shown.close()
            else:
                # Opened, the window waits: told by its staying.
                opened = this.start(installed_setup(this), "/signin")
                with pytest.raises(Exception):
                    opened.wait(timeout=10)
                this.end_every_process()
        finally:
            this.reg("delete", KEY, "/f", "/reg:64")
            alias(this).unlink(missing_ok=True)


def test_an_entry_longer_than_is_read_stops_the_install(
        wine, launcher_bytes, places):
    """A value of the entry longer than a read of it holds is no text of
    this app's to judge by: the install stops, with the read's own error,
    and changes nothing."""
    fill(wine, FREE)
    wine.reg("add", ENTRY, "/v", "DisplayName", "/d", "x" * 3000, "/f",
             "/reg:32", check=True)
    held = holding(wine)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert code == 1, output
    assert errors == [
        "install: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
        "Uninstall\\Zarvo Launcher, DisplayName, can't be read (Windows "
        "error 234). Nothing was changed."], errors
    assert holding(wine) == held
    assert entry(wine) == {"DisplayName": "x" * 3000}


def kill_after(wine, seconds, program, *args):
    """Starts |program| with |args|, and after |seconds| kills it and every
    process of its session, as a kill of a process tree ends them: Wine may
    start a program through a loader of its own."""
    run = wine.start(program, *args)
    time.sleep(seconds)
    os.killpg(run.pid, signal.SIGKILL)
    run.wait(timeout=SLOW_START)
    assert wine.wait_until_all_ended()


@pytest.mark.parametrize("step", ["install", "uninstall"])
def test_a_run_killed_at_any_moment_leaves_what_installed_apps_removes(
        wine, launcher_bytes, places, step):
    """The quiet install, or the entry's quiet uninstall, killed at moments
    spread over its run, one kill a run: where Installed apps then lists
    the app, its quiet uninstall removes all of it; where not, the next
    install ends whole, and its uninstall removes it. The fakes of app_test
    end a run before each of its steps in turn; here the clock picks the
    moment, so each kill lands where this machine's speed puts it, and the
    same must hold at each."""
    fill(wine, FREE)
    kept = holding(wine)
    setup = FOLDER + "\\zarvo-setup.exe"

    began = time.monotonic()
    install_quietly(wine, launcher_bytes)
    if step == "install":
        whole_run = time.monotonic() - began
        assert uninstall_quietly(wine) == 0
    else:
        began = time.monotonic()
        assert uninstall_quietly(wine) == 0
        whole_run = time.monotonic() - began
    expect_removed(wine, kept)
    moments = 8
    for moment in range(1, moments + 1):
        if step == "install":
            kill_after(wine, whole_run * moment / (moments + 1), setup,
                       "/install", "/quiet")
        else:
            install_quietly(wine, launcher_bytes)
            kill_after(wine, whole_run * moment / (moments + 1), SETUP,
                       "/uninstall", "/quiet")
        # Where Installed apps offers nothing, the user installs again.
        if not listed_by_name(wine):
            install_quietly(wine, launcher_bytes)
        assert uninstall_quietly(wine) == 0, moment
        expect_removed(wine, kept)

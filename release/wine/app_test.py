"""The release installed as a Windows app under Wine: put in place from a
download by its window, which then may go; its home, its entry in
Installed apps as Wine's uninstaller lists it, its Start menu shortcut and
the check at sign-in; removed again as Installed apps removes it, asked
first, and quietly, as a package manager does, with what runs removed when
Windows (wineboot) restarts; an older release replaced, a newer one kept;
the check at sign-in quiet where all is as it was, else opening the window
on what changed."""

import shutil

import pytest

from release.wine.installed import DOWNLOAD, FILES, FREE, QUIET, SETUP, \
    SIGN_IN_COMMAND, box, expect_installed, expect_removed, \
    put_release_of, reg_value, run_value, sign_in_default, uninstall_quietly
from release.wine.unpacked import FOLDER, HOME, HOME_LINE, INSTALL, USER, \
    hold, run_in_cmd
from release.wine.window import ALIAS, DETAILS, PLACES_ROW, ROW_BUTTON, \
    ROW_LIST, SIGN_IN
from release.wine.windows11 import KEY, alias, write_as_windows_11
from testing.places import PLACES, fill, holding
from testing.prefix import RECORDER
from testing.wait import wait_until

def test_installs_from_a_download_that_may_go_and_installed_apps_removes_it(
        wine, window, launcher_bytes):
    fill(wine, FREE)
    wine.configure(RECORDER)
    for name in FILES:
        target = wine.host_path(DOWNLOAD + "\\" + name)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(wine.host_path(FOLDER + "\\" + name), target)
    shown = window(folder=DOWNLOAD)
    assert shown.controls()[SIGN_IN].checked == "1"
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, lambda text: text.endswith(HOME_LINE))
    assert "What the last step said:" in said
    shown.close()
    shutil.rmtree(wine.host_path(DOWNLOAD))
    expect_installed(wine, launcher_bytes)

    # Run again from its home, it finds all in place and writes nothing.
    written = {name: wine.host_path(HOME + "\\" + name).stat().st_mtime_ns
               for name in FILES}
    returncode, output = wine.run(HOME + "\\zarvo-check.exe", "install",
                                  HOME + "\\notepad.exe")
    assert returncode == 0, output
    assert {name: wine.host_path(HOME + "\\" + name).stat().st_mtime_ns
            for name in FILES} == written
    expect_installed(wine, launcher_bytes)

    # Installed apps' Uninstall runs the entry's UninstallString, which
    # asks first, and then says what it did, all of it.
    removing = window(command=["uninstaller", "--remove", "Zarvo Launcher"])
    asked = box(removing, "Uninstalling Zarvo Launcher")
    assert asked == (
        "Uninstalling Zarvo Launcher takes the launcher out of Notepad's "
        "places for every user of this PC, and removes its files, its entry "
        "in Installed apps, its shortcut in the Start menu and the check at "
        "sign-in. Notepad then opens nothing until Windows' own Notepad is "
        "added back in Settings > System > Optional features. Each user's "
        "editor stays set.\n\nUninstall Zarvo Launcher?")
    removing.keys("Alt+y")
    done = box(removing, "Notepad's places:")
    for path in PLACES.values():
        assert "    %s: nothing; the launcher was removed\n" % path in done
    assert "Zarvo Launcher is removed: its files, its entry in Installed " \
        "apps, its shortcut in the Start menu and the check at sign-in. " \
        "Each user's editor stays set." in done
    assert "To get Windows' own Notepad back" in done
    removing.keys("Enter")
    assert removing.closed()
    expect_removed(wine, FREE)
    assert wine.stored() == RECORDER


def test_installed_apps_uninstall_answered_no_changes_nothing(
        wine, window, launcher_bytes):
    fill(wine, FREE)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    removing = window(command=["uninstaller", "--remove", "Zarvo Launcher"])
    box(removing, "Uninstalling Zarvo Launcher")
    removing.keys("Alt+n")
    assert removing.closed()
    expect_installed(wine, launcher_bytes)


def test_installed_apps_uninstall_that_fails_keeps_its_window_and_the_app(
        wine, window, launcher_bytes):
    """A place held open, so that it can't be read: the window stays, with
    what stopped the step, and the app stays installed, to be uninstalled
    again."""
    fill(wine, FREE)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    let_go = hold(wine, PLACES["System32"])
    try:
        removing = window(command=["uninstaller", "--remove",
                                   "Zarvo Launcher"])
        box(removing, "Uninstalling Zarvo Launcher")
        removing.keys("Alt+y")
        said = removing.wait_for(DETAILS, lambda text:
                                 "What the last step said:" in text and
                                 not text.endswith("..."))
    finally:
        let_go()
    assert said.endswith("What the last step said:\n%s: what it holds "
                         "can't be told.\nNothing was changed."
                         % PLACES["System32"]), said
    assert removing.selected() == [PLACES_ROW]
    expect_installed(wine, launcher_bytes)
    removing.close()


def test_quiet_uninstall_says_by_its_exit_code_and_keeps_the_entry_till_done(
        wine, places, launcher_bytes):
    fill(wine, FREE)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    expect_installed(wine, launcher_bytes)

    # README.txt's command, typed in cmd as it stands, waits for it and
    # ends with its exit code.
    readme = wine.host_path(HOME + "\\README.txt").read_bytes().decode()
    typed = 'start /wait "" ' + QUIET
    assert "  " + typed in readme.splitlines()

    # A place held open: nothing is removed, and the entry stays, so that
    # it can be run again.
    for uninstall in (uninstall_quietly,
                      lambda wine: run_in_cmd(wine, typed)[0]):
        let_go = hold(wine, PLACES["System32"])
        returncode = uninstall(wine)
        let_go()
        assert returncode == 1
        expect_installed(wine, launcher_bytes)

    assert uninstall_quietly(wine) == 0
    expect_removed(wine, FREE)

def test_an_older_release_is_replaced_and_a_newer_one_kept(
        wine, places, launcher_bytes):
    fill(wine, FREE)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    put_release_of(wine, (0, 9, 0, 0))
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    expect_installed(wine, launcher_bytes)

    put_release_of(wine, (1, 1, 0, 0))
    newer = {name: wine.host_path(HOME + "\\" + name).read_bytes()
             for name in FILES}
    places_before = holding(wine)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (1, [
        "install: Zarvo Launcher 1.1.0.0, newer than this release, 1.0.0.1, "
        "is installed in %s: this release does not replace it. Use its own "
        "set-up window, or remove it in Settings > Apps > Installed apps "
        "first. Nothing was changed." % HOME])
    assert {name: wine.host_path(HOME + "\\" + name).read_bytes()
            for name in FILES} == newer
    assert holding(wine) == places_before


def test_the_check_at_sign_in_is_quiet_where_all_is_as_it_was(
        wine, places, launcher_bytes):
    fill(wine, FREE)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    assert run_value(wine) == SIGN_IN_COMMAND
    returncode, output = wine.run(SETUP, "/signin", timeout=30)
    assert (returncode, output) == (0, "")


@pytest.mark.parametrize("change, row", [
    ("a place taken back", PLACES_ROW),
    ("the Notepad app's alias turned on", ALIAS),
])
def test_the_check_at_sign_in_opens_the_window_on_what_changed(
        wine, window, launcher_bytes, change, row):
    fill(wine, FREE)
    code, output, errors = run_in_cmd(wine, '"%s"' % INSTALL)
    assert (code, errors) == (0, [])
    try:
        if row == PLACES_ROW:
            fill(wine, {"System32": b"MZ Windows' Notepad, back"})
        else:
            write_as_windows_11(wine)
            alias(wine).parent.mkdir(parents=True, exist_ok=True)
            alias(wine).write_bytes(b"")
        shown = window(command=[SETUP, "/signin"])
        # Opened on the row of what changed, the focus on the rows.
        assert shown.selected() == [row], change
        assert shown.focus() == ROW_LIST
        shown.close()
    finally:
        wine.reg("delete", KEY, "/f", "/reg:64")
        alias(wine).unlink(missing_ok=True)


def test_the_check_at_sign_in_is_left_out_where_the_box_is_cleared(
        wine, window, launcher_bytes):
    """Cleared before Put in place, the box leaves the check off for every
    user who does not choose; installed, it is this user's choice, made at
    once, without administrator rights."""
    fill(wine, FREE)
    shown = window()
    shown.click(SIGN_IN)
    assert wait_until(lambda: shown.controls()[SIGN_IN].checked == "0")
    shown.click(ROW_BUTTON + PLACES_ROW)
    shown.wait_for(DETAILS, lambda text: text.endswith(HOME_LINE))
    expect_installed(wine, launcher_bytes, sign_in=False)
    returncode, output = wine.run(SETUP, "/signin", timeout=30)
    assert (returncode, output) == (0, "")
    # By the mouse, and by its mnemonic.
    shown.click(SIGN_IN)
    assert wait_until(lambda: reg_value(wine, USER, "SignInCheck") == "0x1")
    shown.keys("Alt+i")
    assert wait_until(lambda: reg_value(wine, USER, "SignInCheck") == "0x0")
    assert sign_in_default(wine) == "0x0"
    shown.close()

"""install.cmd and uninstall.cmd under Wine's cmd, 64-bit and, where 32-bit
Wine runs, 32-bit (which reaches System32 through Sysnative), run from the
unpacked release in a prefix, as `cmd /c install.cmd` with no input.

Wine's prefix is 64-bit Windows: the places are C:\\windows\\notepad.exe,
System32's and SysWOW64's, which Wine fills with its own Notepad."""

import contextlib
import os
import resource
import subprocess

import pytest

from release.wine.unpacked import CMD, CMD32, FOLDER, HOME_LINE, INSTALL, \
    PAUSE, SET_EDITOR, UNINSTALL, abandon_lock, finish_in_cmd, hold, \
    older_launcher, run_in_cmd, start_as_explorer, start_in_cmd
from testing.launcher_facts import HELPERS, SW_SHOWNORMAL
from testing.places import PLACES, fill, holding
from testing.prefix import RECORDER, WINE32, WINE64, needs_32_bit
from testing.wait import SLOW_START, wait_until

NO_EDITOR_HINT = [
    "",
    "No editor is set for you yet: run set-editor.cmd with the editor's",
    ".exe, or drop the .exe onto it, before you open a file.",
]

CMDS = [pytest.param(CMD, id="64-bit cmd"),
        pytest.param(CMD32, id="32-bit cmd", marks=needs_32_bit)]


@pytest.fixture(scope="module")
def wines_notepad(wine, launcher_bytes):
    """What Wine's own places hold, as the prefix came."""
    held = {place: wine.host_path(path).read_bytes()
            for place, path in PLACES.items()}
    assert all(held.values())
    return held


def everywhere(data):
    return {place: data for place in PLACES}


@contextlib.contextmanager
def unwritable(wine, place):
    """Makes |place| unwritable, as a folder of Windows' is to a user
    without administrator rights: its folder, and its file where there is
    one, can't be changed."""
    host = wine.host_path(PLACES[place])
    paths = [host.parent] + ([host] if host.exists() else [])
    subprocess.run(["chattr", "+i", *map(str, paths)], check=True)
    try:
        yield
    finally:
        subprocess.run(["chattr", "-i", *map(str, paths)], check=True)


@pytest.mark.parametrize("cmd", CMDS)
def test_refuses_wines_own_notepad_and_changes_nothing(
        wine, launcher_bytes, wines_notepad, places, cmd):
    returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    assert (returncode, output) == (1, []), errors
    for place in PLACES:
        assert "install: %s holds another program, such as Windows' own" \
            % PLACES[place] in errors
    assert "Notepad in Settings > System > Optional features (Settings >" \
        in errors
    assert holding(wine) == wines_notepad


@pytest.mark.parametrize("cmd", CMDS)
def test_refuses_another_program_in_one_place(
        wine, launcher_bytes, places, cmd):
    held = {"notepad": None,
            "System32": wine.host_path(RECORDER).read_bytes(),
            "SysWOW64": None}
    fill(wine, held)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    assert (returncode, output) == (1, [])
    assert errors[0] == "install: %s holds another program, such as " \
        "Windows' own" % PLACES["System32"], errors
    assert "install: nothing was changed." in errors
    assert holding(wine) == held


def installed(wine, how):
    """What install.cmd says when it has put the launcher in every place,
    |how| each was filled."""
    return ["Zarvo Launcher is in Notepad's places:"] + [
        "  %s: this launcher, %s" % (PLACES[place], how)
        for place in PLACES] + [HOME_LINE]


@pytest.mark.parametrize("cmd", CMDS)
def test_fills_free_places_and_a_second_run_changes_nothing(
        wine, launcher_bytes, places, cmd):
    # As removing Notepad, an optional feature, leaves them.
    fill(wine, everywhere(None))
    wine.configure(None)
    assert run_in_cmd(wine, '"%s"' % INSTALL, cmd) == (
        0, installed(wine, "put there now") + NO_EDITOR_HINT, [])
    assert holding(wine) == everywhere(launcher_bytes)

    # The second run touches no place: each holds the very file it held.
    files = {place: file_of(wine, path) for place, path in PLACES.items()}
    wine.configure(RECORDER)
    assert run_in_cmd(wine, '"%s"' % INSTALL, cmd) == (
        0, installed(wine, "as it was"), [])
    assert holding(wine) == everywhere(launcher_bytes)
    assert {place: file_of(wine, path)
            for place, path in PLACES.items()} == files


@pytest.mark.parametrize("cmd", CMDS)
def test_replaces_a_launcher_of_another_version(
        wine, launcher_bytes, places, cmd):
    older = older_launcher(launcher_bytes)
    fill(wine, {"notepad": older, "System32": older, "SysWOW64": None})
    wine.configure(RECORDER)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    assert (returncode, errors) == (0, [])
    assert output[1:] == [
        "  %s: this launcher, in place of one of another version"
        % PLACES["notepad"],
        "  %s: this launcher, in place of one of another version"
        % PLACES["System32"],
        "  %s: this launcher, put there now" % PLACES["SysWOW64"], HOME_LINE]
    assert holding(wine) == everywhere(launcher_bytes)


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("before", ["free", "older"])
@pytest.mark.parametrize("failing", list(PLACES))
def test_a_place_that_cannot_be_written_leaves_every_place_as_it_was(
        wine, launcher_bytes, places, cmd, before, failing):
    held = everywhere(None if before == "free"
                      else older_launcher(launcher_bytes))
    fill(wine, held)
    with unwritable(wine, failing):
        returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    assert (returncode, output) == (1, [])
    # Wine's user is an administrator: not sent to get the rights.
    assert errors == [
        "install: %s could not be written, so nothing was changed."
        % PLACES[failing],
        "The file may be in use, or the disk full (Windows error 5)."]
    assert holding(wine) == held


@pytest.mark.parametrize("cmd", CMDS)
def test_uninstall_removes_launchers_of_any_version_and_nothing_else(
        wine, launcher_bytes, wines_notepad, places, cmd):
    held = {"notepad": launcher_bytes,
            "System32": older_launcher(launcher_bytes),
            "SysWOW64": wines_notepad["SysWOW64"]}
    fill(wine, held)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, errors) == (0, [])
    assert output[:4] == [
        "Notepad's places:",
        "  %s: nothing; the launcher was removed" % PLACES["notepad"],
        "  %s: nothing; the launcher was removed" % PLACES["System32"],
        "  %s: left as it is: another program" % PLACES["SysWOW64"]]
    assert "and on Windows 11, add Notepad in Settings > System > Optional " \
        "features" in output
    assert holding(wine) == {"notepad": None, "System32": None,
                             "SysWOW64": wines_notepad["SysWOW64"]}

    # Again: nothing left to remove.
    returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, errors) == (0, [])
    assert output[1:3] == ["  %s: nothing" % PLACES["notepad"],
                           "  %s: nothing" % PLACES["System32"]]


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("failing", list(PLACES))
def test_uninstall_names_a_launcher_it_cannot_remove_and_changes_nothing(
        wine, launcher_bytes, places, cmd, failing):
    held = {"notepad": launcher_bytes,
            "System32": older_launcher(launcher_bytes),
            "SysWOW64": launcher_bytes}
    fill(wine, held)
    with unwritable(wine, failing):
        returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, output) == (1, [])
    assert errors[0] == "uninstall: %s could not be removed, so nothing was " \
        "changed." % PLACES[failing], errors
    assert holding(wine) == held


def test_started_from_explorer_it_waits_to_be_read(
        wine, launcher_bytes, places):
    # Explorer's command line for a double-click, from Explorer. The window
    # is then kept open until a key is pressed, here the end of the input.
    fill(wine, everywhere(None))
    starter = start_as_explorer(wine, '%s /c ""%s" "' % (CMD, INSTALL))
    assert starter.wait(timeout=60) == 0
    output = starter.output.read_text(errors="replace")
    assert output.startswith("Zarvo Launcher is in Notepad's places:"), output
    assert any(text in output for text in PAUSE), output


@pytest.mark.parametrize("line", [
    pytest.param('%s /c "cd /d "%s" & install.cmd"', id="cmd /c install.cmd"),
    pytest.param('%s /c ""%s\\install.cmd""', id="its whole path"),
    pytest.param('%s /c ""%s\\install.cmd" "', id="Explorer's command line"),
])
def test_run_by_another_program_it_never_waits_for_a_key(
        wine, launcher_bytes, places, line):
    # As a deployment tool runs it, with no one at the keyboard: only
    # Explorer's command line keeps the window open.
    fill(wine, everywhere(None))
    starter = wine.start_exactly(CMD, line % (CMD, FOLDER))
    assert starter.wait(timeout=60) == 0
    output = starter.output.read_text(errors="replace")
    assert output.startswith("Zarvo Launcher is in Notepad's places:"), output
    assert not any(text in output for text in PAUSE), output


@needs_32_bit
@pytest.mark.parametrize("cmd", CMDS)
def test_installed_notepad_starts_the_editor_set(
        wine, launcher_bytes, places, cmd):
    fill(wine, everywhere(None))
    editor = "C:\\Tools\\My Editor\\rec.exe"
    wine.install("recorder.exe", editor)
    assert run_in_cmd(wine, '"%s" "%s"' % (SET_EDITOR, editor), cmd)[0] == 0
    assert run_in_cmd(wine, '"%s"' % INSTALL, cmd)[0] == 0
    for loader in (WINE64, WINE32):
        wine.forget_record()
        assert wine.run("notepad", "a.txt", loader=loader)[0] == 0, loader
        assert wine.started_program() == (
            SW_SHOWNORMAL, editor, '"%s" "a.txt"' % editor), loader


# Another name of a file in a place, outside the places, as Windows keeps its
# own files' data under other names too.
OUTSIDE = "C:\\Backup\\notepad.exe"


def link(wine, *paths):
    """Makes each of |paths| another name of the first one's file."""
    first = wine.host_path(paths[0])
    for path in paths[1:]:
        host = wine.host_path(path)
        host.parent.mkdir(parents=True, exist_ok=True)
        host.unlink(missing_ok=True)
        os.link(first, host)


def file_of(wine, path):
    """The file that |path| names: its inode."""
    return os.stat(wine.host_path(path)).st_ino


@pytest.fixture
def outside(wine):
    """Removes OUTSIDE after the test."""
    yield OUTSIDE
    wine.host_path(OUTSIDE).unlink(missing_ok=True)


@pytest.mark.parametrize("cmd", CMDS)
def test_places_that_are_one_file_are_never_written_through(
        wine, launcher_bytes, places, outside, cmd):
    # Two places and a name outside them are one older launcher; then the
    # last place can't be written, and then it can.
    older = older_launcher(launcher_bytes)
    held = {"notepad": older, "System32": None, "SysWOW64": None}
    fill(wine, held)
    link(wine, PLACES["notepad"], PLACES["System32"], outside)
    held["System32"] = older
    older_file = file_of(wine, outside)
    with unwritable(wine, "SysWOW64"):
        returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    assert (returncode, output) == (1, [])
    assert errors[0] == "install: %s could not be written, so nothing was " \
        "changed." % PLACES["SysWOW64"], errors
    assert holding(wine) == held
    for path in (PLACES["notepad"], PLACES["System32"], outside):
        assert file_of(wine, path) == older_file, path

    assert run_in_cmd(wine, '"%s"' % INSTALL, cmd)[0] == 0
    assert holding(wine) == everywhere(launcher_bytes)
    assert file_of(wine, outside) == older_file
    assert wine.host_path(outside).read_bytes() == older

    # A name outside that shares the file of a launcher taken out keeps it.
    link(wine, PLACES["System32"], outside)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, errors) == (0, [])
    assert holding(wine) == everywhere(None)
    assert wine.host_path(outside).read_bytes() == launcher_bytes


@pytest.mark.parametrize("cmd", CMDS)
def test_a_launcher_held_open_stops_the_run_and_changes_nothing(
        wine, launcher_bytes, places, cmd):
    older = older_launcher(launcher_bytes)
    held = {"notepad": older, "System32": older, "SysWOW64": launcher_bytes}
    fill(wine, held)
    # Read, but neither renamed nor removed meanwhile.
    let_go = hold(wine, PLACES["System32"], "read")
    try:
        returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
        assert (returncode, output) == (1, [])
        assert errors[0] == "install: %s could not be renamed aside, so " \
            "nothing was changed." % PLACES["System32"], errors
        assert holding(wine) == held

        returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
        assert (returncode, output) == (1, [])
        assert errors[0] == "uninstall: %s could not be removed, so nothing " \
            "was changed." % PLACES["System32"], errors
        assert holding(wine) == held
    finally:
        let_go()

    # Not even read: what it holds can't be told.
    let_go = hold(wine, PLACES["SysWOW64"])
    try:
        returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
        assert (returncode, output) == (1, [])
        assert errors == [
            "uninstall: %s: what it holds can't be told." % PLACES["SysWOW64"],
            "uninstall: nothing was changed."]
        assert holding(wine) == held
    finally:
        let_go()


@pytest.fixture(scope="module")
def beside_other_files(wine, launcher_bytes):
    """The release's scripts and zarvo-check.exe in a folder of their own;
    gives a function that puts a notepad.exe beside them."""
    folder = "C:\\Downloads\\Damaged release"
    for name in ("install.cmd", "uninstall.cmd", "zarvo-check.exe"):
        wine.copy(wine.host_path(FOLDER + "\\" + name), folder + "\\" + name)

    def put(data):
        wine.host_path(folder + "\\notepad.exe").write_bytes(data)
        return folder
    return put


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("beside", ["empty", "Wine's Notepad"])
def test_beside_a_notepad_exe_that_is_no_launcher(
        wine, launcher_bytes, wines_notepad, places, beside_other_files, cmd,
        beside):
    data = b"" if beside == "empty" else wines_notepad["notepad"]
    folder = beside_other_files(data)
    held = {"notepad": older_launcher(launcher_bytes), "System32": None,
            "SysWOW64": launcher_bytes}
    fill(wine, held)
    returncode, output, errors = run_in_cmd(
        wine, '"%s\\install.cmd"' % folder, cmd)
    assert (returncode, output) == (1, [])
    assert errors == ["install: %s\\notepad.exe is not this project's "
                      "launcher, or can't be read: unpack the release's zip "
                      "again. Nothing was changed." % folder]
    assert holding(wine) == held

    # Taking launchers out needs no launcher beside it.
    returncode, output, errors = run_in_cmd(
        wine, '"%s\\uninstall.cmd"' % folder, cmd)
    assert (returncode, errors) == (0, [])
    assert holding(wine) == everywhere(None)


@pytest.mark.parametrize("cmd", CMDS)
def test_installs_started_at_once_each_do_all_or_nothing(
        wine, launcher_bytes, places, cmd):
    # As a double-click twice does: one waits for the other.
    for before in (None, older_launcher(launcher_bytes), None,
                   older_launcher(launcher_bytes)):
        fill(wine, everywhere(before))
        starters = [start_in_cmd(wine, '"%s"' % INSTALL, cmd)
                    for _ in range(2)]
        results = [finish_in_cmd(starter) for starter in starters]
        assert [result[0] for result in results] == [0, 0], results
        assert holding(wine) == everywhere(launcher_bytes)
        assert sorted(result[1][1] for result in results) == sorted([
            "  %s: this launcher, as it was" % PLACES["notepad"],
            "  %s: this launcher, %s" % (PLACES["notepad"], "put there now"
                                         if before is None else
                                         "in place of one of another version"),
        ]), results


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("temp", ["missing", "unwritable"])
def test_install_needs_no_temp_folder(wine, launcher_bytes, places, cmd, temp):
    folder = "C:\\No temp"
    host = wine.host_path(folder)
    if temp == "unwritable":
        host.mkdir(exist_ok=True)
        subprocess.run(["chattr", "+i", str(host)], check=True)
    try:
        fill(wine, everywhere(older_launcher(launcher_bytes)))
        returncode, output, errors = run_in_cmd(
            wine, 'set "TEMP=%s" && set "TMP=%s" && "%s"' % (folder, folder,
                                                            INSTALL), cmd)
        assert (returncode, errors) == (0, []), output
        assert holding(wine) == everywhere(launcher_bytes)
        assert host.exists() == (temp == "unwritable")
    finally:
        if temp == "unwritable":
            subprocess.run(["chattr", "-i", str(host)], check=True)
            host.rmdir()


@pytest.mark.parametrize("cmd", CMDS)
def test_a_read_only_launcher_is_replaced_and_removed(
        wine, launcher_bytes, places, cmd):
    # As a launcher copied in by hand, from a medium that can't be written,
    # may be: read-only keeps it from being removed, not from being renamed.
    older = older_launcher(launcher_bytes)
    fill(wine, {"notepad": older, "System32": None, "SysWOW64": None})
    wine.host_path(PLACES["notepad"]).chmod(0o444)
    assert run_in_cmd(wine, '"%s"' % INSTALL, cmd)[0] == 0
    assert holding(wine) == everywhere(launcher_bytes)
    assert not wine.host_path("C:\\windows\\notepad.zarvo-old").exists()

    wine.host_path(PLACES["System32"]).chmod(0o444)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, errors) == (0, [])
    assert holding(wine) == everywhere(None)
    assert not wine.host_path("C:\\windows\\system32\\notepad.zarvo-old") \
        .exists()


def leftovers(wine):
    """The names beside the places that a run keeps files under for a
    while, and that hold one."""
    return [name for path in PLACES.values()
            for name in (path[:-len(".exe")] + ".zarvo-new",
                         path[:-len(".exe")] + ".zarvo-old")
            if wine.host_path(name).exists()]


# The most a file may grow to in what the run starts: a copy of the
# launcher grows past it at its second write, and the kernel ends the
# process there (SIGXFSZ), as a run killed while it writes the copy.
CUT_SHORT_AT = 5000


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("before", ["free", "older"])
def test_a_run_killed_while_writing_a_copy_leaves_nothing_in_the_way(
        wine, launcher_bytes, places, cmd, before):
    older = older_launcher(launcher_bytes)
    held = everywhere(None) if before == "free" else \
        {"notepad": launcher_bytes, "System32": older, "SysWOW64": older}
    fill(wine, held)
    starter = start_in_cmd(wine, '"%s"' % INSTALL, cmd, preexec_fn=lambda:
                           resource.setrlimit(resource.RLIMIT_FSIZE,
                                              (CUT_SHORT_AT, CUT_SHORT_AT)))
    # Wine tells cmd nothing of a process that the kernel ended: only what
    # is on the disk is looked at.
    starter.wait(timeout=SLOW_START)
    assert holding(wine) == held
    assert leftovers(wine) == []

    returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    assert (returncode, errors) == (0, []), output
    assert holding(wine) == everywhere(launcher_bytes)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, errors) == (0, []), output
    assert holding(wine) == everywhere(None)
    assert leftovers(wine) == []


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("left", ["empty", "cut short"])
def test_what_a_copy_cut_short_left_is_removed(
        wine, launcher_bytes, places, cmd, left):
    # A run killed between making the new file and marking it leaves it
    # empty; one that could not mark it, part of the launcher.
    fill(wine, everywhere(None))
    torn = "C:\\windows\\system32\\notepad.zarvo-new"
    data = b"" if left == "empty" else launcher_bytes[:4096]
    wine.host_path(torn).write_bytes(data)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    if left == "empty":
        assert (returncode, errors) == (0, []), output
        assert output[0] == "Removed C:\\windows\\System32\\notepad." \
            "zarvo-new, an empty file that a run cut short left there."
        assert holding(wine) == everywhere(launcher_bytes)
        assert leftovers(wine) == []
    else:
        # No run of this project leaves that: it is no launcher, and stays.
        assert (returncode, output) == (1, [])
        assert errors == ["install: C:\\windows\\System32\\notepad.zarvo-"
                          "new is in the way: it is no launcher of this "
                          "project. Move it, and run install.cmd again. "
                          "Nothing was changed."]
        assert wine.host_path(torn).read_bytes() == data
        wine.host_path(torn).unlink()


@pytest.mark.parametrize("cmd", CMDS)
def test_a_launcher_left_running_stops_neither_install_nor_uninstall(
        wine, launcher_bytes, places, cmd):
    # The older launcher in the Windows folder runs, showing its message,
    # while install replaces it: it is left beside the place, in use.
    older = older_launcher(launcher_bytes)
    fill(wine, {"notepad": older, "System32": older, "SysWOW64": None})
    wine.configure(None)
    running = wine.start(PLACES["notepad"])
    assert wait_until(wine.boxes), wine.display.state()
    aside = "C:\\windows\\notepad.zarvo-old"
    try:
        returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
        assert (returncode, errors) == (0, []), output
        assert "  The launcher it replaced is in use, and left as %s; the " \
            "next run removes it." % aside in output
        assert holding(wine) == everywhere(launcher_bytes)

        for script in (UNINSTALL, INSTALL, UNINSTALL):
            returncode, output, errors = run_in_cmd(wine, '"%s"' % script,
                                                    cmd)
            assert (returncode, errors) == (0, []), output
            assert "%s, left by an earlier run, could not be removed yet " \
                "(Windows error 5), perhaps as it runs: it is left for a " \
                "later run." % aside in output
        assert holding(wine) == everywhere(None)
        assert leftovers(wine) == [aside]
    finally:
        wine.read_box()
        assert running.wait(timeout=SLOW_START) == 0

    returncode, output, errors = run_in_cmd(wine, '"%s"' % UNINSTALL, cmd)
    assert (returncode, errors) == (0, []), output
    assert output[0] == "Removed %s, a launcher that an earlier run left " \
        "there." % aside
    assert leftovers(wine) == []


@pytest.fixture(scope="module")
def beside_a_checker_that_crashes(wine, launcher_bytes):
    """The release's scripts beside a zarvo-check.exe that ends with the
    exit code ZARVO_EXIT_CODE gives, and in a folder without one."""
    crashes, alone = "C:\\Downloads\\Crashes", "C:\\Downloads\\Alone"
    for name in ("install.cmd", "uninstall.cmd", "notepad.exe"):
        for folder in (crashes, alone):
            wine.copy(wine.host_path(FOLDER + "\\" + name),
                      folder + "\\" + name)
    wine.install("fails.exe", crashes + "\\zarvo-check.exe")
    return crashes, alone


@pytest.mark.parametrize("cmd", CMDS)
@pytest.mark.parametrize("script", ["install", "uninstall"])
def test_a_checker_that_crashes_or_is_missing_fails_the_script(
        wine, launcher_bytes, places, beside_a_checker_that_crashes, cmd,
        script):
    crashes, alone = beside_a_checker_that_crashes
    held = holding(wine)
    # Ended by Ctrl+C, answered "N" at "Terminate batch job": cmd's
    # errorlevel is then below 0, which "if errorlevel 1" misses.
    returncode, output, errors = run_in_cmd(
        wine, 'set "ZARVO_EXIT_CODE=C000013A" && "%s\\%s.cmd"'
        % (crashes, script), cmd)
    assert (returncode, output) == (1, [])
    assert errors == [
        "%s: zarvo-check.exe ended with exit code -1073741510, so what it did"
        % script,
        "can't be told. Run %s.cmd again: it cleans up after a run that was"
        % script,
        "cut short, and does what is left."]
    assert holding(wine) == held

    returncode, output, errors = run_in_cmd(
        wine, '"%s\\%s.cmd"' % (alone, script), cmd)
    assert (returncode, output) == (1, [])
    assert errors == [
        "%s: zarvo-check.exe must be beside %s.cmd, as it is in the release's "
        "zip. Nothing was changed." % (script, script)]
    assert holding(wine) == held


def test_without_syswow64_two_places_are_filled(wine, launcher_bytes, places):
    # As on 32-bit Windows, which has no SysWOW64. The x86-64 checker, which
    # needs no SysWOW64 itself, stands in for the release's.
    syswow64 = wine.host_path("C:\\windows\\syswow64")
    away = syswow64.with_name("syswow64.away")
    fill(wine, everywhere(None))
    wine.configure(RECORDER)
    wine.install("zarvo-check.exe", HELPERS + "\\x86_64\\zarvo-check.exe")
    syswow64.rename(away)
    try:
        returncode, output = wine.run(
            HELPERS + "\\x86_64\\zarvo-check.exe", "install",
            FOLDER + "\\notepad.exe")
    finally:
        away.rename(syswow64)
    assert returncode == 0, output
    assert output.splitlines() == [
        "Zarvo Launcher is in Notepad's places:",
        "  %s: this launcher, put there now" % PLACES["notepad"],
        "  %s: this launcher, put there now" % PLACES["System32"], HOME_LINE]
    assert holding(wine) == {"notepad": launcher_bytes,
                             "System32": launcher_bytes,
                             "SysWOW64": None}


@pytest.mark.parametrize("cmd", CMDS)
def test_a_lock_left_by_a_run_that_died_is_taken_over(
        wine, launcher_bytes, places, cmd):
    fill(wine, everywhere(None))
    let_go = abandon_lock(wine)
    try:
        returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, cmd)
    finally:
        let_go()
    assert (returncode, errors) == (0, []), output
    assert holding(wine) == everywhere(launcher_bytes)

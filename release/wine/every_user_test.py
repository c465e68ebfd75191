"""The release for every user of the PC and for administrators, under Wine:
a user who signs in after the launcher was put in place gets the editor of
the user who put it there, once, by the per-user set-up that Windows runs
at sign-in (Active Setup), and the check at sign-in; the quiet install from
a download, as a package manager runs it, with each of its exit codes;
and Explorer's "New > Text Document", named by the launcher's own string
where Windows' Notepad took it away, and taken out again alone."""

import shutil

import pytest

from release.wine.installed import FILES, FREE, PROGRAMS, SETUP, entry, \
    expect_installed, expect_removed, put_release_of, reg_value, \
    sign_in_default, uninstall_quietly, with_version
from release.wine.unpacked import FOLDER, HOME, INSTALL, MACHINE, PER_USER, \
    TEXT_NEW, UNINSTALL, USER, run_in_cmd
from release.wine.window import ASKER, NO_PROGRAM
from testing.places import PLACES, fill, holding
from testing.prefix import RECORDER
from testing.wait import SLOW_START

# The user's own record of the per-user set-up, which Windows writes once it
# ran its StubPath, and compares the machine's version with at sign-in.
USER_SETUP = "HKCU\\Software\\Microsoft\\Active Setup\\Installed Components" \
    "\\Zarvo Launcher"


def sign_in_as_windows_does(wine):
    """What Windows does for the per-user set-up at a user's sign-in: where
    the machine's component is installed and the user's record is missing
    or older, it runs the StubPath, waiting for it, and keeps the version
    in the user's record. Gives whether it ran it."""
    version = reg_value(wine, PER_USER, "Version", "/reg:64")
    if reg_value(wine, PER_USER, "IsInstalled", "/reg:64") != "0x1" or \
            reg_value(wine, USER_SETUP, "Version") == version:
        return False
    stub = reg_value(wine, PER_USER, "StubPath", "/reg:64")
    program = stub.split('"')[1]
    starter = wine.start_exactly(program, stub)
    assert starter.wait(timeout=SLOW_START) == 0
    assert starter.output.read_text() == "exit code 0\n"
    wine.reg("add", USER_SETUP, "/v", "Version", "/d", version, "/f",
             check=True)
    return True


def a_new_user(wine):
    """This prefix's user as one who never signed in since the launcher was
    put in place: no editor of their own, no record of the per-user set-up,
    no choice of the check at sign-in."""
    wine.configure(None)
    wine.reg("delete", USER_SETUP, "/f")
    wine.reg("delete", USER, "/v", "SignInCheck", "/f")


def test_a_user_who_signs_in_later_gets_the_editor_and_the_check(
        wine, launcher_bytes, places):
    wine.configure(RECORDER)
    fill(wine, FREE)
    assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
    assert reg_value(wine, MACHINE, "DefaultEditor", "/reg:32") == RECORDER
    a_new_user(wine)
    assert sign_in_as_windows_does(wine)
    assert wine.stored() == RECORDER
    # The check at sign-in runs for them, as the installer left it on.
    assert sign_in_default(wine) == "0x1"
    returncode, output = wine.run(SETUP, "/signin", timeout=30)
    assert (returncode, output) == (0, "")
    # Once: at the next sign-in it is not run again.
    wine.configure(None)
    assert not sign_in_as_windows_does(wine)
    assert wine.stored() is None
    # A user's own editor stays theirs.
    a_new_user(wine)
    wine.configure(NO_PROGRAM)
    assert sign_in_as_windows_does(wine)
    assert wine.stored() == NO_PROGRAM
    # After uninstall, the machine's records are gone.
    assert uninstall_quietly(wine) == 0
    expect_removed(wine, FREE)
    wine.reg("delete", USER_SETUP, "/f")


DOWNLOAD = "C:\\users\\Public\\Downloads\\zarvo-launcher-1.0.0.1"


def quiet_install(wine, *switches):
    """Runs the downloaded zarvo-setup.exe /install /quiet with |switches|,
    as a package manager runs it, no window, waiting for its end; gives its
    exit code, its output and its error output."""
    setup = DOWNLOAD + "\\zarvo-setup.exe"
    line = " ".join(['"%s" /install /quiet' % setup, *switches])
    starter = wine.start_exactly(setup, line, errors_apart=True)
    returncode = starter.wait(timeout=SLOW_START)
    output = starter.output.read_text(errors="replace").splitlines()
    errors = starter.errors.read_text(errors="replace").splitlines()
    assert output[-1] == "exit code %d" % returncode, output
    return returncode, output[:-1], errors


@pytest.fixture
def download(wine, launcher_bytes, places):
    """The release's files in a Downloads folder, as a package manager
    unpacks its zip; removed afterwards."""
    for name in FILES:
        target = wine.host_path(DOWNLOAD + "\\" + name)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(wine.host_path(FOLDER + "\\" + name), target)
    yield
    shutil.rmtree(wine.host_path(DOWNLOAD))


def test_the_quiet_install_says_by_its_exit_code_what_came_of_it(
        wine, download, launcher_bytes):
    wine.configure(None)
    # Windows' own Notepad in a place: refused, nothing changed, and why.
    notepad = b"MZ Windows' Notepad"
    fill(wine, FREE)
    fill(wine, {"System32": notepad})
    held = holding(wine)
    code, output, errors = quiet_install(wine)
    assert (code, output) == (1, [])
    assert errors[0] == "%s holds another program, such as Windows' own" % \
        PLACES["System32"], errors
    assert holding(wine) == held and entry(wine) is None
    # A wrong use, and an editor it refuses.
    assert quiet_install(wine, "/editors")[0] == 9
    wine.host_path(NO_PROGRAM).write_bytes(b"")
    code, output, errors = quiet_install(wine, "/editor", '"%s"' % NO_PROGRAM)
    assert (code, output) == (1, [])
    assert errors == ["zarvo-setup: %s: that is no program that Windows can "
                      "start, so it is no editor for users who set none. "
                      "Nothing was changed." % NO_PROGRAM], errors
    # Free places: put in place, the editor every user's who sets none.
    fill(wine, FREE)
    code, output, errors = quiet_install(wine, "/editor", '"%s"' % RECORDER)
    assert (code, errors) == (0, []), output
    expect_installed(wine, launcher_bytes)
    assert reg_value(wine, MACHINE, "DefaultEditor", "/reg:32") == RECORDER
    # An older release's, upgraded; a newer one's, kept.
    put_release_of(wine, (0, 9, 0, 0))
    assert quiet_install(wine)[0] == 0
    expect_installed(wine, launcher_bytes)
    put_release_of(wine, (1, 1, 0, 0))
    newer = {name: wine.host_path(HOME + "\\" + name).read_bytes()
             for name in PROGRAMS}
    code, output, errors = quiet_install(wine)
    assert (code, output) == (2, [])
    assert errors[0].startswith("Zarvo Launcher 1.1.0.0, newer than this "
                                "release, 1.0.0.1"), errors
    assert {name: wine.host_path(HOME + "\\" + name).read_bytes()
            for name in PROGRAMS} == newer
    for name in PROGRAMS:
        data = wine.host_path(FOLDER + "\\" + name).read_bytes()
        wine.host_path(HOME + "\\" + name).write_bytes(
            with_version(data, (1, 0, 0, 1)))
    assert uninstall_quietly(wine) == 0


def indirect(wine, text):
    returncode, output = wine.run(ASKER, "indirect", text)
    assert returncode == 0, output
    return output.strip()


TEXT_DOCUMENT = "@%SystemRoot%\\system32\\notepad.exe,-470"


def test_new_text_document_is_named_by_the_launcher_and_taken_out_alone(
        wine, launcher_bytes, places):
    wine.install("seam_asker.exe", ASKER, wine.build)
    fill(wine, FREE)
    # Windows' Notepad gone, with its entry of .txt's New menu.
    assert reg_value(wine, TEXT_NEW, "ItemName", "/reg:64") is None
    assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
    assert reg_value(wine, TEXT_NEW, "ItemName", "/reg:64") == TEXT_DOCUMENT
    assert reg_value(wine, TEXT_NEW, "NullFile", "/reg:64") == ""
    # Windows reads its name from the launcher in Notepad's place.
    assert indirect(wine, "@C:\\windows\\system32\\notepad.exe,-470") == \
        "Text Document"
    assert run_in_cmd(wine, '"%s"' % UNINSTALL)[0] == 0
    assert wine.run("reg", "query", TEXT_NEW, "/reg:64")[0] != 0
    # One that was there is left as it was.
    wine.reg("add", TEXT_NEW, "/v", "NullFile", "/d", "", "/f", "/reg:64",
             check=True)
    wine.reg("add", TEXT_NEW, "/v", "ItemName", "/d", "Another's", "/f",
             "/reg:64", check=True)
    try:
        assert run_in_cmd(wine, '"%s"' % INSTALL)[0] == 0
        assert reg_value(wine, TEXT_NEW, "ItemName", "/reg:64") == \
            "Another's"
        assert run_in_cmd(wine, '"%s"' % UNINSTALL)[0] == 0
        assert reg_value(wine, TEXT_NEW, "ItemName", "/reg:64") == \
            "Another's"
    finally:
        wine.reg("delete", TEXT_NEW, "/f", "/reg:64")

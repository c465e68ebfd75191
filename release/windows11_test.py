"""What takes the starts of Notepad's places on Windows 11, as the status
view of set-editor.cmd and install.cmd tell it, under Wine: the Notepad
app's keys written in the prefix as Windows 11 writes them, in the
registry's 64-bit view, its execution alias made and removed, another
tool's Debugger, and the program that opens a .txt file.

Wine itself starts the file in a place whatever the keys say: what these
tests show is what zarvo-check.exe reads and says, and that it writes
nothing."""

import pytest

from testing.release import CMD, FOLDER, NAMED, PLACES, fill, run_in_cmd, \
    unpack
from testing.wine import RECORDER

SET_EDITOR = FOLDER + "\\set-editor.cmd"
INSTALL = FOLDER + "\\install.cmd"
KEY = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File " \
    "Execution Options\\notepad.exe"
PACKAGE = "Microsoft.WindowsNotepad_8wekyb3d8bbwe"
# Windows 11's subkeys: a number each, naming the place it filters.
FILTERS = {"0": "C:\\Windows\\System32\\notepad.exe",
           "1": "C:\\Windows\\notepad.exe",
           "2": "C:\\Windows\\SysWOW64\\notepad.exe"}
OTHER_TOOL = "C:\\Tools\\other editor.exe -z"


@pytest.fixture(scope="module")
def launcher_bytes(wine, packed):
    """Unpacks the release; gives the bytes of its notepad.exe."""
    unpack(wine, packed[0])
    return wine.host_path(FOLDER + "\\notepad.exe").read_bytes()


@pytest.fixture
def launcher_everywhere(wine, launcher_bytes, places):
    """The launcher in every place, the editor set, no start options and no
    .txt association of the prefix's own; all as it was afterwards, the
    keys, the alias and the class a test made removed."""
    fill(wine, {place: launcher_bytes for place in PLACES})
    wine.configure(RECORDER)
    with wine.text_files_open_with(None):
        yield
    wine.reg("delete", KEY, "/f", "/reg:64")
    for view in wine.class_views():
        wine.reg("delete", "HKCR\\zarvotest.txt", "/f", *view)
    alias(wine).unlink(missing_ok=True)


def alias(wine):
    """The host path of the Notepad app's execution alias for this user."""
    returncode, output = wine.run("cmd", "/c", "echo", "%LOCALAPPDATA%")
    assert returncode == 0, output
    return wine.host_path(output.strip() +
                          "\\Microsoft\\WindowsApps\\notepad.exe")


def add(wine, key, name, *value):
    wine.reg("add", key, "/v", name, *value, "/f", "/reg:64", check=True)


def write_as_windows_11(wine):
    add(wine, KEY, "UseFilter", "/t", "REG_DWORD", "/d", "1")
    for subkey, path in FILTERS.items():
        add(wine, KEY + "\\" + subkey, "FilterFullPath", "/d", path)
        add(wine, KEY + "\\" + subkey, "AppExecutionAliasRedirect", "/t",
            "REG_DWORD", "/d", "1")
        add(wine, KEY + "\\" + subkey, "AppExecutionAliasRedirectPackages",
            "/d", PACKAGE)


def app_alias_on(wine):
    write_as_windows_11(wine)
    alias(wine).parent.mkdir(parents=True, exist_ok=True)
    alias(wine).write_bytes(b"")


def app_alias_off(wine):
    write_as_windows_11(wine)
    alias(wine).unlink(missing_ok=True)


def debugger_for_every_start(wine):
    add(wine, KEY, "Debugger", "/d", OTHER_TOOL)


def text_files_open_with_another_program(wine):
    for view in wine.class_views():
        wine.reg("add", "HKCR\\zarvotest.txt\\shell\\open\\command", "/ve",
                 "/d", '"%s" "%%1"' % RECORDER, "/f", *view, check=True)
    wine.set_text_file_class("zarvotest.txt")


APP = "; but Windows starts the Notepad app in its place"
NOTHING_OPENS = "A .txt file opens with: nothing yet: Windows asks which " \
    "app to use"
ADVICE_FOR_THE_APP = [
    "  To reach the launcher, turn off Notepad in Settings > Apps >",
    "  Advanced app settings > App execution aliases, or uninstall the",
    "  Notepad app in Settings > Apps > Installed apps."]

# (case, what it writes, what the status view says after the places'
# header, what install.cmd says after its own lines)
ROADS = [
    ("no start options", lambda wine: None,
     ["  %s: this launcher" % NAMED[place] for place in PLACES] +
     [NOTHING_OPENS], []),
    ("Windows 11's keys, the alias on", app_alias_on,
     ["  %s: this launcher%s" % (NAMED[place], APP) for place in PLACES] +
     [NOTHING_OPENS],
     ["Note: Windows starts the Notepad app in place of %s, not the "
      "launcher." % NAMED[place] for place in PLACES] + ADVICE_FOR_THE_APP),
    ("Windows 11's keys, the alias off", app_alias_off,
     ["  %s: this launcher" % NAMED[place] for place in PLACES] +
     [NOTHING_OPENS], []),
    ("a Debugger for every start", debugger_for_every_start,
     ["  %s: this launcher; but Windows starts %s in its place, the "
      "Debugger of %s" % (NAMED[place], OTHER_TOOL, KEY)
      for place in PLACES] + [NOTHING_OPENS],
     ["Note: Windows starts %s in place of %s, the Debugger value that "
      "another program left in %s. To reach the launcher, remove it, as "
      "administrator: reg delete \"%s\" /v Debugger /reg:64 /f"
      % (OTHER_TOOL, NAMED[place], KEY, KEY) for place in PLACES]),
    ("a .txt file opens with another program",
     text_files_open_with_another_program,
     ["  %s: this launcher" % NAMED[place] for place in PLACES] +
     ["A .txt file opens with: " + RECORDER],
     ["Note: a .txt file opens with %s, not through the launcher." % RECORDER,
      "  If that is not your editor, choose your editor (or Notepad) as the",
      "  default app for .txt in Settings > Apps > Default apps."]),
]


def exported(wine):
    """The start options' key and .txt's class, as reg export writes
    them."""
    files = []
    for key, view in ((KEY, ["/reg:64"]), ("HKCR\\.txt", []),
                      ("HKCR\\zarvotest.txt", [])):
        target = "C:\\zarvo\\export-%d.reg" % next(wine.output_numbers)
        returncode, _ = wine.run("reg", "export", key, target, "/y", *view)
        files.append(wine.host_path(target).read_bytes()
                     if returncode == 0 else None)
    return files


@pytest.mark.parametrize("write, status, notes",
                         [case[1:] for case in ROADS],
                         ids=[case[0] for case in ROADS])
def test_status_and_install_say_what_takes_the_starts(
        wine, launcher_everywhere, write, status, notes):
    write(wine)
    before = exported(wine)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % SET_EDITOR, CMD)
    assert (returncode, errors) == (0, []), output
    header = output.index("Where Windows looks for notepad.exe:")
    assert output[header + 1:] == status

    returncode, output, errors = run_in_cmd(wine, '"%s"' % INSTALL, CMD)
    # The notes are no failure: install.cmd ends as its file step does.
    assert (returncode, errors) == (0, []), output
    assert output == ["Zarvo Launcher is in Notepad's places:"] + [
        "  %s: this launcher, as it was" % NAMED[place]
        for place in PLACES] + notes
    assert exported(wine) == before

"""set-editor.cmd under Wine's cmd, run from the unpacked release in a
prefix, and the launcher starting the editor it set.

Each run is started with an exact command line, as a user types it at a
Command Prompt, or as Explorer makes it when a program is dropped onto the
file. The unpacked folder's name has blanks and some of the characters that
break careless batch files.
"""

import zipfile

import pytest

from testing.cases import SW_SHOWNORMAL
from testing.wine import LAUNCHER, SLOW_START, needs_32_bit

FOLDER = "C:\\Downloads\\Zarvo & co (1.0)"
SCRIPT = FOLDER + "\\set-editor.cmd"
CMD = "C:\\windows\\system32\\cmd.exe"
EDITOR = "C:\\Tools\\My Editor\\rec.exe"
# Set before each test: a refusal must leave it as it is.
OLD_VALUE = "C:\\Old\\old.exe"


@pytest.fixture(scope="module")
def unpacked(wine, packed):
    """The release unpacked into FOLDER, and the editors the tests set."""
    zip_path, _ = packed
    with zipfile.ZipFile(zip_path) as archive:
        for name in archive.namelist():
            target = wine.host_path(FOLDER + "\\" + name)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(archive.read(name))
    for editor in (EDITOR, "C:\\A&B (x)!^\\rec.exe"):
        wine.install("recorder.exe", editor)
    wine.host_path("C:\\Tools\\My Editor\\notes.txt").write_text("notes")
    return FOLDER


# What cmd's pause prints, Wine's and Windows' own.
PAUSE = ("Press any key to continue...", "Press any key to continue . . .")


def set_editor(wine, line, cmd=CMD):
    """Runs |line| in cmd as if typed at its prompt; returns cmd's exit code,
    its output lines and its error output's lines. The input is empty, so a
    pause ends at once."""
    starter = wine.start_exactly(cmd, '%s /s /c "%s"' % (cmd, line),
                                 errors_apart=True)
    returncode = starter.wait(timeout=SLOW_START)
    output = starter.output.read_text(errors="replace")
    for text in PAUSE:
        output = output.replace(text, "").replace(" exit code", "exit code")
    lines = output.splitlines()
    assert lines and lines[-1] == "exit code %d" % returncode, output
    errors = starter.errors.read_text(errors="replace").splitlines()
    return returncode, lines[:-1], errors


# The line typed, and the path stored.
GOOD_PATHS = [
    pytest.param('"%s" C:\\zarvo\\recorder.exe' % SCRIPT,
                 "C:\\zarvo\\recorder.exe", id="a plain path"),
    pytest.param('"%s" "C:\\zarvo\\recorder.exe"' % SCRIPT,
                 "C:\\zarvo\\recorder.exe", id="a quoted path"),
    pytest.param('"%s" "%s"' % (SCRIPT, EDITOR), EDITOR,
                 id="a path with blanks"),
    pytest.param('cd /d "C:\\Tools\\My Editor" && "%s" rec.exe' % SCRIPT,
                 EDITOR, id="a relative path"),
    pytest.param('cd /d C:\\Tools && "%s" "My Editor\\..\\My Editor\\rec.exe"'
                 % SCRIPT, EDITOR, id="a relative path with dots"),
    pytest.param('"%s" "C:\\A&B (x)!^\\rec.exe"' % SCRIPT,
                 "C:\\A&B (x)!^\\rec.exe", id="& ! ^ and parentheses"),
    pytest.param('"%s" "c:\\zarvo\\RECORDER.EXE"' % SCRIPT,
                 "c:\\zarvo\\RECORDER.EXE", id="a name in capitals"),
]


@pytest.mark.parametrize("line, stored", GOOD_PATHS)
def test_stores_the_full_path_of_a_program(wine, unpacked, line, stored):
    wine.configure(OLD_VALUE)
    returncode, output, errors = set_editor(wine, line)
    assert returncode == 0, output + errors
    assert output == ["Stored in HKCU\\Software\\Zarvo, ZarvoPath: " + stored]
    assert errors == []
    assert wine.stored() == stored


# The line typed, and the reason given for refusing it.
REFUSED = [
    pytest.param('"%s" "C:\\Tools\\My Editor"' % SCRIPT,
                 "C:\\Tools\\My Editor: that is a folder, not a program",
                 id="a folder"),
    pytest.param('"%s" "C:\\Tools\\My Editor\\none.exe"' % SCRIPT,
                 "C:\\Tools\\My Editor\\none.exe: there is no such file",
                 id="a missing file"),
    pytest.param('"%s" "%%ZARVO_UNSET%%\\rec.exe"' % SCRIPT,
                 "no such file", id="an unexpanded variable"),
    pytest.param('"%s" "C:\\Tools\\My Editor\\notes.txt"' % SCRIPT,
                 "C:\\Tools\\My Editor\\notes.txt: that is no program: its "
                 "name doesn't end in .exe", id="not an .exe"),
    pytest.param('"%s" C:\\Tools\\My Editor\\rec.exe' % SCRIPT,
                 "give one path, in double quotes if it has blanks",
                 id="blanks without quotes"),
]


def expect_refused(wine, line, reason):
    """Runs |line|, and checks that it says |reason| in one line of error
    output, ends with 1, and leaves the old value."""
    wine.configure(OLD_VALUE)
    returncode, output, errors = set_editor(wine, line)
    assert returncode == 1, output + errors
    assert output == []
    assert len(errors) == 1, errors
    assert errors[0].startswith("set-editor: ") and reason in errors[0], \
        errors
    assert wine.stored() == OLD_VALUE


@pytest.mark.parametrize("line, reason", REFUSED)
def test_refuses_and_keeps_the_old_value(wine, unpacked, line, reason):
    expect_refused(wine, line, reason)


THIS_LAUNCHER = "that is this launcher, not an editor: it would start itself"

# Where a copy of the launcher lies, and how it gets there: with the bytes
# of the notepad.exe beside the script. Wine's fc.exe says that any two files
# are the same, so only copies of the same size can be shown refused here;
# on Windows, fc /b compares their bytes.
LAUNCHER_COPIES = [
    pytest.param(FOLDER + "\\notepad.exe", id="beside the script"),
    pytest.param("C:\\Copies\\zarvo launcher.exe", id="a copy elsewhere"),
    pytest.param("C:\\windows\\notepad.exe", id="a Windows place"),
]


@pytest.mark.parametrize("copy", LAUNCHER_COPIES)
def test_refuses_this_launcher_wherever_it_lies(wine, unpacked,
                                                system_editors, copy):
    if copy != FOLDER + "\\notepad.exe":
        wine.copy(wine.host_path(FOLDER + "\\notepad.exe"), copy)
    expect_refused(wine, '"%s" "%s"' % (SCRIPT, copy),
                   copy + ": " + THIS_LAUNCHER)


def test_refuses_when_the_value_cannot_be_written(wine, unpacked):
    # cmd looks for reg in the current folder first: this one fails.
    folder = "C:\\Broken reg"
    wine.install("fails.exe", folder + "\\reg.exe")
    expect_refused(wine, 'cd /d "%s" && "%s" "%s"' % (folder, SCRIPT, EDITOR),
                   EDITOR + ": the value could not be written")


def test_a_program_dropped_onto_it_in_explorer(wine, unpacked):
    # Explorer's command line for a drop. The window is then kept open until
    # a key is pressed, here the end of the input, so that it can be read.
    wine.configure(OLD_VALUE)
    line = '%s /c ""%s" "%s""' % (CMD, SCRIPT, EDITOR)
    starter = wine.start_exactly(CMD, line)
    assert starter.wait(timeout=SLOW_START) == 0
    output = starter.output.read_text(errors="replace")
    assert output.startswith(
        "Stored in HKCU\\Software\\Zarvo, ZarvoPath: " + EDITOR + "\n"), output
    assert any(text in output for text in PAUSE), output
    assert wine.stored() == EDITOR


def test_the_launcher_starts_the_editor_just_set(wine, unpacked):
    if wine.build == "i686":
        # The zip's own notepad.exe, where 32-bit programs run.
        wine.copy(wine.host_path(FOLDER + "\\notepad.exe"), LAUNCHER)
    returncode, output, errors = set_editor(wine, '"%s" "%s"' % (SCRIPT,
                                                                  EDITOR))
    assert returncode == 0, output + errors
    assert wine.launch("notepad.exe C:\\a.txt") == 0
    assert wine.started_program() == (
        SW_SHOWNORMAL, EDITOR, '"%s" "C:\\a.txt"' % EDITOR)


# Each place: where it is, and how set-editor.cmd names it with Wine's
# %SystemRoot%.
SYSTEM_EDITORS = {
    "notepad": ("C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe"),
    "System32": ("C:\\windows\\system32\\notepad.exe",
                 "C:\\windows\\System32\\notepad.exe"),
    "SysWOW64": ("C:\\windows\\syswow64\\notepad.exe",
                 "C:\\windows\\SysWOW64\\notepad.exe"),
}


@pytest.fixture
def system_editors(wine):
    """Lets a test put what it likes in the system editor's places, and puts
    back what was there."""
    saved = {}
    for path, _ in SYSTEM_EDITORS.values():
        host = wine.host_path(path)
        saved[host] = host.read_bytes() if host.exists() else None
    yield
    for host, data in saved.items():
        if data is None:
            host.unlink(missing_ok=True)
        else:
            host.write_bytes(data)


def put(wine, what, place):
    """Puts |what|, "launcher", "other" or None, in |place|."""
    host = wine.host_path(SYSTEM_EDITORS[place][0])
    if what is None:
        host.unlink(missing_ok=True)
        return
    host.parent.mkdir(parents=True, exist_ok=True)
    source = FOLDER + "\\notepad.exe" if what == "launcher" else \
        "C:\\zarvo\\recorder.exe"
    host.write_bytes(wine.host_path(source).read_bytes())


SAYS = {"launcher": "this launcher", "other": "another program",
        None: "nothing"}

# ZarvoPath, what it says of it, and what each place holds.
SHOWN = [
    pytest.param(EDITOR, ["ZarvoPath: " + EDITOR,
                          "It names an existing program."],
                 {"notepad": "launcher", "System32": "launcher",
                  "SysWOW64": "launcher"}, id="the launcher in place"),
    pytest.param(EDITOR, ["ZarvoPath: " + EDITOR,
                          "It names an existing program."],
                 {"notepad": "other", "System32": None, "SysWOW64": None},
                 id="the launcher not in place"),
    pytest.param(None, ["ZarvoPath is not set: the launcher shows its "
                        "message instead of",
                        "starting an editor. Set it with: set-editor.cmd "
                        '"C:\\path\\to\\editor.exe"'],
                 {"notepad": "launcher", "System32": "other",
                  "SysWOW64": None}, id="no value"),
    pytest.param("C:\\Gone\\ed.exe", ["ZarvoPath: C:\\Gone\\ed.exe",
                                      "It names no existing file."],
                 {"notepad": None, "System32": "launcher",
                  "SysWOW64": "other"}, id="a missing editor"),
    pytest.param(FOLDER + "\\notepad.exe",
                 ["ZarvoPath: " + FOLDER + "\\notepad.exe",
                  "It names this launcher, which shows its message instead "
                  "of starting",
                  "itself: set the editor again."],
                 {"notepad": None, "System32": None, "SysWOW64": None},
                 id="the launcher itself"),
]


@pytest.mark.parametrize("cmd", [
    CMD,
    pytest.param("C:\\windows\\syswow64\\cmd.exe", id="32-bit cmd",
                 marks=needs_32_bit)])
@pytest.mark.parametrize("value, about_value, places", SHOWN)
def test_without_an_argument_shows_the_value_and_the_places(
        wine, unpacked, system_editors, cmd, value, about_value, places):
    wine.configure(value)
    for place, what in places.items():
        put(wine, what, place)
    returncode, output, errors = set_editor(wine, '"%s"' % SCRIPT, cmd)
    assert returncode == 0, output + errors
    assert errors == []
    # Wine is 64-bit Windows: SysWOW64 is one of the places.
    assert output == about_value + [
        "",
        "Where Windows looks for notepad.exe:",
    ] + ["  %s: %s" % (shown, SAYS[places[place]])
         for place, (_, shown) in SYSTEM_EDITORS.items()]

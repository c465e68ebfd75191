"""set-editor.cmd under Wine's cmd, run from the unpacked release in a
prefix, and the launcher starting the editor it set.

Each run is started with an exact command line, as a user types it at a
Command Prompt, or as Explorer makes it when a program is dropped onto the
file. The unpacked folder's name has blanks and some of the characters that
break careless batch files.
"""

import pytest

from release.wine.unpacked import CMD, CMD32, FOLDER, PAUSE, SET_EDITOR, \
    hold, older_launcher, run_in_cmd, start_as_explorer
from testing.launcher_facts import HELPERS, LAUNCHER, SW_SHOWNORMAL
from testing.places import PLACES, fill
from testing.prefix import RECORDER, needs_32_bit
from testing.wait import SLOW_START

EDITOR = "C:\\Tools\\My Editor\\rec.exe"
# Set before each test: a refusal must leave it as it is.
OLD_VALUE = "C:\\Old\\old.exe"
NO_PROGRAM = "C:\\Tools\\My Editor\\text.exe"
# Begins as a program's file does, "M", but is none: a program begins "MZ".
ALMOST = "C:\\Tools\\My Editor\\mx.exe"
ALONE = "C:\\Alone\\set-editor.cmd"
BROKEN = "C:\\Broken"
# Beside a checker that ends with the exit code ZARVO_EXIT_CODE gives, and
# beside one that is an empty file.
CRASHES = "C:\\Crashes"
EMPTY_CHECKER = "C:\\Empty checker"
# As Ctrl+C ends a program, answered "N" at "Terminate batch job": cmd's
# errorlevel is then below 0, which "if errorlevel 1" misses.
CTRL_C = 'set "ZARVO_EXIT_CODE=C000013A" && '


@pytest.fixture(scope="module")
def unpacked(wine, launcher_bytes):
    """The release unpacked into FOLDER, and the editors the tests set."""
    for editor in (EDITOR, "C:\\A&B (x)!^\\rec.exe"):
        wine.install("recorder.exe", editor)
    wine.host_path("C:\\Tools\\My Editor\\notes.txt").write_text("notes")
    wine.host_path(NO_PROGRAM).write_text("no program")
    wine.host_path(ALMOST).write_bytes(b"MX\x90\x00 no program")
    # The script without its checker, and beside a broken launcher.
    wine.copy(wine.host_path(SET_EDITOR), ALONE)
    for name in ("set-editor.cmd", "zarvo-check.exe"):
        wine.copy(wine.host_path(FOLDER + "\\" + name), BROKEN + "\\" + name)
    wine.host_path(BROKEN + "\\notepad.exe").write_bytes(b"")
    for folder in (CRASHES, EMPTY_CHECKER):
        for name in ("set-editor.cmd", "notepad.exe"):
            wine.copy(wine.host_path(FOLDER + "\\" + name),
                      folder + "\\" + name)
    wine.install("fails.exe", CRASHES + "\\zarvo-check.exe")
    wine.host_path(EMPTY_CHECKER + "\\zarvo-check.exe").write_bytes(b"")
    return FOLDER


# The line typed, and the path stored.
GOOD_PATHS = [
    pytest.param('"%s" %s' % (SET_EDITOR, RECORDER), RECORDER,
                 id="a plain path"),
    pytest.param('"%s" "%s"' % (SET_EDITOR, RECORDER), RECORDER,
                 id="a quoted path"),
    pytest.param('"%s" "%s"' % (SET_EDITOR, EDITOR), EDITOR,
                 id="a path with blanks"),
    pytest.param('cd /d "C:\\Tools\\My Editor" && "%s" rec.exe' % SET_EDITOR,
                 EDITOR, id="a relative path"),
    pytest.param('cd /d C:\\Tools && "%s" "My Editor\\..\\My Editor\\rec.exe"'
                 % SET_EDITOR, EDITOR, id="a relative path with dots"),
    pytest.param('"%s" "C:\\A&B (x)!^\\rec.exe"' % SET_EDITOR,
                 "C:\\A&B (x)!^\\rec.exe", id="& ! ^ and parentheses"),
    pytest.param('"%s" "%s\\RECORDER.EXE"' % (SET_EDITOR, HELPERS.lower()),
                 HELPERS.lower() + "\\RECORDER.EXE",
                 id="a name in capitals"),
    # Stored as given: the launcher starts a program from such a path too.
    pytest.param('"%s" "\\\\?\\%s"' % (SET_EDITOR, EDITOR), "\\\\?\\" + EDITOR,
                 id="a \\\\?\\ path"),
    # Switches behind the path, which then goes in double quotes; reg.exe
    # takes them as they are, cmd's characters too.
    pytest.param('"%s" "%s" "-n --no-restore"' % (SET_EDITOR, EDITOR),
                 '"%s" -n --no-restore' % EDITOR, id="switches"),
    pytest.param('"%s" "C:\\A&B (x)!^\\rec.exe" "/x:a&b (c)!^"' % SET_EDITOR,
                 '"C:\\A&B (x)!^\\rec.exe" /x:a&b (c)!^',
                 id="switches with & ! ^ and parentheses"),
]


@pytest.mark.parametrize("line, stored", GOOD_PATHS)
def test_stores_the_full_path_of_a_program(wine, unpacked, line, stored):
    wine.configure(OLD_VALUE)
    returncode, output, errors = run_in_cmd(wine, line)
    assert returncode == 0, output + errors
    assert output == ["Stored in HKCU\\Software\\Zarvo, ZarvoPath: " + stored]
    assert errors == []
    assert wine.stored() == stored


# The line typed, and the reason given for refusing it.
REFUSED = [
    pytest.param('"%s" "C:\\Tools\\My Editor"' % SET_EDITOR,
                 "C:\\Tools\\My Editor: that is a folder, not a program",
                 id="a folder"),
    pytest.param('"%s" "C:\\Tools\\My Editor\\none.exe"' % SET_EDITOR,
                 "C:\\Tools\\My Editor\\none.exe: there is no such file",
                 id="a missing file"),
    pytest.param('"%s" "%%ZARVO_UNSET%%\\rec.exe"' % SET_EDITOR,
                 "no such file", id="an unexpanded variable"),
    pytest.param('"%s" "C:\\Tools\\My Editor\\notes.txt"' % SET_EDITOR,
                 "C:\\Tools\\My Editor\\notes.txt: that is no program: its "
                 "name doesn't end in .exe", id="not an .exe"),
    pytest.param('"%s" C:\\Tools\\My Editor\\rec.exe' % SET_EDITOR,
                 "give one path, in double quotes if it has blanks, and any "
                 "switches behind it in one pair of double quotes",
                 id="blanks without quotes"),
    pytest.param('"%s" "%s"' % (SET_EDITOR, NO_PROGRAM),
                 NO_PROGRAM + ": that is no program that Windows can start",
                 id="an .exe that is no program"),
    pytest.param('"%s" "%s"' % (SET_EDITOR, ALMOST),
                 ALMOST + ": that is no program that Windows can start",
                 id="an .exe that begins M and is no program"),
    pytest.param('"%s" "%s\\zarvo-setup.exe"' % (SET_EDITOR, FOLDER),
                 "zarvo-setup.exe: that is a program of Zarvo Launcher's own, "
                 "not an editor", id="the release's set-up window"),
    pytest.param('"%s" "%s\\zarvo-check.exe"' % (SET_EDITOR, FOLDER),
                 "zarvo-check.exe: that is a program of Zarvo Launcher's own, "
                 "not an editor", id="the release's checker"),
    pytest.param('"%s" "%s" "-d C:\\dir\\"' % (SET_EDITOR, EDITOR),
                 EDITOR + ": switches can't",
                 id="switches that end in a backslash"),
    # What it can't check, it doesn't store.
    pytest.param('"%s" "%s"' % (ALONE, EDITOR),
                 EDITOR + ": it can't be checked: zarvo-check.exe and "
                 "notepad.exe must be beside set-editor.cmd",
                 id="without its checker"),
    pytest.param('"%s\\set-editor.cmd" "%s"' % (BROKEN, EDITOR),
                 EDITOR + ": what the launcher would start from it can't be "
                 "told", id="beside a broken launcher"),
    pytest.param(CTRL_C + '"%s\\set-editor.cmd" "%s"' % (CRASHES, EDITOR),
                 EDITOR + ": it can't be checked: zarvo-check.exe ended with "
                 "exit code -1073741510", id="beside a checker that crashes"),
    # It crashes as it judges the path, whatever else it answers.
    pytest.param('set "ZARVO_EXIT_CODE=0" && set '
                 '"ZARVO_EXIT_CODE_JUDGE=C000013A" && '
                 '"%s\\set-editor.cmd" "%s"' % (CRASHES, EDITOR),
                 EDITOR + ": it can't be checked: zarvo-check.exe ended with "
                 "exit code -1073741510",
                 id="beside a checker that crashes as it judges the path"),
    # What cmd's errorlevel is for a program that won't start differs.
    pytest.param('"%s\\set-editor.cmd" "%s"' % (EMPTY_CHECKER, EDITOR),
                 EDITOR + ": it can't be checked: zarvo-check.exe ended with "
                 "exit code ", id="beside an empty checker"),
]


ASKER = HELPERS + "\\seam_asker.exe"


@pytest.mark.parametrize("path, kind", [
    (EDITOR, "editor"),
    # cmd runs a batch file, whatever its first bytes.
    ("C:\\Tools\\My Editor\\edit.cmd", "editor"),
    (NO_PROGRAM, "no program file"),
    (ALMOST, "no program file"),
    ("C:\\Tools\\My Editor\\M.exe", "no program file"),
    ("C:\\Tools\\My Editor\\none.exe", "no program"),
    (FOLDER + "\\notepad.exe", "launcher"),
    (FOLDER + "\\zarvo-setup.exe", "release"),
    ("C:\\Tools\\My Editor\\held.exe", "unknown"),
])
def test_tells_what_the_launcher_would_start_as_windows_answers(
        wine, unpacked, path, kind):
    """Each kind of program that the release's rule tells apart from what
    Windows says of a file, asked of Wine: a batch file, a file of one
    byte, and one that no other program may read, among them."""
    wine.install("seam_asker.exe", ASKER, wine.build)
    wine.host_path("C:\\Tools\\My Editor\\edit.cmd").write_text("@echo off")
    wine.host_path("C:\\Tools\\My Editor\\M.exe").write_bytes(b"M")
    wine.install("recorder.exe", "C:\\Tools\\My Editor\\held.exe")
    let_go = hold(wine, "C:\\Tools\\My Editor\\held.exe")
    try:
        returncode, output = wine.run(ASKER, "program", path,
                                      FOLDER + "\\notepad.exe")
    finally:
        let_go()
    assert (returncode, output) == (0, kind + "\n")


def expect_refused(wine, line, reason):
    """Runs |line|, and checks that it says |reason| in one line of error
    output, ends with 1, and leaves the old value."""
    wine.configure(OLD_VALUE)
    returncode, output, errors = run_in_cmd(wine, line)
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
OLDER = "C:\\Copies\\older\\notepad.exe"

# Where a launcher lies, and the path given for it. zarvo-check.exe finds the
# program that the launcher would start from the path, as the launcher does,
# and tells a launcher by its version block.
LAUNCHER_COPIES = [
    pytest.param(FOLDER + "\\notepad.exe", FOLDER + "\\notepad.exe",
                 id="beside the script"),
    pytest.param("C:\\Copies\\zarvo launcher.exe",
                 "C:\\Copies\\zarvo launcher.exe", id="a copy elsewhere"),
    pytest.param("C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe",
                 id="a Windows place"),
    pytest.param("C:\\Copies\\zarvo launcher.exe",
                 "\\\\?\\C:\\Copies\\zarvo launcher.exe", id="a \\\\?\\ path"),
    pytest.param(OLDER, OLDER, id="a launcher of another version"),
]


@pytest.mark.parametrize("copy, given", LAUNCHER_COPIES)
def test_refuses_a_launcher_wherever_it_lies(wine, unpacked, places,
                                             copy, given):
    launcher = wine.host_path(FOLDER + "\\notepad.exe").read_bytes()
    if copy == OLDER:
        wine.host_path(OLDER).parent.mkdir(parents=True, exist_ok=True)
        wine.host_path(OLDER).write_bytes(older_launcher(launcher))
    elif copy != FOLDER + "\\notepad.exe":
        wine.copy(wine.host_path(FOLDER + "\\notepad.exe"), copy)
    expect_refused(wine, '"%s" "%s"' % (SET_EDITOR, given),
                   given + ": " + THIS_LAUNCHER)


@pytest.mark.parametrize("length", [259, 260, 280])
def test_refuses_a_path_longer_than_259_characters(wine, unpacked, length):
    path = "C:\\Long\\" + "d" * (length - len("C:\\Long\\\\rec.exe")) + \
        "\\rec.exe"
    assert len(path) == length
    if length == 259:
        wine.install("recorder.exe", path)
        wine.configure(OLD_VALUE)
        assert run_in_cmd(wine, '"%s" "%s"' % (SET_EDITOR, path)) == (
            0, ["Stored in HKCU\\Software\\Zarvo, ZarvoPath: " + path], [])
        return
    wine.configure(OLD_VALUE)
    returncode, output, errors = run_in_cmd(wine,
                                            '"%s" "%s"' % (SET_EDITOR, path))
    assert (returncode, output) == (1, [])
    # Its own line last; Wine's cmd says "File name is too long." first.
    assert errors[-1] == "set-editor: %s: that path is longer than 259 " \
        "characters, the most that Windows starts a program from; " \
        "ZarvoPath is unchanged." % path, errors
    assert wine.stored() == OLD_VALUE


def test_stores_a_program_of_the_launchers_size(wine, unpacked):
    # Not the launcher's bytes, though of its size: Windows' fc would have
    # compared them; zarvo-check.exe reads the version block.
    size = len(wine.host_path(FOLDER + "\\notepad.exe").read_bytes())
    recorder = wine.host_path(RECORDER).read_bytes()
    look_alike = "C:\\Copies\\look-alike.exe"
    wine.host_path(look_alike).parent.mkdir(parents=True, exist_ok=True)
    wine.host_path(look_alike).write_bytes(
        recorder[:size].ljust(size, b"\0"))
    wine.configure(OLD_VALUE)
    returncode, output, errors = run_in_cmd(wine, '"%s" "%s"' % (SET_EDITOR,
                                                                look_alike))
    assert (returncode, output, errors) == (
        0, ["Stored in HKCU\\Software\\Zarvo, ZarvoPath: " + look_alike], [])


def test_refuses_when_the_value_cannot_be_written(wine, unpacked):
    # cmd looks for reg in the current folder first: this one fails.
    folder = "C:\\Broken reg"
    wine.install("fails.exe", folder + "\\reg.exe")
    expect_refused(wine,
                   'cd /d "%s" && "%s" "%s"' % (folder, SET_EDITOR, EDITOR),
                   EDITOR + ": the value could not be written")


def test_a_program_dropped_onto_it_in_explorer(wine, unpacked):
    # Explorer's command line for a drop. The window is then kept open until
    # a key is pressed, here the end of the input, so that it can be read.
    wine.configure(OLD_VALUE)
    line = '%s /c ""%s" "%s""' % (CMD, SET_EDITOR, EDITOR)
    starter = start_as_explorer(wine, line)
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
    returncode, output, errors = run_in_cmd(wine, '"%s" "%s"' % (SET_EDITOR,
                                                                  EDITOR))
    assert returncode == 0, output + errors
    assert wine.launch("notepad.exe C:\\a.txt") == 0
    assert wine.started_program() == (
        SW_SHOWNORMAL, EDITOR, '"%s" "C:\\a.txt"' % EDITOR)


def put(wine, what, place):
    """Puts |what|, "launcher", "older" (a launcher of another version),
    "other" or None, in |place|."""
    launcher = wine.host_path(FOLDER + "\\notepad.exe").read_bytes()
    if what == "folder":
        fill(wine, {place: None})
        wine.host_path(PLACES[place]).mkdir()
        return
    fill(wine, {place: {
        None: None,
        "launcher": launcher,
        "older": older_launcher(launcher),
        "other": wine.host_path(RECORDER).read_bytes(),
    }[what]})


SAYS = {"launcher": "this launcher", "older": "a launcher of another version",
        "other": "another program", "folder": "a folder", None: "nothing"}
LEADS_BACK = ["It leads back to this launcher, which shows its message "
              "instead of", "starting itself: set the editor again."]
IN_PLACE = {"notepad": "launcher", "System32": "launcher",
            "SysWOW64": "launcher"}
EMPTY = {"notepad": None, "System32": None, "SysWOW64": None}

# ZarvoPath (or reg add's arguments that store it), what it says of it, and
# what each place holds. What it says is what the launcher does with the
# value.
SHOWN = [
    pytest.param(EDITOR, ["ZarvoPath: " + EDITOR,
                          "It names an existing program."],
                 IN_PLACE, id="the launcher in place"),
    pytest.param(EDITOR, ["ZarvoPath: " + EDITOR,
                          "It names an existing program."],
                 {"notepad": "other", "System32": None, "SysWOW64": "older"},
                 id="the launcher not in place"),
    pytest.param('"%s"' % EDITOR, ['ZarvoPath: "%s"' % EDITOR,
                                   "It names an existing program."],
                 EMPTY, id="quoted by the user"),
    pytest.param(None, ["ZarvoPath is not set: the launcher shows its "
                        "message instead of",
                        "starting an editor. Set it with: set-editor.cmd "
                        '"C:\\path\\to\\editor.exe"'],
                 {"notepad": "launcher", "System32": "other",
                  "SysWOW64": None}, id="no value"),
    pytest.param("C:\\Gone\\ed.exe",
                 ["ZarvoPath: C:\\Gone\\ed.exe",
                  "It names no program that Windows can start: the launcher "
                  "shows its", "message."],
                 {"notepad": None, "System32": "launcher",
                  "SysWOW64": "other"}, id="a missing editor"),
    pytest.param("C:\\" + "x" * 4093,
                 ["ZarvoPath: C:\\" + "x" * 4093,
                  "The launcher can't read it, and shows its message."],
                 {"notepad": "folder", "System32": None, "SysWOW64": None},
                 id="4 KiB, and a folder in a place"),
    pytest.param("C:\\Tools\\My Editor\\notes.txt",
                 ["ZarvoPath: C:\\Tools\\My Editor\\notes.txt",
                  "It names a file that is no program: the launcher shows its "
                  "message."], EMPTY, id="a file that is no program"),
    # As written, its variable unexpanded, as the launcher takes it.
    pytest.param(("/t", "REG_EXPAND_SZ", "/d", "%SystemRoot%\\none.exe"),
                 ["ZarvoPath: %SystemRoot%\\none.exe",
                  "It is a REG_EXPAND_SZ value, which the launcher takes as "
                  "written: set it again.",
                  "It names no program that Windows can start: the launcher "
                  "shows its", "message."], EMPTY, id="a REG_EXPAND_SZ"),
    pytest.param(FOLDER + "\\notepad.exe",
                 ["ZarvoPath: " + FOLDER + "\\notepad.exe"] + LEADS_BACK,
                 EMPTY, id="the launcher itself"),
    # The launcher's name with a blank behind it: the start runs the
    # launcher, whose folder it searches first.
    pytest.param("notepad ", ["ZarvoPath: notepad "] + LEADS_BACK, EMPTY,
                 id="its name with a blank behind"),
    # The real System32's launcher, which a 32-bit launcher sees as another
    # file: the line of launchers ends with the message. A 64-bit program,
    # as the release's runs where 32-bit ones can't, has no Sysnative.
    pytest.param("C:\\Windows\\Sysnative\\notepad.exe",
                 ["ZarvoPath: C:\\Windows\\Sysnative\\notepad.exe"] +
                 LEADS_BACK, IN_PLACE, id="System32 through Sysnative",
                 marks=needs_32_bit),
]


@pytest.mark.parametrize("cmd", [
    CMD, pytest.param(CMD32, id="32-bit cmd", marks=needs_32_bit)])
@pytest.mark.parametrize("value, about_value, held", SHOWN)
def test_without_an_argument_shows_the_value_and_the_places(
        wine, unpacked, places, cmd, value, about_value, held):
    if isinstance(value, tuple):
        wine.store(*value)
    else:
        wine.configure(value)
    for place, what in held.items():
        put(wine, what, place)
    with wine.text_files_open_with(None):
        returncode, output, errors = run_in_cmd(wine, '"%s"' % SET_EDITOR, cmd)
    assert returncode == 0, output + errors
    assert errors == []
    # Wine is 64-bit Windows: SysWOW64 is one of the places.
    assert output == about_value + [
        "",
        "Where Windows looks for notepad.exe:",
    ] + ["  %s: %s" % (PLACES[place], SAYS[what])
         for place, what in held.items()] + [
        "A .txt file opens with: nothing yet: Windows asks which app to use"]


def test_without_the_launcher_beside_it_says_it_cannot_tell(
        wine, unpacked, places):
    alone = "C:\\Alone\\set-editor.cmd"
    wine.copy(wine.host_path(SET_EDITOR), alone)
    wine.configure(EDITOR)
    put(wine, "launcher", "notepad")
    put(wine, None, "System32")
    put(wine, "other", "SysWOW64")
    returncode, output, errors = run_in_cmd(wine, '"%s"' % alone)
    assert (returncode, errors) == (0, [])
    cannot_tell = "a file; zarvo-check.exe and notepad.exe are not both " \
        "beside set-editor.cmd to tell which"
    assert output == [
        "ZarvoPath: " + EDITOR,
        "What the launcher starts from it can't be told: zarvo-check.exe and",
        "notepad.exe are not both beside set-editor.cmd.",
        "",
        "Where Windows looks for notepad.exe:",
        "  C:\\windows\\notepad.exe: " + cannot_tell,
        "  C:\\windows\\System32\\notepad.exe: nothing",
        "  C:\\windows\\SysWOW64\\notepad.exe: " + cannot_tell,
    ]


def test_beside_a_checker_that_crashes_it_tells_nothing(wine, unpacked,
                                                       places):
    wine.configure(EDITOR)
    returncode, output, errors = run_in_cmd(
        wine, CTRL_C + '"%s\\set-editor.cmd"' % CRASHES)
    assert (returncode, errors) == (0, [])
    assert output == [
        "ZarvoPath: " + EDITOR,
        "What the launcher starts from it can't be told: zarvo-check.exe ended",
        "with exit code -1073741510.",
        "",
        "What Notepad's places hold can't be told: zarvo-check.exe ended with",
        "exit code -1073741510."]


def test_says_when_what_the_launcher_starts_cannot_be_told(wine, unpacked,
                                                          places):
    # The editor is held open by a program that shares it with none.
    wine.configure(EDITOR)
    put(wine, None, "notepad")
    let_go = hold(wine, EDITOR)
    try:
        with wine.text_files_open_with(None):
            returncode, output, errors = run_in_cmd(wine, '"%s"' % SET_EDITOR)
    finally:
        let_go()
    assert (returncode, errors) == (0, [])
    assert output[:2] == [
        "ZarvoPath: " + EDITOR,
        "What the launcher starts from it can't be told."]


@pytest.mark.parametrize("length, first", [
    (32767, "ZarvoPath: C:\\" + "x" * 32764),
    (32768, "ZarvoPath holds more than 32,767 characters, more than any "
            "path.")])
def test_the_status_view_reads_the_longest_text_whole(wine, unpacked, places,
                                                     length, first):
    """32,767 characters, the most a command line holds, are read whole;
    one more is too many. Longer than reg.exe's command line takes, the
    value is imported from a file, as regedit writes one."""
    text = "Windows Registry Editor Version 5.00\r\n\r\n" \
        "[HKEY_CURRENT_USER\\Software\\Zarvo]\r\n" \
        '"ZarvoPath"="C:\\\\%s"\r\n' % ("x" * (length - 3))
    path = HELPERS + "\\import-%d.reg" % next(wine.output_numbers)
    wine.host_path(path).write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    wine.reg("import", path, check=True)
    returncode, output, errors = run_in_cmd(wine, '"%s"' % SET_EDITOR)
    assert (returncode, errors) == (0, [])
    assert output[0] == first


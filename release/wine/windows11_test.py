"""What takes the starts of Notepad's places on Windows 11, under Wine: the
Notepad app's keys written in the prefix as Windows 11 writes them, in the
registry's 64-bit view, its execution alias made and removed, another
tool's Debugger, and the program that opens a .txt file.

Wine itself starts the file in a place whatever the keys say. These tests
hold to Wine what only Windows' calls can show: what the release's look
reads through them (seam_asker.exe, with the release's own code, of each
build), that the scripts end as they should and write nothing, and that a
command they print does, run as printed, exactly what it says. The words
are the native tests' (roads_test.cc)."""

import pytest

from release.wine.unpacked import CMD, INSTALL, SET_EDITOR, hold, \
    run_in_cmd
from release.wine.windows11 import FILTERS, KEY, OTHER_TOOL, TEXT_CLASS, \
    add, alias, write_as_windows_11
from testing.launcher_facts import HELPERS
from testing.places import PLACES, fill
from testing.prefix import BUILDS, RECORDER, needs_32_bit

NOTEPAD_CLASS = "HKCR\\Applications\\notepad.exe"
# Where a packaged app's program lies: only Windows starts it, as the app.
PACKAGED = "C:\\Program Files\\WindowsApps\\Microsoft.WindowsNotepad_11.0_" \
    "x64__8wekyb3d8bbwe\\Notepad\\Notepad.exe"
ASKER = HELPERS + "\\%s\\seam_asker.exe"
# The most of a Debugger's command that is shown.
SHOWN = 511


@pytest.fixture(scope="module")
def askers(wine):
    """seam_asker.exe of each build beside the helpers."""
    for build in ("i686", "x86_64"):
        wine.copy(BUILDS / build / "seam_asker.exe", ASKER % build)


@pytest.fixture
def launcher_everywhere(wine, launcher_bytes, askers, places):
    """The launcher in every place, the editor set, no start options and no
    .txt association of the prefix's own; all as it was afterwards, the
    keys, the alias and the classes a test made removed."""
    fill(wine, {place: launcher_bytes for place in PLACES})
    wine.configure(RECORDER)
    windows_apps = alias(wine).parent
    had_windows_apps = windows_apps.is_dir()
    with wine.text_files_open_with(None):
        yield
    wine.reg("delete", KEY, "/f", "/reg:64")
    for view in wine.class_views():
        wine.reg("delete", TEXT_CLASS, "/f", *view)
        wine.reg("delete", NOTEPAD_CLASS, "/v", "NoOpenWith", "/f", *view)
    if alias(wine).is_dir():
        alias(wine).rmdir()
    alias(wine).unlink(missing_ok=True)
    if had_windows_apps:
        windows_apps.mkdir(parents=True, exist_ok=True)
    elif windows_apps.is_dir():
        windows_apps.rmdir()
    wine.host_path(PACKAGED).unlink(missing_ok=True)


def app_alias_on(wine):
    write_as_windows_11(wine)
    alias(wine).parent.mkdir(parents=True, exist_ok=True)
    alias(wine).write_bytes(b"")


def app_alias_off(wine):
    write_as_windows_11(wine)
    alias(wine).unlink(missing_ok=True)


def a_folder_at_the_alias(wine):
    write_as_windows_11(wine)
    alias(wine).unlink(missing_ok=True)
    alias(wine).mkdir(parents=True)


def no_windows_apps_folder(wine):
    write_as_windows_11(wine)
    alias(wine).unlink(missing_ok=True)
    if alias(wine).parent.is_dir():
        alias(wine).parent.rmdir()


def debugger_for_every_start(wine):
    add(wine, KEY, "Debugger", "/d", OTHER_TOOL)


def long_debugger(length):
    return "C:\\Tools\\" + "d" * (length - len("C:\\Tools\\.exe")) + ".exe"


def a_debugger_of_600_characters(wine):
    add(wine, KEY, "Debugger", "/d", long_debugger(600))


def a_debugger_of_40000_characters(wine):
    """Longer than any command line, and than reg's own: imported from a
    file, as regedit writes one."""
    text = "Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n" \
        '"Debugger"="%s"\r\n' % (KEY.replace("HKLM", "HKEY_LOCAL_MACHINE"),
                                  long_debugger(40000).replace("\\", "\\\\"))
    path = HELPERS + "\\import-%d.reg" % next(wine.output_numbers)
    wine.host_path(path).write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    wine.reg("import", path, "/reg:64", check=True)


def app_alias_on_redirected_by_a_qword(wine):
    """A 64-bit number whose low 32 bits are 0: on, as Windows reads it."""
    app_alias_on(wine)
    for subkey in FILTERS:
        add(wine, KEY + "\\" + subkey, "AppExecutionAliasRedirect", "/t",
            "REG_QWORD", "/d", "0x100000000")


def a_long_filter_of_another_tool_first(wine):
    # Read whole, the long path names no place; the next subkey decides.
    add(wine, KEY, "UseFilter", "/t", "REG_DWORD", "/d", "1")
    add(wine, KEY + "\\0", "FilterFullPath", "/d",
        "C:\\" + "x" * 608 + "\\n.exe")
    add(wine, KEY + "\\0", "Debugger", "/d", "C:\\WRONG.exe")
    add(wine, KEY + "\\1", "FilterFullPath", "/d",
        "C:\\Windows\\System32\\notepad.exe")
    add(wine, KEY + "\\1", "Debugger", "/d", "C:\\right.exe")


def text_files_open_with(wine, command):
    for view in wine.class_views():
        wine.reg("add", TEXT_CLASS + "\\shell\\open\\command", "/ve", "/d",
                 command, "/f", *view, check=True)
    wine.set_text_file_class("zarvotest.txt")


def text_files_open_with_another_program(wine):
    text_files_open_with(wine, '"%s" "%%1"' % RECORDER)


def text_files_open_with_a_missing_program(wine):
    text_files_open_with(wine, '"C:\\Gone\\ed.exe" "%1"')


def text_files_open_with_a_folder(wine):
    wine.host_path("C:\\Tools\\A folder").mkdir(parents=True, exist_ok=True)
    text_files_open_with(wine, '"C:\\Tools\\A folder" "%1"')


def text_files_open_with_a_packaged_app(wine):
    wine.install("recorder.exe", PACKAGED)
    text_files_open_with(wine, '"%s" "%%1"' % PACKAGED)


def notepad_marked_no_open_with(wine):
    for view in wine.class_views():
        wine.reg("add", NOTEPAD_CLASS, "/v", "NoOpenWith", "/d", "", "/f",
                 *view, check=True)


def roads(kind, subkeys=None, length=0, shown=""):
    """What seam_asker.exe says of every place: one road for all, decided
    by the subkey that |subkeys| names for each place, or by the key."""
    subkeys = subkeys or {}
    return ["%s|%s|%s|%d|%s" % (PLACES[place], kind, subkeys.get(place, ""),
                                length, shown) for place in PLACES]


# Where Windows 11's subkeys decide.
BY_FILTER = {"notepad": "1", "System32": "0", "SysWOW64": "2"}


NO_OPENER = ["opener|none|", "notepad|offered"]

# (case, what it writes, what the look finds through Windows' calls)
LOOKS = [
    ("no start options", lambda wine: None, roads("file") + NO_OPENER),
    ("Windows 11's keys, the alias on", app_alias_on,
     roads("app", BY_FILTER) + NO_OPENER),
    ("Windows 11's keys, the alias off", app_alias_off,
     roads("file", BY_FILTER) + NO_OPENER),
    ("a folder where the alias would be", a_folder_at_the_alias,
     roads("file", BY_FILTER) + NO_OPENER),
    ("no WindowsApps folder", no_windows_apps_folder,
     roads("file", BY_FILTER) + NO_OPENER),
    ("a Debugger for every start", debugger_for_every_start,
     roads("debugger", None, len(OTHER_TOOL), OTHER_TOOL) + NO_OPENER),
    ("a Debugger of 600 characters", a_debugger_of_600_characters,
     roads("debugger", None, 600, long_debugger(600)[:SHOWN]) + NO_OPENER),
    ("a Debugger too long to read whole", a_debugger_of_40000_characters,
     roads("unknown") + NO_OPENER),
    ("Windows 11's keys, redirected by a REG_QWORD",
     app_alias_on_redirected_by_a_qword,
     roads("app", BY_FILTER) + NO_OPENER),
    ("a long filter of another tool first",
     a_long_filter_of_another_tool_first,
     ["%s|file||0|" % PLACES["notepad"],
      "%s|debugger|1|12|C:\\right.exe" % PLACES["System32"],
      "%s|file||0|" % PLACES["SysWOW64"]] + NO_OPENER),
    (".txt opens with another program", text_files_open_with_another_program,
     roads("file") + ["opener|program|" + RECORDER, "notepad|offered"]),
    (".txt opens with a program that is not there",
     text_files_open_with_a_missing_program,
     roads("file") + ["opener|missing|C:\\Gone\\ed.exe", "notepad|offered"]),
    (".txt opens with a folder", text_files_open_with_a_folder,
     roads("file") + ["opener|missing|C:\\Tools\\A folder",
                      "notepad|offered"]),
    ("Notepad marked NoOpenWith", notepad_marked_no_open_with,
     roads("file") + ["opener|none|", "notepad|not offered"]),
]

ASKERS = ["x86_64", pytest.param("i686", marks=needs_32_bit)]


def ask(wine, build, *question):
    returncode, output = wine.run(ASKER % build, *question)
    assert returncode == 0, output
    return output.splitlines()


def exported(wine):
    """The start options' key and the classes a test writes, as reg export
    writes them, but for .txt's ShellNew key, Explorer's "New > Text
    Document", which install adds where Windows' Notepad took it away."""
    files = []
    for key, view in ((KEY, ["/reg:64"]), ("HKCR\\.txt", []),
                      (TEXT_CLASS, []), (NOTEPAD_CLASS, [])):
        target = HELPERS + "\\export-%d.reg" % next(wine.output_numbers)
        returncode, _ = wine.run("reg", "export", key, target, "/y", *view)
        if returncode != 0:
            files.append(None)
            continue
        text = wine.host_path(target).read_bytes().decode("utf-16")
        sections = [section for section in text.split("\r\n\r\n")
                    if not section.startswith(
                        "[HKEY_CLASSES_ROOT\\.txt\\ShellNew]")]
        # A .txt key that holds nothing but that, install made with it.
        if sections[1:] in (["[HKEY_CLASSES_ROOT\\.txt]", ""],
                            ["[HKEY_CLASSES_ROOT\\.txt]"]):
            files.append(None)
            continue
        files.append("\r\n\r\n".join(sections))
    return files


@pytest.mark.parametrize("build", ASKERS)
@pytest.mark.parametrize("write, found", [case[1:] for case in LOOKS],
                         ids=[case[0] for case in LOOKS])
def test_the_look_reads_what_windows_keeps(wine, launcher_everywhere, build,
                                           write, found):
    write(wine)
    assert ask(wine, build, "roads") == found


@pytest.mark.parametrize("build", ASKERS)
def test_a_packaged_apps_program_is_told_as_the_app(wine, launcher_everywhere,
                                                    build):
    text_files_open_with_a_packaged_app(wine)
    opener = ask(wine, build, "roads")[-2].split("|")
    # By the name Windows shows for it, whatever that is: not as a program.
    assert opener[:2] == ["opener", "app"] and opener[2], opener


def status_and_install(wine):
    """Runs the status view and install.cmd; checks that both end with 0,
    say nothing on the error output and write nothing; gives the status
    view's lines about the places and install's lines."""
    before = exported(wine)
    returncode, status, errors = run_in_cmd(wine, '"%s"' % SET_EDITOR, CMD)
    assert (returncode, errors) == (0, []), status
    header = status.index("Where Windows looks for notepad.exe:")
    returncode, install, errors = run_in_cmd(wine, '"%s"' % INSTALL, CMD)
    # The notes are no failure: install.cmd ends as its file step does.
    assert (returncode, errors) == (0, []), install
    assert exported(wine) == before
    return status[header + 1:], install


def test_the_scripts_say_a_road_and_write_nothing(wine, launcher_everywhere):
    _, plain_install = status_and_install(wine)
    app_alias_on(wine)
    status, install = status_and_install(wine)
    for place, line in zip(PLACES, status):
        assert line.startswith("  %s: this launcher; " % PLACES[place]), line
    assert install[:len(plain_install)] == plain_install
    notes = install[len(plain_install):]
    # One note for the one road, naming every place it takes.
    assert len([line for line in notes if PLACES["notepad"] in line]) == 1, \
        notes
    assert all(PLACES[place] in notes[0] for place in PLACES), notes


def test_a_debugger_cut_short_is_shown_alike_in_both(wine,
                                                     launcher_everywhere):
    a_debugger_of_600_characters(wine)
    command = long_debugger(600)
    status, install = status_and_install(wine)

    def shown(line):
        # The first characters, then the mark, to its closing parenthesis.
        start = line.index(command[:SHOWN])
        assert command not in line, line
        return line[start:line.index(")", start + SHOWN) + 1]

    in_status = {shown(line) for line in status[:len(PLACES)]}
    notes = [line for line in install if command[:SHOWN] in line]
    assert len(in_status) == 1 and len(notes) == 1, (status, install)
    assert shown(notes[0]) in in_status
    assert "600" in shown(notes[0])[SHOWN:]


def test_the_subkey_that_names_the_place_decides_in_both(wine,
                                                         launcher_everywhere):
    a_long_filter_of_another_tool_first(wine)
    status, install = status_and_install(wine)
    for lines in (status, install):
        assert any("C:\\right.exe" in line for line in lines), lines
        assert not any("WRONG" in line for line in lines), lines
    assert printed_commands(install) == [
        'reg delete "%s\\1" /v Debugger /reg:64 /f' % KEY]


def printed_commands(lines):
    return [line for line in lines if line.startswith("reg ")]


def query(wine, key):
    """reg query's lines for |key| in the 64-bit view, or None."""
    returncode, output = wine.run("reg", "query", key, "/reg:64")
    return output.splitlines() if returncode == 0 else None


def test_a_printed_command_run_as_printed_removes_that_value_alone(
        wine, launcher_everywhere):
    subkey = KEY + "\\" + "k" * 255
    add(wine, KEY, "UseFilter", "/t", "REG_DWORD", "/d", "1")
    add(wine, subkey, "FilterFullPath", "/d", "C:\\Windows\\notepad.exe")
    add(wine, subkey, "Debugger", "/d", long_debugger(400))
    add(wine, KEY + "\\1", "FilterFullPath", "/d",
        "C:\\Windows\\System32\\notepad.exe")
    add(wine, KEY + "\\1", "Debugger", "/d", "C:\\Tools\\keep.exe")
    status, install = status_and_install(wine)
    # Whole lines: the command and the key, each whole.
    assert any(long_debugger(400) in line and subkey in line
               for line in status), status
    commands = printed_commands(install)
    assert len(commands) == 2, install
    removal = [command for command in commands if subkey in command][0]
    before = {key: query(wine, key) for key in (KEY, subkey, KEY + "\\1")}

    returncode, output, errors = run_in_cmd(wine, removal, CMD)
    assert (returncode, errors) == (0, []), output
    after = {key: query(wine, key) for key in before}
    assert after[KEY] == before[KEY] and \
        after[KEY + "\\1"] == before[KEY + "\\1"]
    assert [line for line in before[subkey] if "Debugger" not in line] == \
        after[subkey]
    assert len(after[subkey]) == len(before[subkey]) - 1


@pytest.mark.parametrize("name", ["%PATH%", 'a"b', "a!b!"])
def test_no_command_is_printed_that_cmd_would_change(
        wine, launcher_everywhere, name):
    add(wine, KEY, "UseFilter", "/t", "REG_DWORD", "/d", "1")
    add(wine, KEY + "\\" + name, "FilterFullPath", "/d",
        "C:\\Windows\\notepad.exe")
    add(wine, KEY + "\\" + name, "Debugger", "/d", "C:\\Tools\\other.exe")
    status, install = status_and_install(wine)
    assert printed_commands(install) == []
    assert any(KEY + "\\" + name in line for line in install), install


def test_a_rename_never_replaces_a_file_that_took_the_name(wine, askers):
    folder = HELPERS + "\\renames"
    wine.host_path(folder).mkdir(exist_ok=True)
    wine.host_path(folder + "\\a").write_text("a")
    wine.host_path(folder + "\\b").write_text("b")
    # ERROR_ALREADY_EXISTS
    assert ask(wine, "x86_64", "rename", folder + "\\a", folder + "\\b") == \
        ["failed 183"]
    assert wine.host_path(folder + "\\b").read_text() == "b"
    assert wine.host_path(folder + "\\a").read_text() == "a"


def test_a_removal_takes_only_the_file_it_was_told(wine, askers):
    folder = HELPERS + "\\removals"
    wine.host_path(folder).mkdir(exist_ok=True)
    path = folder + "\\notepad.zarvo-old"
    wine.host_path(path).write_text("checked")
    checked = ask(wine, "x86_64", "identify", path)[0].split()
    # Another file takes the name: it is left. (The one told is kept under
    # another name, so that the new one is another file on the host too.)
    wine.host_path(path).rename(wine.host_path(folder + "\\told"))
    wine.host_path(path).write_text("another program's")
    assert ask(wine, "x86_64", "remove", path, *checked) == \
        ["another file there"]
    assert wine.host_path(path).read_text() == "another program's"
    # The file it was told, held open by another program, is left, and
    # Windows' error said.
    told = ask(wine, "x86_64", "identify", path)[0].split()
    let_go = hold(wine, path)
    try:
        assert ask(wine, "x86_64", "remove", path, *told) == ["failed 32"]
    finally:
        let_go()
    # The file it was told, read-only, is removed.
    wine.host_path(path).chmod(0o444)
    assert ask(wine, "x86_64", "remove", path, *told) == ["removed"]
    assert not wine.host_path(path).exists()
    # Gone meanwhile: nothing is there to remove, and nothing failed.
    assert ask(wine, "x86_64", "remove", path, *told) == \
        ["another file there"]

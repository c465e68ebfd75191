"""End-to-end tests of the launcher under Wine.

Each test runs for both builds of notepad.exe, made from the same sources:
the i686 one, the deliverable, in a WoW64 prefix where this machine runs
32-bit programs, and the x86-64 one everywhere. It runs against the real
registry, a real process start and a real message box on an Xvfb display;
testing/prefix.py has the prefix and the helpers.
"""

import pytest

from testing import launch_cases
from testing.launcher_facts import LAUNCHER, MESSAGE, MESSAGE_CAPTION, \
    STARTS_BEYOND_THE_TABLE, SW_SHOWNORMAL
from testing.places import places_kept
from testing.prefix import RECORDER, WINE32, WINE64, needs_32_bit
from testing.wait import SLOW_START, wait_until


# What runs in a prefix of 32-bit Windows too, where 32-bit programs run:
# the shared launch cases and the launcher in place.
also_on_32_bit_windows = pytest.mark.also_on_32_bit_windows


def characters(text):
    """|text|'s length as Windows counts it, in UTF-16 code units."""
    return len(text.encode("utf-16-le")) // 2


def long_path(length, letter="d", tail="\\recorder.exe"):
    """A path of exactly |length| characters that ends in |tail|: |letter|
    as often as it fits, in folders of 60 (a Unix file name holds 255
    bytes), ASCII letters for the rest."""
    path = "C:\\zarvo\\long"
    while characters(path + "\\" + letter * 60 + tail) <= length:
        path += "\\" + letter * 60
    room = length - characters(path + tail) - 1  # behind a backslash
    if room < 1:
        path += "d" * (room + 1)
    else:
        count = room // characters(letter)
        path += "\\" + letter * count + "d" * (room - count *
                                                 characters(letter))
    path += tail
    assert characters(path) == length, path
    return path


# The other tails are rows of launch_cases.txt.
@pytest.mark.parametrize("command_line, show_state, tail",
                         [case[1:] for case in STARTS_BEYOND_THE_TABLE],
                         ids=[case[0] for case in STARTS_BEYOND_THE_TABLE])
def test_editor_gets_the_tail_as_one_file_name(wine, command_line, show_state,
                                               tail):
    wine.configure(RECORDER)
    assert wine.launch(command_line, show_state) == 0
    expected = RECORDER if tail is None else RECORDER + " " + tail
    assert wine.record() == (SW_SHOWNORMAL, expected)


# ZarvoPath, the build of the recorder put there, and the head of the command
# the editor is started with.
EDITOR_PATHS = [
    pytest.param("C:\\Program Files\\Zarvo Editor\\recorder.exe", "x86_64",
                 '"C:\\Program Files\\Zarvo Editor\\recorder.exe"',
                 id="under Program Files, with blanks"),
    pytest.param(long_path(259), "x86_64", long_path(259),
                 id="259 characters"),
    pytest.param(long_path(259, "日"), "x86_64", long_path(259, "日"),
                 id="259 CJK characters"),
    pytest.param(long_path(259, "Ж"), "x86_64", long_path(259, "Ж"),
                 id="259 Cyrillic characters"),
    pytest.param(long_path(259, "📝"), "x86_64", long_path(259, "📝"),
                 id="259 characters in emoji, two each"),
    # Quoted, 2 characters more than a path may have.
    pytest.param(long_path(259, "日", "\\my recorder.exe"), "x86_64",
                 '"%s"' % long_path(259, "日", "\\my recorder.exe"),
                 id="259 CJK characters with a blank"),
    pytest.param("C:\\Tools\\notepad.exe", "x86_64",
                 "C:\\Tools\\notepad.exe",
                 id="another program named notepad.exe"),
    pytest.param("C:\\Редактор\\recorder.exe", "x86_64",
                 "C:\\Редактор\\recorder.exe",
                 id="under a folder with non-ASCII letters"),
    pytest.param("C:\\Мой редактор\\recorder.exe", "x86_64",
                 '"C:\\Мой редактор\\recorder.exe"',
                 id="non-ASCII letters and blanks"),
    pytest.param("C:\\zarvo\\32\\recorder.exe", "i686",
                 "C:\\zarvo\\32\\recorder.exe", id="a 32-bit editor",
                 marks=needs_32_bit),
]


@pytest.mark.parametrize("editor_path, editor_build, head", EDITOR_PATHS)
def test_editor_path_is_started(wine, editor_path, editor_build, head):
    wine.install("recorder.exe", editor_path, editor_build)
    wine.configure(editor_path)
    assert wine.launch("notepad.exe my notes.txt") == 0
    assert wine.started_program() == (SW_SHOWNORMAL, editor_path,
                                      head + ' "my notes.txt"')


# The limit of 259 characters is on the program's path, not on what the
# value holds around it.
@pytest.mark.parametrize("value, command", [
    pytest.param('"%s"' % long_path(259), '"%s" "a.txt"' % long_path(259),
                 id="quoted"),
    pytest.param('"%s" -n' % long_path(259), '"%s" -n "a.txt"'
                 % long_path(259), id="quoted, an option behind"),
])
def test_259_character_path_with_more_in_the_value_is_started(wine, value,
                                                              command):
    wine.install("recorder.exe", long_path(259))
    wine.configure(value)
    assert wine.launch("notepad.exe a.txt") == 0
    assert wine.started_program() == (SW_SHOWNORMAL, long_path(259), command)


def test_command_too_long_to_start_whole_shows_the_message_box(wine):
    # The launcher's own command line fits, but with this path the command
    # takes 65,660 bytes: more than a narrow string holds, so WinExec would
    # cut the file name short.
    path = long_path(257)
    wine.install("recorder.exe", path)
    wine.configure(path)
    expect_message_and_nothing_started(wine, "notepad.exe " + "日" * 21800)


def missing_key(wine):
    wine.remove_key()


def missing_value(wine):
    wine.configure(None)


def value_of_260_characters(wine):
    path = long_path(260)
    wine.install("recorder.exe", path)
    wine.configure(path)


def value_of_260_cjk_characters(wine):
    path = long_path(260, "日")
    wine.install("recorder.exe", path)
    wine.configure(path)


# A line of launchers that start each other ends at the fifth.
MOST_LAUNCHERS = 5


def wait_for_the_box(wine, hops):
    """Waits for the launcher's message box; gives its X windows. Fails at
    once when more launchers than the first and |hops| more have started in
    this test: a line of launchers that start each other, which is then
    ended."""
    def boxes_unless_a_chain():
        boxes = wine.boxes()
        if not boxes:
            started = wine.launchers_started()
            if len(started) > 1 + hops:
                wine.end_every_process()
                raise AssertionError("launchers start each other: %r so far"
                                     % [launcher.name for launcher in started])
        return boxes

    boxes = wait_until(boxes_unless_a_chain)
    assert boxes, "no window captioned %s; %s" % (MESSAGE_CAPTION,
                                                  wine.display.state())
    return boxes


def expect_message_box(wine, launcher, hops=0, shown_by=None):
    """Checks that one message box is up, that |launcher|, a running
    process, waits on it unless the box is |hops| launchers further on, and
    that the launcher showing it runs from the file |shown_by| where given;
    checks what it shows, and presses OK."""
    boxes = wait_for_the_box(wine, hops)
    assert len(boxes) == 1, boxes
    if hops == 0:
        assert launcher.poll() is None, \
            "the launcher ended while the box was up: " + \
            launcher.output.read_text(errors="replace")
    if shown_by is not None:
        # The launchers before it end once they have started the next.
        files = []

        def only_the_one_showing_it():
            files[:] = wine.running_launcher_files()
            return files == [shown_by.lower()]
        assert wait_until(only_the_one_showing_it), files

    returncode, box = wine.read_box(SLOW_START)
    assert returncode == 0, box
    lines = box.splitlines()
    assert lines[0] == "caption: " + MESSAGE_CAPTION
    # Just the text and one OK button: no icon, no other button.
    assert sorted(lines[1:]) == ["Button 1 OK", "Static 65535 " + MESSAGE]


def expect_one_message_and_nothing_more(wine, start, hops=0, shown_by=None):
    """Runs |start|, which starts a process that ends with 0 and starts the
    launcher; checks the launcher's message box, shown by the launcher from
    the file |shown_by| where given, and presses OK. Then checks that
    nothing else is shown, nothing the test started runs any more, that no
    editor was started, and that the launcher started |hops| more. Gives
    the process."""
    process = start()
    expect_message_box(wine, process, hops, shown_by)
    assert process.wait(timeout=SLOW_START) == 0
    assert wine.wait_until_all_ended(), "still running: %r" % wine.running()
    assert wine.boxes() == []
    assert wine.nothing_started()
    launchers = wine.launchers_started()
    assert len(launchers) == 1 + hops, launchers
    return process


def expect_message_and_nothing_started(wine, command_line, hops=0,
                                       environment={}, program=LAUNCHER,
                                       shown_by=None):
    """Starts the launcher |program| with |command_line| through the
    starter, with |environment| added to the prefix's, checks its message
    box, shown from the file |shown_by| where given, and presses OK; then
    checks that it ended with 0 and that nothing else happened."""
    starter = expect_one_message_and_nothing_more(
        wine, lambda: wine.start_exactly(program, command_line,
                                         environment=environment),
        hops, shown_by)
    assert starter.output.read_text().strip() == "exit code 0"


@pytest.mark.parametrize("make_missing",
                         [missing_key, missing_value, value_of_260_characters,
                          value_of_260_cjk_characters])
def test_missing_editor_path_shows_the_message_box(wine, make_missing):
    make_missing(wine)
    expect_message_and_nothing_started(wine, "notepad.exe a.txt")


# The rows that hold for a launcher with another view of the file system
# than this prefix's are left out (conftest.py).
@also_on_32_bit_windows
@pytest.mark.parametrize("case", launch_cases.CASES,
                         ids=[case.name for case in launch_cases.CASES])
def test_launch_case(wine, case, places):
    # The shared cases, each with its files on the disk for the while, and
    # the launcher where the case puts it, started by the prefix's helper.
    # The launcher that shows the message is the one the table names.
    wine.configure(case.value)
    with launch_cases.files_on_disk(wine, case):
        if case.started is None or case.back:
            expect_message_and_nothing_started(
                wine, case.command_line, hops=case.launchers - 1,
                environment=case.environment, program=case.launcher,
                shown_by=case.back_at or case.launcher)
        else:
            assert wine.launch(case.command_line,
                               environment=case.environment,
                               program=case.launcher) == 0
            assert wine.record() == (SW_SHOWNORMAL, case.started)


def test_batch_file_that_runs_the_launcher_ends_at_the_fifth(wine):
    # No look at the command sees through a batch file: the count of
    # launchers each hands on ends the line.
    batch = r"C:\zarvo\again.cmd"
    wine.host_path(batch).write_bytes(b'@"%s" %%*\r\n' % LAUNCHER.encode())
    wine.configure(batch)
    expect_message_and_nothing_started(wine, "notepad.exe a.txt",
                                       hops=MOST_LAUNCHERS - 1)


@pytest.fixture
def editor_starts_the_launcher_again(wine):
    """Makes each recorder start the launcher again with a file of its own,
    |times| times in a line, as an editor that opens a file through Notepad
    does. Gives a function that sets |times|."""
    def again(times):
        wine.env["ZARVO_AGAIN"] = str(times)
        wine.env["ZARVO_AGAIN_COMMAND"] = LAUNCHER + " again.txt"
    yield again
    del wine.env["ZARVO_AGAIN"], wine.env["ZARVO_AGAIN_COMMAND"]


def test_editor_may_start_the_launcher_again_four_deep(
        wine, editor_starts_the_launcher_again):
    editor_starts_the_launcher_again(MOST_LAUNCHERS - 2)
    wine.configure(RECORDER)
    assert wine.launch("notepad.exe a.txt") == 0
    # Each editor sees the launchers in its line, counted.
    records = [wine.editor_record(again) for again in range(4)]
    assert records == [
        (SW_SHOWNORMAL, RECORDER, 1, RECORDER + ' "a.txt"'),
        (SW_SHOWNORMAL, RECORDER, 2, RECORDER + ' "again.txt"'),
        (SW_SHOWNORMAL, RECORDER, 3, RECORDER + ' "again.txt"'),
        (SW_SHOWNORMAL, RECORDER, 4, RECORDER + ' "again.txt"'),
    ]
    assert wine.wait_until_all_ended(), "still running: %r" % wine.running()
    assert wine.boxes() == []
    assert len(wine.launchers_started()) == 4


def loaded_dlls(listing):
    """The DLLs in dll_lister.exe's |listing|, and the exit code it saw."""
    lines = listing.split()
    assert lines[-3:-1] == ["exit", "code"], listing
    return {line for line in lines if line.endswith(".dll")}, int(lines[-1])


def test_starting_the_editor_loads_no_dll_an_empty_program_does_not(wine):
    returncode, listing = wine.run(r"C:\zarvo\dll_lister.exe",
                                   r"C:\zarvo\empty.exe")
    assert returncode == 0, listing
    empty_program_dlls, _ = loaded_dlls(listing)

    wine.configure(RECORDER)
    returncode, listing = wine.run(r"C:\zarvo\dll_lister.exe", LAUNCHER,
                                   "a.txt")
    assert returncode == 0, listing
    launcher_dlls, exit_code = loaded_dlls(listing)
    assert exit_code == 0
    assert launcher_dlls <= empty_program_dlls
    assert "user32.dll" not in launcher_dlls
    assert wine.record() == (SW_SHOWNORMAL, RECORDER + ' "a.txt"')


def test_message_box_loads_user32_when_it_is_needed(wine):
    missing_value(wine)
    lister = wine.start(r"C:\zarvo\dll_lister.exe", LAUNCHER, "a.txt")
    expect_message_box(wine, lister)
    assert lister.wait(timeout=SLOW_START) == 0
    launcher_dlls, exit_code = loaded_dlls(
        lister.output.read_text(errors="replace"))
    assert exit_code == 0
    assert "user32.dll" in launcher_dlls


BOX = "the message box"
ELSEWHERE = r"C:\windows\zarvo-recorder.exe"

# (case, ZarvoPath as reg add's arguments store it, what follows: BOX, or the
# command line the editor is started with). The file
# handed to the launcher is itself a program: however the editor is
# configured, it must never run in the editor's place.
BAD_CONFIGURATIONS = [
    ("REG_DWORD", ["/t", "REG_DWORD", "/d", "1"], BOX),
    ("REG_BINARY without a NUL",
     ["/t", "REG_BINARY", "/d", RECORDER.encode("ascii").hex()],
     RECORDER + ' "' + RECORDER + '"'),
    ("REG_EXPAND_SZ is not expanded",
     ["/t", "REG_EXPAND_SZ", "/d", r"%SystemRoot%\zarvo-recorder.exe"],
     BOX),
    # Windows drops blanks at the end of a file's name: this names the
    # recorder, and is quoted whole.
    ("blanks at the end", ["/d", RECORDER + "   "],
     '"' + RECORDER + '   " "' + RECORDER + '"'),
    ("4 KiB", ["/d", "C:\\" + "x" * 4093], BOX),
]


@pytest.mark.parametrize("value, outcome",
                         [case[1:] for case in BAD_CONFIGURATIONS],
                         ids=[case[0] for case in BAD_CONFIGURATIONS])
def test_bad_configuration(wine, value, outcome):
    # Where the unexpanded REG_EXPAND_SZ value would lead once expanded.
    wine.install("recorder.exe", ELSEWHERE)
    wine.store(*value)

    if outcome == BOX:
        expect_message_and_nothing_started(wine, "notepad.exe " + RECORDER)
    else:
        assert wine.launch("notepad.exe " + RECORDER) == 0
        assert wine.record() == (SW_SHOWNORMAL, outcome)


# Where the README tells users to put the launcher: on 64-bit Windows, for
# the 32-bit build also SysWOW64, where 32-bit programs look for System32's
# files.
SYSTEM_EDITOR_FOLDERS = {
    launch_cases.WOW64: ["C:\\windows", "C:\\windows\\system32",
                         "C:\\windows\\syswow64"],
    launch_cases.NO_WOW64: ["C:\\windows", "C:\\windows\\system32"],
}


@pytest.fixture(scope="module")
def launcher_in_place(wine):
    """The launcher in the system editor's places, .txt files opening with
    it; Wine's own notepad.exe back in them afterwards."""
    with places_kept(wine), wine.text_files_open_with("txtfile"):
        for folder in SYSTEM_EDITOR_FOLDERS[wine.view]:
            wine.install_launcher(folder + "\\notepad.exe")
        yield


@pytest.fixture(scope="module")
def document(wine, launcher_in_place):
    """A .txt document's path, with the launcher in place."""
    document = "C:\\zarvo docs\\my notes.txt"
    wine.host_path(document).parent.mkdir(parents=True, exist_ok=True)
    wine.host_path(document).write_text("Hello from the shell.\r\n")
    return document


def callers(wine):
    """The Wine loaders of the programs that reach the launcher in place,
    each with the launcher it reaches by the name notepad.exe: on 64-bit
    Windows a 64-bit program finds the real System32's, and a 32-bit one,
    for the 32-bit build, SysWOW64's; on 32-bit Windows a 32-bit program
    finds System32's."""
    system32 = "C:\\Windows\\System32\\notepad.exe"
    if wine.on_32_bit_windows:
        return [(WINE32, system32)]
    return [(WINE64, system32)] + (
        [(WINE32, "C:\\Windows\\SysWOW64\\notepad.exe")]
        if wine.build == "i686" else [])


@also_on_32_bit_windows
def test_text_file_opened_through_the_shell_reaches_the_editor(wine,
                                                              document):
    wine.configure(RECORDER)
    for loader, _ in callers(wine):
        wine.forget_record()
        assert wine.run("start", document, loader=loader)[0] == 0, loader
        assert wine.record() == (
            SW_SHOWNORMAL, RECORDER + ' "' + document + '"'), loader


@also_on_32_bit_windows
def test_system_editor_started_by_name_starts_the_editor(wine,
                                                         launcher_in_place):
    wine.configure(RECORDER)
    for loader, _ in callers(wine):
        wine.forget_record()
        assert wine.run("notepad", loader=loader)[0] == 0, loader
        assert wine.record() == (SW_SHOWNORMAL, RECORDER), loader


@also_on_32_bit_windows
@pytest.mark.parametrize("value", [r"C:\Windows\System32\notepad.exe",
                                   r"C:\Windows\Sysnative\notepad.exe"])
def test_system_editor_named_in_place_shows_the_message_once(
        wine, launcher_in_place, value):
    # Windows' own Notepad, as a user who wants it back might name it, or the
    # real System32's file, as a 32-bit program names it. With the launcher
    # in place that is a launcher again: one box, after as many launchers as
    # the table's case of the launcher the caller reaches says, and shown by
    # the one it names. The 32-bit launcher looks at its own file with
    # WoW64's redirection off and at the program with it on, so a launcher
    # that reaches another starts it once, and that one knows itself.
    wine.configure(value)
    for loader, first in callers(wine):
        case = launch_cases.in_place(wine.view, first, value)
        wine.begin_test()
        expect_one_message_and_nothing_more(
            wine, lambda: wine.start("notepad", "a.txt", loader=loader),
            hops=case.launchers - 1, shown_by=case.back_at or case.launcher)


@also_on_32_bit_windows
def test_line_through_start_that_runs_notepad_is_counted_whole(
        wine, launcher_in_place):
    # Each launcher starts a batch file that runs Windows' start, which
    # starts Notepad, the launcher in place, in a session of its own: the
    # fifth shows the message, and each is counted.
    batch = r"C:\zarvo\start-notepad.cmd"
    wine.host_path(batch).write_bytes(b'@start "" notepad %*\r\n')
    wine.configure(batch)
    expect_message_and_nothing_started(wine, "notepad.exe a.txt",
                                       hops=MOST_LAUNCHERS - 1)

"""zarvo-check.exe, the release's check of files and of the setting: its
shape, and its answers under Wine, where the scripts' tests don't reach."""

import pytest

from release.wine.unpacked import hold, older_launcher, release_build, \
    release_program, serve
from testing import launch_cases
from testing.launcher_facts import HELPERS
from testing.places import PLACES, fill
from testing.prefix import BUILDS, RECORDER, needs_32_bit
from testing.wait import SLOW_START

CHECK = HELPERS + "\\check\\zarvo-check.exe"
LAUNCHER = HELPERS + "\\check\\notepad.exe"
OLDER = HELPERS + "\\check\\older\\notepad.exe"
LAST_BYTE = HELPERS + "\\check\\last byte\\notepad.exe"
OTHER_BUILD = HELPERS + "\\check\\other build\\notepad.exe"


def with_names(launcher, old, new):
    """The launcher's bytes with the UTF-16 text |old| of its version block
    put as |new|, of the same length."""
    old, new = old.encode("utf-16-le"), new.encode("utf-16-le")
    assert len(old) == len(new) and old in launcher
    return launcher.replace(old, new)


# Programs that share some of the names of the launcher's version block,
# not all: none of them is a launcher.
NAMES_IN_COMMON = {
    # InternalName, FileDescription and ProductName differ.
    "company": ("Zarvo Launcher", "Other Launcher"),
    # ProductName alone differs.
    "company and internal": (" Zarvo Launcher Application",
                             " Other Launcher Application"),
    # InternalName alone differs: the only one of its text, ended by a NUL.
    "company and product": ("Zarvo Launcher\0", "Other Launcher\0"),
}


def names_in_common(kind):
    return HELPERS + "\\check\\common\\%s.exe" % kind.replace(" ", "-")


def test_is_a_small_32_bit_console_program_that_windows_protects():
    pe, dlls = release_program("zarvo-check.exe", "CUI")
    # Windows' own DLLs alone: no C runtime to ship beside it.
    assert dlls == {"kernel32.dll", "advapi32.dll", "version.dll",
                    "shell32.dll", "shlwapi.dll", "ole32.dll"}
    # It carries install.cmd's and uninstall.cmd's steps, the release's
    # home, entry, shortcut, the machine's defaults for every user and the
    # check at sign-in around them, each put back where a step fails, the
    # look at the roads into the places, the judgement of a path and its
    # switches, all they say in the words of the scripts and of the window,
    # what it hands back to the set-up window, and a version block that
    # tells it from an editor: small, but not as small as the launcher.
    assert len(pe.write()) <= 72 * 1024


@pytest.fixture(scope="module")
def check(wine):
    """The release's zarvo-check.exe and notepad.exe side by side. Gives a
    function that runs the checker with its arguments, having first made
    the files of |files| (MADE) that are not there yet, and gives its exit
    code; its make() makes one such file."""
    wine.install("zarvo-check.exe", CHECK, release_build())
    wine.install("notepad.exe", LAUNCHER, release_build())
    launcher = wine.host_path(LAUNCHER).read_bytes()

    def make(path):
        host = wine.host_path(path)
        if not host.exists():
            host.parent.mkdir(parents=True, exist_ok=True)
            host.write_bytes(MADE[path](wine, launcher))

    def run(*args, files=()):
        for path in files:
            make(path)
        returncode, output = wine.run(CHECK, *args)
        assert output == ""
        return returncode
    run.make = make
    return run


BATCH = HELPERS + "\\check\\ed.cmd"
# Begins as a program's file does, "M", but is none: a program begins "MZ".
ALMOST = HELPERS + "\\check\\mx.exe"
WITH_A_BLANK = HELPERS + "\\check\\My Editor\\rec.exe"
PLANTED = HELPERS + "\\check\\My.exe"

# How each file that a row reads is made, from the launcher's bytes: a
# launcher of another version, the launcher but for its last byte, the
# other build's launcher, programs with some of the launcher's names, a
# batch file, and a program with a blank in its path, beside which PLANTED
# is a launcher that the path's first head would find.
MADE = {
    OLDER: lambda wine, launcher: older_launcher(launcher),
    LAST_BYTE: lambda wine, launcher: launcher[:-1] + bytes([launcher[-1] ^
                                                             1]),
    OTHER_BUILD: lambda wine, launcher: (
        BUILDS / ("x86_64" if release_build() == "i686" else "i686") /
        "notepad.exe").read_bytes(),
    BATCH: lambda wine, launcher: b"@echo off\r\n",
    ALMOST: lambda wine, launcher: b"MX\x90\x00 no program",
    PLANTED: lambda wine, launcher: launcher,
    WITH_A_BLANK: lambda wine, launcher: wine.host_path(RECORDER).read_bytes(),
    **{names_in_common(kind): (lambda wine, launcher, old=old, new=new:
                               with_names(launcher, old, new))
       for kind, (old, new) in NAMES_IN_COMMON.items()},
}


# (case, FILE, LAUNCHER, exit code)
FILES = [
    ("nothing there", HELPERS + "\\check\\none.exe", LAUNCHER, 0),
    ("this launcher", LAUNCHER, LAUNCHER, 1),
    ("a launcher of another version", OLDER, LAUNCHER, 2),
    ("another program", RECORDER, LAUNCHER, 3),
    ("a folder", HELPERS, LAUNCHER, 5),
    # Its bytes, all but the last: another launcher of this project.
    ("this launcher but for its last byte", LAST_BYTE, LAUNCHER, 2),
    ("in a folder that does not exist", HELPERS + "\\none\\x.exe", LAUNCHER,
     0),
    ("Wine's own Notepad", "C:\\windows\\notepad.exe", LAUNCHER, 3),
    # Told by the names in its version block, not by its bytes.
    ("the other build", OTHER_BUILD, LAUNCHER, 2),
    ("a reference that is no launcher", LAUNCHER, RECORDER, 4),
] + [("the names in common: " + kind, names_in_common(kind), LAUNCHER, 3)
     for kind in NAMES_IN_COMMON]


@pytest.mark.parametrize("path, launcher, code",
                         [case[1:] for case in FILES],
                         ids=[case[0] for case in FILES])
def test_file_says_what_a_file_is(wine, check, path, launcher, code):
    assert check("file", path, launcher,
                 files=[path] if path in MADE else []) == code


# (case, ZarvoPath or None, exit code): what the launcher would start.
VALUES = [
    ("another program", RECORDER, 0),
    ("a batch file", BATCH, 0),
    # Quoted as the launcher quotes it, it starts the program it names.
    ("a path with a blank, a launcher at its first head", WITH_A_BLANK, 0),
    ("a launcher", LAUNCHER, 1),
    ("no value", None, 2),
    ("a path that names nothing", HELPERS + "\\check\\none.exe", 3),
    ("a file that is no program", "C:\\windows\\win.ini", 4),
    ("a file that begins M and is no program", ALMOST, 4),
]


@pytest.mark.parametrize("value, code", [case[1:] for case in VALUES],
                         ids=[case[0] for case in VALUES])
def test_editor_and_path_say_what_the_launcher_would_start(wine, check, value,
                                                          code):
    wine.configure(value)
    files = [path for path in MADE if path == value] + \
        ([PLANTED] if value == WITH_A_BLANK else [])
    assert check("editor", LAUNCHER, files=files) == code
    if value is not None:
        assert check("path", value, LAUNCHER) == code


# The shared cases of the launcher in C:\zarvo in which it starts a
# program, or finds one that leads back to a launcher, this one or a copy;
# with this program's folder in the place of the launcher's own. The count
# of launchers is the launcher's alone.
# One case of each value and its files: the command line is the launcher's
# alone too.
STARTS_OR_BACK = list({
    (case.value, tuple(case.files)): case for case in reversed(
        launch_cases.CASES)
    if (case.started or case.back) and not case.environment and
    case.view == launch_cases.EITHER}.values())[::-1]


@pytest.mark.parametrize("case", STARTS_OR_BACK,
                         ids=[case.name for case in STARTS_OR_BACK])
def test_path_and_editor_tell_a_launch_case(wine, check, case):
    wine.configure(case.value)
    with launch_cases.files_on_disk(wine, case):
        code = 1 if case.back else 0
        assert check("path", case.value, LAUNCHER) == code
        assert check("editor", LAUNCHER) == code


@pytest.mark.parametrize("sharing", ["write", "none"])
def test_a_program_another_holds_open_cannot_be_told(wine, check, sharing):
    # Being written, or not shared at all, what it is can't be told: never
    # "no program" (4), which would have set-editor.cmd refuse it for good.
    check.make(WITH_A_BLANK)
    let_go = hold(wine, WITH_A_BLANK, *([] if sharing == "none" else
                                        [sharing]))
    try:
        assert check("path", WITH_A_BLANK, LAUNCHER) == 5
    finally:
        let_go()


def test_editor_without_the_key_is_no_value(wine, check):
    wine.remove_key()
    assert check("editor", LAUNCHER) == 2


@needs_32_bit
def test_only_file_sees_system32_as_a_64_bit_program_does(wine, check,
                                                          places):
    # The launcher in the real System32, another program in SysWOW64. The
    # places are told as they are; what the launcher would start, as the
    # 32-bit launcher finds it, with the redirection on.
    wine.install("notepad.exe", "C:\\windows\\system32\\notepad.exe",
                 release_build())
    wine.install("recorder.exe", "C:\\windows\\syswow64\\notepad.exe")
    system32 = "C:\\Windows\\System32\\notepad.exe"
    assert check("file", system32, LAUNCHER) == 1
    assert check("path", system32, LAUNCHER) == 0


@pytest.mark.parametrize("args", [
    (), ("file", LAUNCHER), ("file", "x", LAUNCHER, "y"), ("other", "x", "y"),
    ("editor",), ("editor", LAUNCHER, "y"), ("path", "x", LAUNCHER, "y"),
    ("fits",), ("fits", "x", "y"), ("install",), ("install", LAUNCHER, "y"),
    ("uninstall", "x"), ("describe",), ("judge", LAUNCHER),
    ("judge", LAUNCHER, "x", "y", "z"), ("store", LAUNCHER, "x"),
    ("store", LAUNCHER, "x", "y", "z")])
def test_any_other_use_ends_with_9(wine, check, args):
    assert check(*args) == 9


# The set-up window's pipes: their names begin so.
WINDOWS_PIPE = "\\\\.\\pipe\\zarvo-setup-test-%d"
OUTCOME = "\\x01"


def test_a_run_writes_to_no_pipe_but_the_windows(wine, check):
    name = "\\\\.\\pipe\\zarvo-other-%d" % next(wine.output_numbers)
    served = serve(wine, name)
    assert check("uninstall", name) == 9
    assert served() == ["no client"]


def test_a_run_told_no_check_at_sign_in_it_knows_connects_to_nothing(
        wine, check):
    """The window says signin or nosignin; a run told anything else is
    used wrong, and ends before it connects, so that it changes nothing."""
    name = WINDOWS_PIPE % next(wine.output_numbers)
    served = serve(wine, name)
    assert check("install", LAUNCHER, name, "signin-later") == 9
    assert served() == ["no client"]


def test_a_run_hands_the_window_long_lines_whole_and_each_outcome(
        wine, check):
    """A run told of a launcher whose name is full of tabs, each said as
    <U+0009>: its complaint is a piece of thousands of characters. The run
    opens the pipe for identification alone, so that its owner can't act as
    the run, which may have administrator rights: Wine lets a pipe's owner
    impersonate whatever the client asks, so what the run asks of Windows is
    read from Wine's trace of the call."""
    launcher = HELPERS + "\\" + "\t" * 400 + ".exe"
    name = WINDOWS_PIPE % next(wine.output_numbers)
    served = serve(wine, name)
    run = wine.start(CHECK, "install", launcher, name, errors_apart=True,
                     environment={"WINEDEBUG": "-all,trace+file"})
    assert run.wait(timeout=SLOW_START) == 1
    lines = served()
    opened = [line for line in run.errors.read_text().splitlines()
              if "CreateFileW" in line and name.replace("\\", "\\\\") in line]
    assert len(opened) == 1 and opened[0].endswith(" attributes 0x110000"), \
        opened
    assert lines[0] == "connected" and lines[-1] == "ended", lines
    said = [line[len("line "):] for line in lines[1:-1]]
    # In the window's words: no "install: " in front, and whole.
    complaint = "\\x14" + HELPERS.replace("\\", "\\\\") + "\\\\" + \
        "<U+0009>" * 400 + ".exe is not this project's launcher, or can't " \
        "be read: unpack the release's zip again. Nothing was changed."
    assert said[0] == complaint, said
    assert len([line for line in said if line.startswith(OUTCOME)]) == \
        len(PLACES)


def test_a_run_marks_the_place_that_stopped_it(wine, check, places,
                                              launcher_bytes):
    fill(wine, {place: launcher_bytes for place in PLACES})
    let_go = hold(wine, PLACES["System32"], "read")
    name = WINDOWS_PIPE % next(wine.output_numbers)
    served = serve(wine, name)
    try:
        assert check("uninstall", name) == 1
    finally:
        let_go()
    said = [line[len("line "):] for line in served()
            if line.startswith("line ")]
    # A launcher of any version, as uninstall tells them; System32's place
    # could not be renamed aside: another program holds it open.
    assert [line for line in said if line.startswith(OUTCOME)] == [
        OUTCOME + "0 2 2 0 0", OUTCOME + "1 2 2 1 32", OUTCOME + "2 2 2 0 0"]

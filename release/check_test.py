"""zarvo-check.exe, the release's check of files and of the setting: its
shape, and its answers under Wine, where the scripts' tests don't reach."""

from pathlib import Path

import pefile
import pytest

from testing.release import older_launcher
from testing.wine import BUILDS, RECORDER, needs_32_bit

ROOT = Path(__file__).resolve().parent.parent
CHECK = "C:\\zarvo\\check\\zarvo-check.exe"
LAUNCHER = "C:\\zarvo\\check\\notepad.exe"
OLDER = "C:\\zarvo\\check\\older\\notepad.exe"


def test_is_a_small_32_bit_console_program_that_windows_protects():
    pe = pefile.PE(str(BUILDS / "i686" / "zarvo-check.exe"))
    assert pe.FILE_HEADER.Machine == \
        pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]
    assert pe.OPTIONAL_HEADER.Subsystem == \
        pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for name in ("DYNAMIC_BASE", "NX_COMPAT", "NO_SEH"):
        assert flags & pefile.DLL_CHARACTERISTICS[
            "IMAGE_DLLCHARACTERISTICS_" + name], name
    # Windows' own DLLs alone: no C runtime to ship beside it.
    assert {entry.dll.decode().lower()
            for entry in pe.DIRECTORY_ENTRY_IMPORT} == {
        "kernel32.dll", "advapi32.dll", "version.dll", "shell32.dll"}
    assert len(pe.write()) <= 12 * 1024


@pytest.fixture(scope="module")
def check(wine):
    """The 32-bit zarvo-check.exe and notepad.exe side by side, and a
    launcher of another version."""
    wine.install("zarvo-check.exe", CHECK, "i686")
    wine.install("notepad.exe", LAUNCHER, "i686")
    launcher = wine.host_path(LAUNCHER).read_bytes()
    wine.host_path(OLDER).parent.mkdir(parents=True, exist_ok=True)
    wine.host_path(OLDER).write_bytes(older_launcher(launcher))

    def run(*args):
        returncode, output = wine.run(CHECK, *args)
        assert output == ""
        return returncode
    return run


# (case, FILE, LAUNCHER, exit code)
FILES = [
    ("nothing there", "C:\\zarvo\\check\\none.exe", LAUNCHER, 0),
    ("this launcher", LAUNCHER, LAUNCHER, 1),
    ("a launcher of another version", OLDER, LAUNCHER, 2),
    ("another program", RECORDER, LAUNCHER, 3),
    ("a folder", "C:\\zarvo", LAUNCHER, 3),
    ("Wine's own Notepad", "C:\\windows\\notepad.exe", LAUNCHER, 3),
    # Told by the names in its version block, not by its bytes.
    ("the other build", "C:\\zarvo\\notepad.exe", LAUNCHER, 2),
    ("a reference that is no launcher", LAUNCHER, RECORDER, 4),
]


@needs_32_bit
@pytest.mark.parametrize("path, launcher, code",
                         [case[1:] for case in FILES],
                         ids=[case[0] for case in FILES])
def test_file_says_what_a_file_is(wine, check, path, launcher, code):
    if wine.build == "i686" and path == "C:\\zarvo\\notepad.exe":
        code = 1  # the same build: the same bytes
    assert check("file", path, launcher) == code


# (case, ZarvoPath or None, exit code): what the launcher would start.
VALUES = [
    ("another program", RECORDER, 0),
    ("a launcher", LAUNCHER, 1),
    ("the launcher's name, found in its own folder first", "notepad", 1),
    ("a launcher's path with an option behind", LAUNCHER + " -n", 1),
    ("no value", None, 2),
    ("a path that names nothing", "C:\\zarvo\\check\\none.exe", 3),
    ("a file that is no program", "C:\\windows\\win.ini", 4),
]


@needs_32_bit
@pytest.mark.parametrize("value, code", [case[1:] for case in VALUES],
                         ids=[case[0] for case in VALUES])
def test_editor_and_path_say_what_the_launcher_would_start(wine, check, value,
                                                          code):
    wine.configure(value)
    assert check("editor", LAUNCHER) == code
    if value is not None:
        assert check("path", value, LAUNCHER) == code


@needs_32_bit
@pytest.mark.parametrize("args", [(), ("file", LAUNCHER), ("other", "x", "y"),
                                  ("editor",)])
def test_any_other_use_ends_with_9(wine, check, args):
    assert check(*args) == 9

"""What the Python tests share: the built notepad.exe, parsed, and scratch
Wine prefixes, one for each build of the launcher."""

import os
from pathlib import Path

import pefile
import pytest

from testing.wine import NO_32_BIT, Display, close_wine, make_wine, \
    needs_32_bit, runs_32_bit_programs

ROOT = Path(__file__).resolve().parent


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_setup(item):
    """Skips what needs 32-bit programs where they can't run, and nowhere
    else."""
    if item.get_closest_marker("needs_32_bit") and \
            not runs_32_bit_programs():
        pytest.skip(NO_32_BIT)


@pytest.fixture(scope="session")
def pe():
    """The 32-bit notepad.exe, parsed."""
    path = Path(os.environ.get("ZARVO_NOTEPAD_EXE",
                               ROOT / "build" / "i686" / "notepad.exe"))
    return pefile.PE(str(path))


@pytest.fixture(scope="session")
def display(tmp_path_factory):
    """A display of our own, so message boxes really appear."""
    display = Display(tmp_path_factory.mktemp("xvfb") / "xvfb.log")
    yield display
    display.close()


# Where 32-bit programs run, the i686 tests must run: a prefix that can't be
# made fails them.
@pytest.fixture(scope="session", params=[
    pytest.param("i686", marks=needs_32_bit),
    "x86_64"])
def wine(request, tmp_path_factory, display):
    """A scratch prefix with the launcher of one build, named in the test's
    id, in C:\\zarvo."""
    build = request.param
    wine = make_wine(tmp_path_factory.mktemp("wine-" + build) / "prefix",
                     display, build)
    yield wine
    close_wine(wine)


@pytest.fixture(autouse=True)
def prefix_as_found(request):
    """Each test that runs programs in a prefix begins with no editor's record
    left by an earlier test, in any file, and sees only the processes that
    it starts: the prefix is shared by every test of its build. It must
    leave nothing that it started running and no message box up, or the
    tests after it would see them: either is ended, and the test fails."""
    if "wine" not in request.fixturenames:
        yield
        return
    wine = request.getfixturevalue("wine")
    wine.begin_test()
    yield
    boxes = wine.boxes()
    if boxes:
        wine.read_box()
    all_ended = wine.wait_until_all_ended()
    running = wine.running()
    if not all_ended:
        wine.end_every_process()
    assert not boxes and all_ended, \
        "left behind: %d message boxes; still running: %r" % (len(boxes),
                                                               running)

"""What the Python tests share: the built notepad.exe, parsed, and scratch
Wine prefixes, one for each build of the launcher."""

import os
from pathlib import Path

import pefile
import pytest

from testing.display import Display
from testing.launch_cases import LaunchCase, holds_for
from testing.places import places_kept
from testing.prefix import NO_32_BIT, ON_32_BIT_WINDOWS, VIEWS, close_wine, \
    make_wine, needs_32_bit, runs_32_bit_programs

ROOT = Path(__file__).resolve().parent


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_setup(item):
    """Skips what needs 32-bit programs where they can't run, and nowhere
    else."""
    if item.get_closest_marker("needs_32_bit") and \
            not runs_32_bit_programs():
        pytest.skip(NO_32_BIT)


# The tests skipped because this machine runs no 32-bit programs.
SKIPPED_32_BIT = set()


def pytest_runtest_logreport(report):
    if report.skipped and isinstance(report.longrepr, tuple) and \
            report.longrepr[2].endswith(NO_32_BIT):
        SKIPPED_32_BIT.add(report.nodeid)


def pytest_unconfigure(config):
    """Ends the output, below pytest's own summary, with how many rows did
    not run for want of 32-bit programs: passing here says nothing of them."""
    reporter = config.pluginmanager.get_plugin("terminalreporter")
    if SKIPPED_32_BIT and reporter is not None:
        count = len(SKIPPED_32_BIT)
        reporter.write_line(
            "%d i686 Wine %s (the 32-bit build or the 32-bit cmd) did not "
            "run: %s. They run only where the kernel runs 32-bit programs, "
            "and only a run there can call them passing."
            % (count, "row" if count == 1 else "rows", NO_32_BIT))


@pytest.hookimpl(tryfirst=True)
def pytest_collection_modifyitems(config, items):
    """Leaves out a launch case that holds only for a launcher with another
    view of the file system than the one a test's prefix runs: it is run
    where it holds. A prefix of 32-bit Windows runs only the tests marked for
    it. (The release's tests run in the prefix of one build: their own
    fixture, release/conftest.py.)

    The tests of one prefix and one module go to one worker of pytest-xdist
    together (--dist loadgroup), so that each worker makes few prefixes; each
    case of a test marked a_group_each, a long one, is a group of its own,
    which another worker can take, and the first to be taken."""
    left_out = []
    for item in items:
        params = getattr(item, "callspec", None)
        params = params.params if params else {}
        if "wine" in params:
            group = "%s %s" % (params["wine"], item.module.__name__)
            if item.get_closest_marker("a_group_each"):
                group += " " + item.callspec.id
            item.add_marker(pytest.mark.xdist_group(group))
        case = params.get("case")
        if "wine" in params and isinstance(case, LaunchCase) and \
                not holds_for(case, VIEWS[params["wine"]]):
            left_out.append(item)
        elif params.get("wine") == ON_32_BIT_WINDOWS and \
                not item.get_closest_marker("also_on_32_bit_windows"):
            left_out.append(item)
    if left_out:
        config.hook.pytest_deselected(items=left_out)
        items[:] = [item for item in items if item not in left_out]
    # The long cases first, so that the workers take them up at once and
    # the short groups fill in around them.
    items.sort(key=lambda item: not item.get_closest_marker("a_group_each"))


@pytest.fixture
def places(wine):
    """Lets a test fill Notepad's places in its prefix as it likes; puts
    back what they held."""
    with places_kept(wine):
        yield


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


@pytest.fixture(scope="session")
def prefixes(tmp_path_factory, display):
    """Gives the scratch prefix of a kind, made the first time it is asked
    for, one for all the tests of this process; closes them at the end."""
    made = {}

    def prefix(kind):
        if kind not in made:
            made[kind] = make_wine(
                tmp_path_factory.mktemp("wine-" + kind) / "prefix", display,
                kind)
        return made[kind]
    yield prefix
    for wine in made.values():
        close_wine(wine)


# Where 32-bit programs run, the i686 tests must run: a prefix that can't be
# made fails them.
# A prefix of 32-bit Windows runs the tests marked also_on_32_bit_windows
# alone.
@pytest.fixture(scope="session", params=[
    pytest.param("i686", marks=needs_32_bit),
    "x86_64",
    pytest.param(ON_32_BIT_WINDOWS, marks=needs_32_bit)])
def wine(request, prefixes):
    """A scratch prefix of one kind, named in the test's id: the launcher of
    one build in C:\\zarvo, on 64-bit Windows or, for i686, on 32-bit
    Windows too."""
    return prefixes(request.param)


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

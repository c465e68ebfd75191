"""The fixtures of the tests that open the release's window."""

import shutil

import pytest

from release.wine.unpacked import FOLDER
from release.wine.window import ASKER, CRASHES, DRIVER, HERE, NO_PROGRAM, \
    STAND_INS, TITLE, WITHOUT_CHECKER, Window
from testing.launcher_facts import HELPERS
from testing.wait import SLOW_START


@pytest.fixture(scope="module")
def window_ready(wine, launcher_bytes):
    """The release's programs in HERE, and beside stand-ins for its checker
    and beside none; the driver and the asker beside the helpers; the fonts
    Windows' dialogs use, and Wine drawing the windows' frames, as Windows
    does, for the screenshots."""
    for folder in (HERE, WITHOUT_CHECKER, STAND_INS, CRASHES):
        for name in ("zarvo-setup.exe", "notepad.exe", "zarvo-check.exe",
                     "README.txt"):
            if folder != HERE and name == "zarvo-check.exe":
                continue
            target = wine.host_path(folder + "\\" + name)
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(wine.host_path(FOLDER + "\\" + name), target)
    wine.install("pipe_end.exe", STAND_INS + "\\zarvo-check.exe")
    wine.install("fails.exe", CRASHES + "\\zarvo-check.exe")
    wine.install("window_driver.exe", DRIVER)
    wine.install("seam_asker.exe", ASKER, wine.build)
    fonts = wine.host_path("C:\\windows\\Fonts")
    for font in ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf"):
        shutil.copyfile("/usr/share/wine/fonts/" + font, fonts / font)
    wine.reg("add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed",
             "/d", "N", "/f", check=True)
    wine.host_path(NO_PROGRAM).write_bytes(b"")
    return launcher_bytes


@pytest.fixture
def window(wine, window_ready, places):
    """Starts the window once a test has set the state it shows, on a
    screen of (width, height), 1600x1000 where not given, from |folder|, or
    by |command|, a program that opens it and its arguments; at the end closes
    it, whatever the test left, lets a stand-in that hangs go, waits until
    its desktop has ended with all on it, and puts back the editor and the
    places."""
    before = wine.stored()
    release = HELPERS + "\\release-%d" % next(wine.output_numbers)
    opened = []

    def open_window(screen=(1600, 1000), folder=HERE, environment={},
                    command=None):
        environment = dict(environment, ZARVO_RELEASE=release)
        command = command or [folder + "\\zarvo-setup.exe"]
        opened.append(Window(wine, screen, command, environment))
        return opened[-1]
    yield open_window
    for shown in opened:
        if shown.process.poll() is None and not shown.closed():
            shown.drive("close", TITLE)
            assert shown.closed()
    wine.host_path(release).write_text("")
    for shown in opened:
        assert shown.process.wait(timeout=SLOW_START) == 0
    wine.configure(before)



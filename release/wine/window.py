"""zarvo-setup.exe's window as the release's Wine tests see it: started on a
Wine virtual desktop of a screen's size, driven through window_driver.exe
as a user drives it, read control by control, and photographed; its
controls' ids and the folders it runs from."""

import collections
import re
import subprocess

from testing.launcher_facts import HELPERS
from testing.prefix import BUILDS
from testing.wait import wait_until

SHOTS = BUILDS / "screenshots"
TITLE = "Zarvo Launcher"
OPEN_TITLE = "Choose the editor's program"
DRIVER = HELPERS + "\\window_driver.exe"
ASKER = HELPERS + "\\seam_asker.exe"
# The window runs from a folder whose name has what breaks careless
# programs: blanks, cmd's & ( ) ^, and letters of other scripts.
HERE = "C:\\Downloads\\Zarvo ^ & (1.0) \u017e\u03a9\u4e2d"
SETUP = HERE + "\\zarvo-setup.exe"
LAUNCHER = HERE + "\\notepad.exe"
# A file the Open dialog takes, which is no program.
NO_PROGRAM = HELPERS + "\\no program.exe"
# The window beside stand-ins for zarvo-check.exe: pipe_end.exe, and one
# that crashes; or beside none.
STAND_INS = "C:\\Stand-ins"
CRASHES = "C:\\Stand-ins\\crashes"
WITHOUT_CHECKER = "C:\\Without checker"

# The controls (setup_ids.h).
ROW_ICON, ROW_TEXT, ROW_BUTTON = 1100, 1120, 1140
EDITOR, PLACES_ROW, ALIAS, DEBUGGER, UNTOLD, TEXT_FILES, FEATURE, \
    ALL_WELL = range(8)
ROWS = range(8)
SWITCHES, STORE_SWITCHES = 1201, 1202
DETAILS, STATUS, CLOSE = 1301, 1302, 2
SIGN_IN = 1210

ESCAPES = {"\\\\": "\\", "\\n": "\n", "\\r": "\r", "\\t": "\t"}


def unescaped(text):
    """A text as window_driver.exe printed it, on one line."""
    return re.sub(r"\\[\\nrt]", lambda found: ESCAPES[found.group()], text)


Control = collections.namedtuple(
    "Control", "id kind visible enabled checked rect fits text")


class Window:
    """zarvo-setup.exe, started by |command| (the program and its
    arguments) on a virtual desktop of |screen|'s size, with |environment|
    added to the prefix's, and shown."""

    def __init__(self, wine, screen, command, environment):
        self.wine = wine
        self.desktop = "zarvo-%d" % next(wine.output_numbers)
        self.process = wine.start(
            "explorer", "/desktop=%s,%dx%d" % (self.desktop, *screen),
            *command, environment=environment)
        self.controls()

    def drive(self, *args):
        returncode, output = self.wine.run(
            DRIVER, *args, environment={"ZARVO_DESKTOP": self.desktop})
        assert returncode == 0, "window_driver %s: %s" % (args, output)
        return output

    def controls(self):
        """Each control by its id; the client area's origin on the desktop,
        its size and the DPI in self.client and self.dpi; the window's
        frame, its monitor and work area in self.frame, self.monitor and
        self.work."""
        controls = {}
        for line in self.drive("controls", TITLE).splitlines():
            fields = line.split("\t")
            numbers = [int(n) for n in fields[-1].split()] \
                if fields[0] != "control" else None
            if fields[0] == "window":
                self.dpi = int(fields[1])
                self.client = [int(n) for n in fields[2].split()]
            elif fields[0] in ("frame", "monitor", "work"):
                setattr(self, fields[0], numbers)
            else:
                control = Control(int(fields[1]), fields[2], fields[3] == "1",
                                  fields[4] == "1", fields[5],
                                  [int(n) for n in fields[6].split()],
                                  fields[7], unescaped(fields[8]))
                controls[control.id] = control
        return controls

    def text(self, id):
        return self.controls()[id].text

    def wait_for(self, id, check):
        """Waits until control |id|'s text passes |check|; gives it."""
        texts = []

        def shown():
            texts.append(self.text(id))
            return check(texts[-1])
        assert wait_until(shown), texts[-1]
        return texts[-1]

    def click(self, id):
        self.drive("click", TITLE, str(id))

    def rows(self):
        """The sentence of each row shown, by its row."""
        controls = self.controls()
        return {row: controls[ROW_TEXT + row].text for row in ROWS
                if controls[ROW_TEXT + row].visible}

    def details(self, row):
        self.click(ROW_TEXT + row)
        return self.wait_for(DETAILS, lambda text: True)

    def desktop_window(self):
        found = subprocess.run(
            ["xdotool", "search", "--name", "^%s - Wine desktop$" %
             self.desktop],
            env=self.wine.env, capture_output=True, text=True, timeout=60)
        return found.stdout.split()[0]

    def shot(self, name):
        """Saves the window, its frame and title bar as Wine draws them, in
        SHOTS."""
        left, top, right, bottom = self.frame
        SHOTS.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", self.desktop_window(), "-crop",
                        "%dx%d+%d+%d" % (right - left, bottom - top, left,
                                         top),
                        "+repage", SHOTS / (name + ".png")],
                       env=self.wine.env, check=True, timeout=60)

    def closed(self):
        """Whether the window is gone."""
        returncode, output = self.wine.run(
            DRIVER, "gone", TITLE, environment={"ZARVO_DESKTOP": self.desktop})
        return returncode == 0

    def close(self):
        self.click(CLOSE)
        assert self.closed()


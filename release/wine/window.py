"""zarvo-setup.exe's window as the release's Wine tests see it: started on a
Wine virtual desktop of a screen's size, driven through window_driver.exe
with the keyboard and the mouse, as a user drives it, read control by
control, and photographed; its controls' ids, read from setup_ids.h, and
the folders it runs from."""

import collections
import contextlib
import pathlib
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



def control_ids():
    """Each name that setup_ids.h defines, and its number."""
    header = pathlib.Path(__file__).parents[1] / "setup" / "setup_ids.h"
    return {name: int(value) for name, value in re.findall(
        r"^#define (\w+) (\d+)$", header.read_text(), re.MULTILINE)}


IDS = control_ids()
ROW_LIST, ROW_BUTTON = IDS["IDC_ROWS"], IDS["IDC_ROW_BUTTON"]
EDITOR, PLACES_ROW, ALIAS, DEBUGGER, UNTOLD, TEXT_FILES, FEATURE, \
    ALL_WELL = (IDS[name] for name in (
        "ROW_EDITOR", "ROW_PLACES", "ROW_ALIAS", "ROW_DEBUGGER", "ROW_UNTOLD",
        "ROW_TEXT_FILES", "ROW_FEATURE", "ROW_ALL_WELL"))
ROWS = range(IDS["ROW_COUNT"])
SWITCHES, STORE_SWITCHES = IDS["IDC_SWITCHES"], IDS["IDC_STORE_SWITCHES"]
DETAILS, STATUS, TAKE_OUT = IDS["IDC_DETAILS"], IDS["IDC_STATUS"], \
    IDS["IDC_TAKE_OUT"]
SIGN_IN = IDS["IDC_SIGN_IN"]
CLOSE = 2  # IDCANCEL
# What a row's state is in words, before its sentence, as a screen reader
# reads the row.
STATES = ("All is well", "Needs a step", "Can't be told")

ESCAPES = {"\\\\": "\\", "\\n": "\n", "\\r": "\r", "\\t": "\t"}


def unescaped(text):
    """A text as window_driver.exe printed it, on one line."""
    return re.sub(r"\\[\\nrt]", lambda found: ESCAPES[found.group()], text)


Control = collections.namedtuple(
    "Control", "id kind visible enabled checked rect fits text")
Item = collections.namedtuple("Item", "list index data selected rect text")
Box = collections.namedtuple("Box", "text buttons focus")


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
        self.work; whether it is in front and the id of the control that
        has the focus, 0 for none, in self.active and self.focused; the
        list's items in self.items."""
        controls = {}
        self.items = []
        for line in self.drive("controls", TITLE).splitlines():
            fields = line.split("\t")
            if fields[0] == "window":
                self.dpi = int(fields[1])
                self.client = [int(n) for n in fields[2].split()]
            elif fields[0] in ("frame", "monitor", "work"):
                setattr(self, fields[0], [int(n) for n in fields[1].split()])
            elif fields[0] == "active":
                self.active = fields[1] == "1"
            elif fields[0] == "focus":
                self.focused = int(fields[1])
            elif fields[0] == "item":
                self.items.append(Item(
                    int(fields[1]), int(fields[2]), int(fields[3]),
                    fields[4] == "1", [int(n) for n in fields[5].split()],
                    unescaped(fields[6])))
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

    def wait_until(self, check, what):
        """Waits until |check| passes on the window as read again; |what|
        says what was wanted."""
        assert wait_until(lambda: check(self.controls())), \
            "%s: focus %d, active %s, items %s" % (
                what, self.focused, self.active, self.items)

    def focus(self):
        """The id of the control that has the focus, 0 for none."""
        self.controls()
        return self.focused

    def wait_for_focus(self, id):
        self.wait_until(lambda controls: self.focused == id,
                        "the focus on %d" % id)

    def keys(self, *keys, title=TITLE):
        """Presses each of |keys| (window_driver.exe's names) in the window
        in front, once it is one titled |title|."""
        self.drive("keys", title, *keys)

    def click(self, id, item=None):
        """Clicks control |id|, or its list's item |item|, with the
        mouse."""
        self.drive("click", TITLE, str(id),
                   *([] if item is None else [str(item)]))

    def rows(self):
        """The sentence of each row shown, by its row."""
        self.controls()
        return {item.data: item.text.split(": ", 1)[1] for item in self.items}

    def states(self):
        """The state of each row shown, in words, by its row."""
        self.controls()
        return {item.data: item.text.split(": ", 1)[0] for item in self.items}

    def select(self, row):
        """Clicks |row| in the list, and waits until it is selected."""
        self.controls()
        index = [item.index for item in self.items if item.data == row][0]
        self.click(ROW_LIST, index)
        self.wait_until(lambda controls: any(
            item.selected and item.data == row for item in self.items),
            "row %d selected" % row)

    def selected(self):
        self.controls()
        return [item.data for item in self.items if item.selected]

    def details(self, row):
        """The details of |row|, selected by a click."""
        self.select(row)
        return self.text(DETAILS)

    def box(self):
        """The message box the window shows: its text, its buttons by id,
        and the id of the one that has the focus."""
        text, buttons, focus = None, {}, 0
        for line in self.drive("box", TITLE).splitlines():
            fields = line.split("\t")
            if fields[0] == "text":
                text = unescaped(fields[1])
            elif fields[0] == "button":
                buttons[int(fields[1])] = fields[2]
            elif fields[0] == "focus":
                focus = int(fields[1])
        return Box(text, buttons, focus)

    @contextlib.contextmanager
    def covered(self):
        """Another window in front of this one meanwhile, which goes at the
        end, as a user leaves for another program and comes back."""
        cover = self.wine.start(DRIVER, "cover", TITLE,
                                environment={"ZARVO_DESKTOP": self.desktop})
        try:
            self.wait_until(lambda controls: not self.active,
                            "another window in front")
            yield
        finally:
            self.drive("uncover", TITLE)
            assert cover.wait(timeout=60) == 0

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
        """Closes the window as a user does, with its Close button."""
        self.click(CLOSE)
        assert self.closed()


"""zarvo-setup.exe, the release's window, under Wine on a private display:
driven as a user drives it through window_driver.exe (window messages, and
one real click), read control by control, and photographed. Each state's
screenshot is saved in build/screenshots/."""

import collections
import re
import shutil
import subprocess

import pefile
import pytest

from release.wine.unpacked import FOLDER, release_program, run_in_cmd
from release.wine.windows11 import KEY, OTHER_TOOL, TEXT_CLASS, alias, \
    write_as_windows_11
from testing.launcher_facts import HELPERS
from testing.places import PLACES, fill, holding
from testing.prefix import BUILDS, RECORDER
from testing.wait import SLOW_START, wait_until

SHOTS = BUILDS / "screenshots"
TITLE = "Zarvo Launcher"
OPEN_TITLE = "Choose the editor's program"
DRIVER = HELPERS + "\\window_driver.exe"
# The window runs from a folder whose name has what breaks careless
# programs: blanks, cmd's & ( ) ^, and letters of other scripts.
HERE = "C:\\Downloads\\Zarvo ^ & (1.0) \u017e\u03a9\u4e2d"
SETUP = HERE + "\\zarvo-setup.exe"
LAUNCHER = HERE + "\\notepad.exe"
# A file the Open dialog takes, which is no program.
NO_PROGRAM = HELPERS + "\\no program.exe"

# The controls (setup_ids.h).
EDITOR, CHOOSE, PLACES_TEXT, INSTALL, UNINSTALL, PLACES_NOTE, RUN = \
    1001, 1002, 1011, 1012, 1013, 1014, 1016
ALL_WELL, STATUS, CLOSE = 1021, 1022, 2
ROW_TEXT, ROW_BUTTON = 1110, 1120
ALIAS, APP, DEBUGGER, UNTOLD, TEXT_FILES, FEATURE = range(6)
GROUPS = {-1, 1020}

ESCAPES = {"\\\\": "\\", "\\n": "\n", "\\r": "\r", "\\t": "\t"}


def unescaped(text):
    """A text as window_driver.exe printed it, on one line."""
    return re.sub(r"\\[\\nrt]", lambda found: ESCAPES[found.group()], text)


Control = collections.namedtuple(
    "Control", "id kind visible enabled rect fits text")


def version_strings(pe):
    return {key.decode(): value.decode()
            for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
            for table in info.StringTable
            for key, value in table.entries.items()}


def test_is_a_32_bit_windows_program_with_windows_dlls_alone(pe):
    launcher = pe
    pe, dlls = release_program("zarvo-setup.exe", "GUI")
    # No C runtime to ship beside it.
    assert dlls <= {"kernel32.dll", "user32.dll", "gdi32.dll", "comdlg32.dll",
                    "comctl32.dll", "advapi32.dll", "version.dll",
                    "shell32.dll", "shlwapi.dll"}
    resources = {entry.id: entry for entry in
                 pe.DIRECTORY_ENTRY_RESOURCE.entries}
    assert pefile.RESOURCE_TYPE["RT_GROUP_ICON"] in resources
    manifest = resources[pefile.RESOURCE_TYPE["RT_MANIFEST"]]
    data = manifest.directory.entries[0].directory.entries[0].data.struct
    text = pe.get_data(data.OffsetToData, data.Size).decode()
    for wanted in ('name="Microsoft.Windows.Common-Controls"',
                   'version="6.0.0.0"', "PerMonitorV2",
                   'level="asInvoker"'):
        assert wanted in text
    # The launcher's product, company and version.
    strings = version_strings(pe)
    for name in ("ProductName", "CompanyName", "ProductVersion"):
        assert strings[name] == version_strings(launcher)[name], name
    assert strings["OriginalFilename"] == "zarvo-setup.exe"


@pytest.fixture(scope="module")
def window_ready(wine, launcher_bytes):
    """The release's programs in HERE, the driver beside the helpers, the
    fonts Windows' dialogs use, and Wine drawing the windows' frames, as
    Windows does, for the screenshots."""
    for name in ("zarvo-setup.exe", "notepad.exe", "zarvo-check.exe"):
        target = wine.host_path(HERE + "\\" + name)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(wine.host_path(FOLDER + "\\" + name), target)
    wine.install("window_driver.exe", DRIVER)
    fonts = wine.host_path("C:\\windows\\Fonts")
    for font in ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf"):
        shutil.copyfile("/usr/share/wine/fonts/" + font, fonts / font)
    wine.reg("add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed",
             "/d", "N", "/f", check=True)
    wine.host_path(NO_PROGRAM).write_bytes(b"")
    return launcher_bytes


class Window:
    """zarvo-setup.exe, started and shown."""

    def __init__(self, wine):
        self.wine = wine
        self.process = wine.start(SETUP)
        self.controls()

    def drive(self, *args):
        returncode, output = self.wine.run(DRIVER, *args)
        assert returncode == 0, "window_driver %s: %s" % (args, output)
        return output

    def controls(self):
        """Each control by its id (the group boxes under -1 share one, and
        are in self.groups); the client area's origin on the screen, its
        size and the DPI in self.client and self.dpi."""
        controls, self.groups = {}, []
        for line in self.drive("controls", TITLE).splitlines():
            fields = line.split("\t")
            if fields[0] == "window":
                self.dpi = int(fields[1])
                self.client = [int(n) for n in fields[2].split()]
                continue
            control = Control(int(fields[1]), fields[2], fields[3] == "1",
                              fields[4] == "1",
                              [int(n) for n in fields[5].split()], fields[6],
                              unescaped(fields[7]))
            if control.id in GROUPS:
                self.groups.append(control)
            else:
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

    def shot(self, name):
        """Saves the window, its frame and title bar as Wine draws them, in
        SHOTS."""
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE,
             "getwindowgeometry", "--shell"],
            env=self.wine.env, capture_output=True, text=True, check=True,
            timeout=60)
        geometry = dict(line.split("=") for line in found.stdout.split())
        SHOTS.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", "root", "-crop",
                        "%(WIDTH)sx%(HEIGHT)s+%(X)s+%(Y)s" % geometry,
                        "+repage", SHOTS / (name + ".png")],
                       env=self.wine.env, check=True, timeout=60)

    def close(self):
        self.click(CLOSE)
        assert self.process.wait(timeout=SLOW_START) == 0


@pytest.fixture
def window(wine, window_ready, places):
    """Starts the window once a test has set the state it shows; closes it
    at the end, whatever the test left, and puts back the editor and the
    places."""
    before = wine.stored()
    opened = []

    def open_window():
        opened.append(Window(wine))
        return opened[-1]
    yield open_window
    for shown in opened:
        if shown.process.poll() is None:
            shown.close()
    wine.configure(before)


# The filter of C:\Windows\notepad.exe, which another tool's Debugger
# takes instead of the app.
TOOLS_FILTER = KEY + "\\1"


def every_road(wine, launcher):
    """The launcher in two places and another program in the third; the
    Notepad app's alias on, another tool's Debugger for one place, and .txt
    files opened by another program: every row of the Windows 11 group."""
    fill(wine, {"notepad": launcher, "System32": launcher,
                "SysWOW64": b"MZ another program"})
    write_as_windows_11(wine)
    alias(wine).parent.mkdir(parents=True, exist_ok=True)
    alias(wine).write_bytes(b"")
    wine.reg("delete", TOOLS_FILTER, "/v", "AppExecutionAliasRedirect", "/f",
             "/reg:64", check=True)
    wine.reg("add", TOOLS_FILTER, "/v", "Debugger", "/d", OTHER_TOOL, "/f",
             "/reg:64", check=True)
    for view in wine.class_views():
        wine.reg("add", TEXT_CLASS + "\\shell\\open\\command", "/ve", "/d",
                 '"C:\\Tools\\other editor.exe" "%1"', "/f", *view,
                 check=True)
    wine.set_text_file_class("zarvotest.txt")


@pytest.fixture
def roads(wine, window_ready):
    """Lets a test lay every road of every_road; removes them afterwards."""
    yield lambda: every_road(wine, window_ready)
    wine.reg("delete", KEY, "/f", "/reg:64")
    for view in wine.class_views():
        wine.reg("delete", TEXT_CLASS, "/f", *view)
    wine.set_text_file_class(None)
    alias(wine).unlink(missing_ok=True)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]


STATES = {
    # Wine's own Notepad in the places, no editor: as a user first finds it.
    "first start": lambda wine, launcher: wine.configure(None),
    "all well": lambda wine, launcher: (
        wine.configure(RECORDER),
        fill(wine, {place: launcher for place in PLACES})),
    "every road": lambda wine, launcher: (
        wine.configure(RECORDER), every_road(wine, launcher)),
}


@pytest.fixture(params=[96, 144])
def dpi(wine, request):
    """The screen's DPI for the programs a test starts, as Windows' display
    settings set it; as before afterwards."""
    key = "HKCU\\Control Panel\\Desktop"
    wine.reg("add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
             str(request.param), "/f", check=True)
    yield request.param
    wine.reg("delete", key, "/v", "LogPixels", "/f", check=True)


@pytest.mark.parametrize("state", STATES)
def test_shows_each_state_aligned_and_whole(wine, window, roads,
                                           window_ready, state, dpi):
    STATES[state](wine, window_ready)
    shown = window()
    controls = shown.controls()
    assert shown.dpi == dpi
    shown.shot("setup-%s-%d-dpi" % (state.replace(" ", "-"), dpi))
    seen = [c for c in controls.values() if c.visible]
    width, height = shown.client[2:]
    for control in seen + shown.groups:
        assert inside(control.rect, [0, 0, width, height]), control
        assert not control.fits.startswith("no"), control
    for i, control in enumerate(seen):
        for other in seen[i + 1:]:
            assert not overlap(control.rect, other.rect), (control, other)
    for i, group in enumerate(shown.groups):
        for other in shown.groups[i + 1:]:
            assert not overlap(group.rect, other.rect), (group, other)
    # Each control but the line under the groups and Close lies in a group.
    for control in seen:
        if control.id not in (STATUS, CLOSE):
            assert any(inside(control.rect, group.rect)
                       for group in shown.groups), control
    rows = {row for row in range(6) if ROW_TEXT + row in controls and
            controls[ROW_TEXT + row].visible}
    assert controls[ALL_WELL].visible == (rows == set())
    assert rows == {"first start": {FEATURE}, "all well": set(),
                    "every road": {ALIAS, DEBUGGER, TEXT_FILES,
                                   FEATURE}}[state]
    if state == "all well":
        assert controls[ALL_WELL].text == \
            "Nothing else takes Notepad's starts: Windows starts what lies " \
            "in its places."
        assert controls[EDITOR].text == "ZarvoPath: %s\nIt names an " \
            "existing program." % RECORDER
        assert not controls[INSTALL].enabled and controls[UNINSTALL].enabled
        assert controls[PLACES_NOTE].text.startswith(
            "Every place holds this launcher.")
    if state == "every road":
        assert OTHER_TOOL in controls[ROW_TEXT + DEBUGGER].text
        assert controls[ROW_BUTTON + APP].visible
    shown.close()


def choose(shown, path):
    shown.click(CHOOSE)
    shown.drive("open", OPEN_TITLE, path)
    shown.drive("gone", OPEN_TITLE)


def test_stores_the_editor_chosen_in_the_open_dialog(wine, window):
    wine.configure(None)
    shown = window()
    choose(shown, RECORDER)
    said = shown.wait_for(EDITOR, lambda text: "Stored" in text)
    assert wine.stored() == RECORDER
    assert said == "ZarvoPath: %s\nIt names an existing program.\n" \
        "Stored in HKCU\\Software\\Zarvo, ZarvoPath: %s" % (RECORDER,
                                                           RECORDER)
    shown.shot("setup-editor-stored")
    shown.close()


@pytest.mark.parametrize("path, refusal", [
    (LAUNCHER, "that is this launcher, not an editor: it would start "
               "itself"),
    (NO_PROGRAM, "that is no program that Windows can start"),
])
def test_a_refused_editor_is_said_and_the_old_one_kept(wine, window, path,
                                                       refusal):
    wine.configure(RECORDER)
    shown = window()
    choose(shown, path)
    said = shown.wait_for(EDITOR, lambda text: "Not stored" in text)
    assert said.endswith("\nNot stored: %s: %s; ZarvoPath is unchanged."
                         % (path, refusal))
    assert said.startswith("ZarvoPath: " + RECORDER + "\n")
    assert wine.stored() == RECORDER
    shown.close()


def ran(text):
    return text != "" and not text.endswith("...")


def test_puts_in_place_and_takes_out_as_the_scripts_do(wine, window,
                                                       window_ready):
    launcher = window_ready
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    shown = window()
    assert shown.controls()[INSTALL].enabled
    shown.click(INSTALL)
    installed = shown.wait_for(RUN, ran)
    by_window = holding(wine)
    assert by_window == {place: launcher for place in PLACES}
    shown.wait_for(PLACES_NOTE,
                   lambda text: text.startswith("Every place holds"))
    shown.shot("setup-put-in-place")
    shown.click(UNINSTALL)
    taken_out = shown.wait_for(RUN, lambda text: ran(text) and
                               text != installed)
    assert holding(wine) == {place: None for place in PLACES}
    shown.close()

    # The scripts, from the same state, leave the places as the window did
    # and say the same lines.
    for script, said, after in (("install", installed, by_window),
                                ("uninstall", taken_out,
                                 {place: None for place in PLACES})):
        code, output, errors = run_in_cmd(
            wine, '"%s\\%s.cmd"' % (FOLDER, script))
        assert (code, errors) == (0, [])
        assert said.split("\n") == [line.replace(FOLDER, HERE)
                                    for line in output]
        assert holding(wine) == after


@pytest.mark.parametrize("button, uri, page", [
    (ROW_BUTTON + ALIAS, "ms-settings:advanced-apps",
     "App execution aliases"),
    (ROW_BUTTON + APP, "ms-settings:appsfeatures", "Installed apps"),
    (ROW_BUTTON + TEXT_FILES, "ms-settings:defaultapps", "Default apps"),
    (ROW_BUTTON + FEATURE, "ms-settings:optionalfeatures",
     "Optional features"),
])
def test_each_settings_button_opens_its_page(wine, window, roads, button,
                                             uri, page):
    """A handler for ms-settings:, as Windows has one, is the recorder, in
    each view of the classes the window may read."""
    wine.configure(RECORDER)
    roads()
    handler = "HKCR\\ms-settings"
    for view in wine.class_views():
        wine.reg("add", handler, "/v", "URL Protocol", "/d", "", "/f", *view,
                 check=True)
        wine.reg("add", handler + "\\shell\\open\\command", "/ve", "/d",
                 '"%s" "%%1"' % RECORDER, "/f", *view, check=True)
    try:
        shown = window()
        shown.click(button)
        record = wine.record()
        shown.wait_for(STATUS, lambda text: text != "")
    finally:
        for view in wine.class_views():
            wine.reg("delete", handler, "/f", *view, check=True)
    assert record is not None
    assert record[1] == '"%s" "%s"' % (RECORDER, uri)
    assert shown.text(STATUS) == "Opened Settings: %s." % page
    shown.close()


def test_copies_the_command_that_removes_another_tools_debugger(
        wine, window, roads):
    wine.configure(RECORDER)
    roads()
    shown = window()
    shown.click(ROW_BUTTON + DEBUGGER)
    shown.wait_for(STATUS, lambda text: text.startswith("Copied."))
    assert unescaped(shown.drive("clipboard", TITLE)) == \
        'reg delete "%s" /v Debugger /reg:64 /f\r\n' % TOOLS_FILTER
    shown.close()


def test_reads_the_state_again_when_activated(wine, window):
    wine.configure(None)
    shown = window()
    assert shown.text(EDITOR).startswith("ZarvoPath is not set")
    wine.configure(RECORDER)
    shown.drive("activate", TITLE)
    shown.wait_for(EDITOR, lambda text: text.startswith(
        "ZarvoPath: " + RECORDER))
    shown.close()


@pytest.mark.parametrize("key", [pytest.param(27, id="Esc"),
                                 pytest.param(13, id="Enter")])
def test_a_key_closes_the_window(wine, window, key):
    """Esc, as in any dialog; Enter, as Close is the default button and the
    focus starts in a box that takes no Enter of its own."""
    shown = window()
    shown.drive("key", TITLE, str(key))
    assert shown.process.wait(timeout=SLOW_START) == 0


def test_alt_and_an_underlined_letter_presses_its_button(wine, window):
    """Alt+C is "&Choose the editor...": the Open dialog comes, and Esc
    there leaves the editor as it was."""
    wine.configure(RECORDER)
    shown = window()
    shown.drive("alt", TITLE, "c")
    shown.drive("key", OPEN_TITLE, "27")
    shown.drive("gone", OPEN_TITLE)
    assert shown.text(EDITOR).startswith("ZarvoPath: " + RECORDER + "\n")
    assert wine.stored() == RECORDER
    shown.close()


def test_takes_a_real_click(wine, window):
    """xdotool moves the display's pointer and presses its button, as a
    hand on a mouse does: Close, clicked so, closes the window."""
    shown = window()
    left, top = shown.client[:2]
    rect = shown.controls()[CLOSE].rect
    x, y = left + (rect[0] + rect[2]) // 2, top + (rect[1] + rect[3]) // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                    "click", "1"], env=wine.env, check=True, timeout=60)
    assert shown.process.wait(timeout=SLOW_START) == 0

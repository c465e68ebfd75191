"""zarvo-setup.exe, the release's window, under Wine on a private display:
started on a Wine virtual desktop of the size of a screen users have, at
their DPI, driven as a user drives it through window_driver.exe (window
messages, and one real click), read control by control, and photographed
into build/screenshots/. Stand-ins for zarvo-check.exe (pipe_end.exe under
its name) hang, say nothing, refuse, crash, or let another program connect
to the window's pipe first."""

import contextlib
import re
import subprocess

import pefile
import pytest

from release.wine.unpacked import HOME_LINE, INSTALL, UNINSTALL, hold, \
    older_launcher, release_program, run_in_cmd
from release.wine.window import ALIAS, ALL_WELL, ASKER, CLOSE, CRASHES, \
    DEBUGGER, DETAILS, EDITOR, FEATURE, LAUNCHER, NO_PROGRAM, OPEN_TITLE, \
    PLACES_ROW, ROW_BUTTON, ROW_ICON, ROW_TEXT, ROWS, SETUP, STAND_INS, \
    STATUS, STORE_SWITCHES, SWITCHES, TEXT_FILES, TITLE, UNTOLD, \
    WITHOUT_CHECKER, unescaped
from release.wine.windows11 import FILTERS, KEY, OTHER_TOOL, TEXT_CLASS, \
    add, alias, write_as_windows_11
from testing.launcher_facts import HELPERS
from testing.places import PLACES, fill, holding
from testing.prefix import RECORDER

# Windows 11's taskbar, which a window must clear, at 96 DPI.
TASKBAR = 48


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
                    "shell32.dll", "shlwapi.dll", "ole32.dll"}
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


@contextlib.contextmanager
def screen_dpi(wine, dpi):
    """The screen's DPI for the programs started meanwhile, as Windows'
    display settings set it."""
    key = "HKCU\\Control Panel\\Desktop"
    wine.reg("add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
             str(dpi), "/f", check=True)
    try:
        yield
    finally:
        wine.reg("delete", key, "/v", "LogPixels", "/f", check=True)


def a_long_text_value(wine, key, name, length):
    """Gives |key|'s value |name| a text of |length| characters, longer
    than reg.exe's command line takes: imported from a file, as regedit
    writes one."""
    text = "Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n" \
        '"%s"="%s"\r\n' % (KEY.replace("HKLM", "HKEY_LOCAL_MACHINE") +
                           key[len(KEY):], name, "1" * length)
    path = HELPERS + "\\import-%d.reg" % next(wine.output_numbers)
    wine.host_path(path).write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    wine.reg("import", path, "/reg:64", check=True)


def every_row(wine, launcher):
    """Every row the window can show at once: the launcher in two places
    and another program in the third; Windows 11's keys with the Notepad
    app's alias on for System32's place, another tool's Debugger for the
    Windows folder's, and for SysWOW64's a value that can't be read whole;
    and .txt files opened by another program."""
    fill(wine, {"notepad": launcher, "System32": launcher,
                "SysWOW64": b"MZ another program"})
    write_as_windows_11(wine)
    alias(wine).parent.mkdir(parents=True, exist_ok=True)
    alias(wine).write_bytes(b"")
    tools_filter = KEY + "\\" + [name for name, path in FILTERS.items()
                                 if path == "C:\\Windows\\notepad.exe"][0]
    wine.reg("delete", tools_filter, "/v", "AppExecutionAliasRedirect", "/f",
             "/reg:64", check=True)
    add(wine, tools_filter, "Debugger", "/d", OTHER_TOOL)
    untold_filter = KEY + "\\" + [
        name for name, path in FILTERS.items()
        if path == "C:\\Windows\\SysWOW64\\notepad.exe"][0]
    a_long_text_value(wine, untold_filter, "AppExecutionAliasRedirect", 40000)
    for view in wine.class_views():
        wine.reg("add", TEXT_CLASS + "\\shell\\open\\command", "/ve", "/d",
                 '"C:\\Tools\\other editor.exe" "%1"', "/f", *view,
                 check=True)
    wine.set_text_file_class("zarvotest.txt")


@pytest.fixture
def roads(wine, window_ready):
    """Lets a test lay the roads of every_row, or its own; removes them
    afterwards."""
    yield lambda: every_row(wine, window_ready)
    wine.reg("delete", KEY, "/f", "/reg:64")
    for view in wine.class_views():
        wine.reg("delete", TEXT_CLASS, "/f", *view)
    wine.set_text_file_class(None)
    alias(wine).unlink(missing_ok=True)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]


def check_laid_out(shown, controls):
    """Every control shown lies in the client area, none over another, and
    its text fits it."""
    seen = [c for c in controls.values() if c.visible]
    width, height = shown.client[2:]
    for control in seen:
        assert inside(control.rect, [0, 0, width, height]), control
        assert not control.fits.startswith("no"), control
    for i, control in enumerate(seen):
        for other in seen[i + 1:]:
            assert not overlap(control.rect, other.rect), (control, other)


# The screens users have: (width, height, DPI), Windows' default scale for
# the larger ones among them.
SCREENS = [(1280, 720, 96), (1366, 768, 96), (1920, 1080, 120),
           (1920, 1080, 144), (2560, 1440, 192)]


@pytest.mark.parametrize("width, height, dpi", SCREENS,
                         ids=["%dx%d at %d DPI" % screen
                              for screen in SCREENS])
def test_fits_each_screen_with_every_row(wine, window, roads, window_ready,
                                         width, height, dpi):
    """With every row the window can show, the whole window lies on the
    monitor's work area and above a taskbar where Windows 11 has one, and
    every row is whole: nothing needs a scroll to read the state."""
    wine.configure(RECORDER)
    roads()
    with screen_dpi(wine, dpi):
        shown = window(screen=(width, height))
        controls = shown.controls()
        assert shown.dpi == dpi
        assert shown.monitor == [0, 0, width, height]
        shown.shot("setup-every-row-%dx%d-%d-dpi" % (width, height, dpi))
        assert set(shown.rows()) == {EDITOR, PLACES_ROW, ALIAS, DEBUGGER,
                                     UNTOLD, TEXT_FILES, FEATURE}
        assert inside(shown.frame, shown.work), (shown.frame, shown.work)
        assert shown.frame[3] <= height - TASKBAR * dpi // 96, shown.frame
        check_laid_out(shown, controls)
        # The untold road has nothing to press.
        assert ROW_BUTTON + UNTOLD not in controls or \
            not controls[ROW_BUTTON + UNTOLD].visible
        assert controls[ROW_BUTTON + DEBUGGER].enabled
        shown.close()


def test_a_smaller_window_cuts_nothing(wine, window, roads):
    """Made as small as it goes, the window keeps every row whole; the
    details scroll."""
    wine.configure(RECORDER)
    roads()
    shown = window()
    # As a user drags the corner far up and to the left: Windows keeps the
    # window as large as it says it must be.
    shown.drive("size", TITLE, "100", "100")
    controls = shown.controls()
    assert shown.frame[2] - shown.frame[0] < 640
    check_laid_out(shown, controls)
    assert set(shown.rows()) == {EDITOR, PLACES_ROW, ALIAS, DEBUGGER, UNTOLD,
                                 TEXT_FILES, FEATURE}
    shown.shot("setup-every-row-smallest")
    shown.close()


def put(wine, launcher, held):
    """Fills the places as |held| says: "launcher", "older", "other" or
    None."""
    data = {"launcher": launcher, "older": older_launcher(launcher),
            "other": b"MZ another program", None: None}
    fill(wine, {place: data[what] for place, what in held.items()})


def a_folder_in_a_place(wine, launcher):
    put(wine, launcher, {"notepad": "launcher", "System32": "launcher",
                         "SysWOW64": None})
    wine.host_path(PLACES["SysWOW64"]).mkdir()


LAUNCHER_EVERYWHERE = {place: "launcher" for place in PLACES}
FREE = {place: None for place in PLACES}

# Each state: what it sets up, from the launcher's bytes; the rows and their
# sentences; the places' button, its text and whether it may be pressed.
STATES = {
    # Wine's own Notepad in the places, no editor: as a user first finds
    # it.
    "first start": (
        lambda wine, launcher: wine.configure(None),
        {EDITOR: "No editor is set for you yet.",
         PLACES_ROW: "Another program is in one of Notepad's places.",
         FEATURE: "Windows' own Notepad may be in one of its places: remove "
                  "it in Optional features.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Put in place", False)),
    "all well": (
        lambda wine, launcher: (wine.configure(RECORDER),
                                put(wine, launcher, LAUNCHER_EVERYWHERE)),
        {EDITOR: "Files open in recorder.exe.",
         PLACES_ROW: "The launcher is in all of Notepad's places.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Take out", True)),
    "free places": (
        lambda wine, launcher: (wine.configure(RECORDER),
                                put(wine, launcher, FREE)),
        {EDITOR: "Files open in recorder.exe.",
         PLACES_ROW: "The launcher is not in Notepad's places yet.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Put in place", True)),
    # Not "all": a launcher of another version is to be replaced.
    "a launcher of another version": (
        lambda wine, launcher: (wine.configure(RECORDER), put(
            wine, launcher, {"notepad": "older", "System32": "launcher",
                             "SysWOW64": "launcher"})),
        {EDITOR: "Files open in recorder.exe.",
         PLACES_ROW: "A launcher of another version is in Notepad's places.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Put in place", True)),
    # Nothing to put in place over another program, and the launcher in
    # the others can be taken out.
    "another program beside the launcher": (
        lambda wine, launcher: (wine.configure(RECORDER), put(
            wine, launcher, {"notepad": "launcher", "System32": "other",
                             "SysWOW64": "launcher"})),
        {EDITOR: "Files open in recorder.exe.",
         PLACES_ROW: "Another program is in one of Notepad's places.",
         FEATURE: "Windows' own Notepad may be in one of its places: remove "
                  "it in Optional features.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Take out", True)),
    # A folder is no program: no row of Notepad's file for it.
    "a folder in a place": (
        lambda wine, launcher: (wine.configure(RECORDER),
                                a_folder_in_a_place(wine, launcher)),
        {EDITOR: "Files open in recorder.exe.",
         PLACES_ROW: "A folder is in one of Notepad's places.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Take out", True)),
    # The release's own window is no editor.
    "its own window as the editor": (
        lambda wine, launcher: (wine.configure(SETUP),
                                put(wine, launcher, FREE)),
        {EDITOR: "The editor set, zarvo-setup.exe, is Zarvo Launcher's own, "
                 "no editor.",
         PLACES_ROW: "The launcher is not in Notepad's places yet.",
         ALL_WELL: "Nothing else takes Notepad's starts."},
        ("&Put in place", True)),
}


@pytest.mark.parametrize("state", STATES)
def test_shows_each_state_in_a_row_and_its_one_step(wine, window, roads,
                                                    window_ready, state):
    setup, rows, button = STATES[state]
    setup(wine, window_ready)
    with wine.text_files_open_with(None):
        shown = window()
        controls = shown.controls()
    shown.shot("setup-%s" % state.replace(" ", "-"))
    assert shown.rows() == rows
    places_button = controls[ROW_BUTTON + PLACES_ROW]
    assert (places_button.text, places_button.enabled) == button
    check_laid_out(shown, controls)
    # Each row's icon beside it, and a button only where there is a step.
    for row in ROWS:
        assert controls[ROW_ICON + row].visible == (row in rows), row
        button = controls.get(ROW_BUTTON + row)
        assert (button is not None and button.visible) == (
            row in rows and row not in (UNTOLD, ALL_WELL)), row
    shown.close()


def test_says_why_it_cannot_change_the_places_without_its_checker(
        wine, window, window_ready):
    wine.configure(RECORDER)
    put(wine, window_ready, FREE)
    shown = window(folder=WITHOUT_CHECKER)
    controls = shown.controls()
    assert controls[ROW_TEXT + PLACES_ROW].text == \
        "zarvo-check.exe must be beside zarvo-setup.exe to change Notepad's " \
        "places."
    assert not controls[ROW_BUTTON + PLACES_ROW].enabled
    shown.close()


def choose(shown, path):
    shown.click(ROW_BUTTON + EDITOR)
    shown.drive("open", OPEN_TITLE, path)
    shown.drive("gone", OPEN_TITLE)


def stored_bytes(wine):
    returncode, output = wine.run(ASKER, "stored")
    assert returncode == 0, output
    return output.strip()


def test_stores_the_editor_chosen_in_the_open_dialog(wine, window):
    wine.configure(None)
    shown = window()
    choose(shown, RECORDER)
    said = shown.wait_for(DETAILS, lambda text: "Stored" in text)
    assert wine.stored() == RECORDER
    # A REG_SZ, its NUL counted in.
    assert stored_bytes(wine) == "type 1 size %d" % (2 * (len(RECORDER) + 1))
    assert said == "ZarvoPath: %s\nIt names an existing program.\n\n" \
        "Stored in HKCU\\Software\\Zarvo, ZarvoPath: %s" % (RECORDER,
                                                           RECORDER)
    assert shown.rows()[EDITOR] == "Files open in recorder.exe."
    shown.shot("setup-editor-stored")
    shown.close()


@pytest.mark.parametrize("path, refusal", [
    (LAUNCHER, "that is this launcher, not an editor: it would start "
               "itself"),
    (NO_PROGRAM, "that is no program that Windows can start"),
    (SETUP, "that is a program of Zarvo Launcher's own, not an editor"),
])
def test_a_refused_editor_is_said_and_the_old_one_kept(wine, window, path,
                                                       refusal):
    wine.configure(RECORDER)
    shown = window()
    choose(shown, path)
    said = shown.wait_for(DETAILS, lambda text: "Not stored" in text)
    assert said.endswith("\nNot stored: %s: %s; ZarvoPath is unchanged."
                         % (path, refusal))
    assert said.startswith("ZarvoPath: " + RECORDER + "\n")
    assert wine.stored() == RECORDER
    # Once ZarvoPath holds another value, the refusal no longer stands.
    wine.configure(NO_PROGRAM)
    shown.drive("activate", TITLE)
    shown.wait_for(DETAILS, lambda text: text.startswith(
        "ZarvoPath: " + NO_PROGRAM) and "Not stored" not in text)
    shown.close()


def test_stores_the_editors_switches_behind_its_quoted_path(wine, window):
    wine.configure(RECORDER)
    shown = window()
    shown.drive("type", TITLE, str(SWITCHES), "-n --no-restore")
    shown.click(STORE_SWITCHES)
    said = shown.wait_for(DETAILS, lambda text: "Stored" in text)
    value = '"%s" -n --no-restore' % RECORDER
    assert wine.stored() == value
    assert said.startswith("ZarvoPath: %s\nIt starts the editor with these "
                           "switches behind its path: -n --no-restore\nIt "
                           "names an existing program." % value), said
    assert shown.text(SWITCHES) == "-n --no-restore"
    # A double quote in them is refused, and the value kept.
    shown.drive("type", TITLE, str(SWITCHES), '--config="a b"')
    shown.click(STORE_SWITCHES)
    said = shown.wait_for(DETAILS, lambda text: "Not stored" in text)
    assert said.endswith("Not stored: %s: switches can't hold a double "
                         "quote; ZarvoPath is unchanged." % RECORDER), said
    assert wine.stored() == value
    shown.close()


def ran(text):
    return "What the last step said:" in text and \
        not text.endswith("...")


def test_puts_in_place_and_takes_out_in_its_own_words(wine, window,
                                                      window_ready):
    launcher = window_ready
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    shown = window()
    shown.click(ROW_BUTTON + PLACES_ROW)
    installed = shown.wait_for(DETAILS, ran)
    by_window = holding(wine)
    assert by_window == {place: launcher for place in PLACES}
    assert installed.endswith("What the last step said:\n"
                              "Zarvo Launcher is in Notepad's places:\n" +
                              "".join("    %s: this launcher, put there "
                                      "now\n" % PLACES[place]
                                      for place in PLACES) +
                              HOME_LINE), installed
    assert shown.rows()[PLACES_ROW] == \
        "The launcher is in all of Notepad's places."
    shown.shot("setup-put-in-place")
    shown.click(ROW_BUTTON + PLACES_ROW)
    taken_out = shown.wait_for(DETAILS, lambda text: ran(text) and
                               text != installed)
    assert holding(wine) == {place: None for place in PLACES}
    for said in (installed, taken_out):
        last_step = said[said.index("What the last step said:"):]
        for word in ("install:", "uninstall:", ".cmd"):
            assert word not in last_step, last_step
    shown.close()

    # The scripts, from the same state, leave the places as the window
    # did.
    for script, after in ((INSTALL, by_window),
                          (UNINSTALL, {place: None for place in PLACES})):
        code, output, errors = run_in_cmd(wine, '"%s"' % script)
        assert (code, errors) == (0, [])
        assert holding(wine) == after


def test_marks_only_the_place_where_the_step_stopped(wine, window,
                                                     window_ready):
    wine.configure(RECORDER)
    fill(wine, {place: window_ready for place in PLACES})
    shown = window()
    let_go = hold(wine, PLACES["System32"], "read")
    try:
        shown.click(ROW_BUTTON + PLACES_ROW)
        said = shown.wait_for(DETAILS, ran)
    finally:
        let_go()
    lines = said.split("\n")
    assert lines[:4] == [
        "%s: this launcher" % PLACES["notepad"],
        "%s: this launcher" % PLACES["System32"],
        "    The last step stopped here (Windows error 32).",
        "%s: this launcher" % PLACES["SysWOW64"]], said
    assert "Another program holds the file open (Windows error 32): close " \
        "it, and press Take out again." in said, said
    assert ".cmd" not in said
    assert holding(wine) == {place: window_ready for place in PLACES}
    shown.close()


@pytest.mark.parametrize("row, uri, page", [
    (ALIAS, "ms-settings:advanced-apps", "App execution aliases"),
    (TEXT_FILES, "ms-settings:defaultapps", "Default apps"),
    (FEATURE, "ms-settings:optionalfeatures", "Optional features"),
])
def test_each_settings_button_opens_its_page(wine, window, roads, row, uri,
                                             page):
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
        shown.click(ROW_BUTTON + row)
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
    tools_filter = KEY + "\\1"
    shown = window()
    shown.click(ROW_BUTTON + DEBUGGER)
    shown.wait_for(STATUS, lambda text: text.startswith("Copied."))
    assert unescaped(shown.drive("clipboard", TITLE)) == \
        'reg delete "%s" /v Debugger /reg:64 /f\r\n' % tools_filter
    # Once that Debugger is gone, "Copied" no longer stands.
    wine.reg("delete", tools_filter, "/v", "Debugger", "/f", "/reg:64",
             check=True)
    shown.drive("activate", TITLE)
    shown.wait_for(STATUS, lambda text: text == "")
    shown.close()


def test_copies_no_command_that_cmd_would_change(wine, window, roads):
    wine.configure(RECORDER)
    write_as_windows_11(wine)
    add(wine, KEY + "\\a!b!", "FilterFullPath", "/d",
        "C:\\Windows\\notepad.exe")
    add(wine, KEY + "\\a!b!", "Debugger", "/d", OTHER_TOOL)
    wine.reg("delete", KEY + "\\1", "/f", "/reg:64", check=True)
    shown = window()
    controls = shown.controls()
    assert controls[ROW_TEXT + DEBUGGER].visible
    assert not controls[ROW_BUTTON + DEBUGGER].enabled
    assert "Registry Editor" in shown.details(DEBUGGER)
    shown.close()


def test_reads_the_state_again_when_activated_and_then_alone(wine, window):
    wine.configure(None)
    shown = window()
    assert shown.rows()[EDITOR] == "No editor is set for you yet."
    wine.configure(RECORDER)
    # Left for another window: nothing is read.
    assert shown.drive("deactivate", TITLE, str(ROW_TEXT + EDITOR)) == \
        "No editor is set for you yet.\n"
    shown.drive("activate", TITLE)
    shown.wait_for(ROW_TEXT + EDITOR,
                   lambda text: text == "Files open in recorder.exe.")
    shown.close()


@pytest.mark.parametrize("how", [
    pytest.param(("key", TITLE, "27"), id="Esc"),
    pytest.param(("key", TITLE, "13"), id="Enter"),
    pytest.param(("alt", TITLE, "F4"), id="Alt+F4"),
    pytest.param(("close", TITLE), id="the title bar's close"),
])
def test_closes_as_any_window_does(wine, window, how):
    """Enter as Close is the default button, and the focus starts on the
    rows, which take no Enter of their own."""
    shown = window()
    shown.drive(*how)
    assert shown.closed()


def test_alt_and_an_underlined_letter_presses_its_button(wine, window):
    """Alt+C is "&Choose the editor...": the Open dialog comes, and Esc
    there leaves the editor as it was."""
    wine.configure(RECORDER)
    shown = window()
    shown.drive("alt", TITLE, "c")
    shown.drive("key", OPEN_TITLE, "27")
    shown.drive("gone", OPEN_TITLE)
    assert wine.stored() == RECORDER
    shown.close()


def test_takes_a_real_click(wine, window):
    """xdotool moves the display's pointer and presses its button, as a
    hand on a mouse does: Close, clicked so, closes the window."""
    shown = window()
    found = subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", shown.desktop_window()],
        env=wine.env, capture_output=True, text=True, check=True, timeout=60)
    desktop = dict(line.split("=") for line in found.stdout.split())
    left, top = shown.client[:2]
    rect = shown.controls()[CLOSE].rect
    x = int(desktop["X"]) + left + (rect[0] + rect[2]) // 2
    y = int(desktop["Y"]) + top + (rect[1] + rect[3]) // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                    "click", "1"], env=wine.env, check=True, timeout=60)
    assert shown.closed()


@pytest.fixture
def stand_in(wine, window, window_ready):
    """The window beside a stand-in for zarvo-check.exe of the kind given,
    the places free and the editor set."""
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    return lambda kind: window(folder=STAND_INS,
                               environment={"ZARVO_STAND_IN": kind})


def test_closes_during_a_run_that_hangs_and_says_it_is_still_going(
        wine, stand_in):
    """A run that never ends: the state is not read again meanwhile, the
    run is said to be still going once it has taken long, and Close closes
    the window all the same."""
    shown = stand_in("hangs")
    shown.click(ROW_BUTTON + PLACES_ROW)
    shown.wait_for(DETAILS, lambda text: text.endswith(
        "Putting the launcher in place..."))
    controls = shown.controls()
    assert not controls[ROW_BUTTON + PLACES_ROW].enabled
    wine.configure(None)
    shown.drive("activate", TITLE)
    assert shown.rows()[EDITOR] == "Files open in recorder.exe."
    said = shown.wait_for(STATUS, lambda text: "still going" in text)
    assert said.startswith("Put in place is still going after 20 seconds")
    shown.close()


def test_a_run_that_says_nothing_is_said_to_have_said_nothing(wine,
                                                              stand_in):
    shown = stand_in("silent")
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, ran)
    assert said.endswith(
        "What the last step said:\nzarvo-check.exe ended with exit code 0 "
        "and did not say what it did in each place, so the step may not "
        "have been taken. Notepad's places are shown above as they are "
        "now."), said
    shown.close()


def test_believes_only_the_checker_it_started(wine, stand_in):
    """The stand-in's child connects to the pipe first, and writes that all
    is well and that a place stopped the step: none of it is shown or
    taken."""
    shown = stand_in("impostor")
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, ran)
    assert "Every place holds" not in said
    assert "stopped here" not in said
    assert said.endswith(
        "What the last step said:\nAnother program connected to the step's "
        "pipe before zarvo-check.exe: what it wrote is not shown, and what "
        "the step did can't be told. Notepad's places are shown above as "
        "they are now."), said
    assert shown.rows()[PLACES_ROW] == \
        "The launcher is not in Notepad's places yet."
    shown.close()


def test_a_run_that_refuses_is_no_failure(wine, stand_in):
    shown = stand_in("refuses")
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, ran)
    assert said.endswith("What the last step said:\nA stand-in refused: "
                         "nothing was changed."), said
    shown.close()


def test_a_run_that_crashes_is_said_with_its_status_code(wine, window):
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    shown = window(folder=CRASHES, environment={"ZARVO_EXIT_CODE": "C0000005"})
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, ran)
    assert "zarvo-check.exe ended with exit code 0xC0000005, so what it did " \
        "can't be told." in said, said
    shown.close()


def test_makes_its_pipe_one_of_a_kind(wine, window, window_ready):
    """Wine's trace of the call: the pipe is inbound, the first and only
    instance of its name, which is random, and refuses remote clients."""
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    shown = window(environment={"WINEDEBUG": "-all,trace+sync"})
    shown.click(ROW_BUTTON + PLACES_ROW)
    shown.wait_for(DETAILS, ran)
    shown.close()
    made = [line for line in shown.process.output.read_text(
        errors="replace").splitlines()
        if "CreateNamedPipeW" in line and "zarvo-setup-" in line]
    assert len(made) == 1, made
    name, open_mode, pipe_mode, instances = re.search(
        r'\(L"(.*?)", (0x[0-9a-f]+), (0x[0-9a-f]+), (\d+),', made[0]).groups()
    assert re.fullmatch(r"\\\\\\\\.\\\\pipe\\\\zarvo-setup-[0-9a-f]{32}",
                        name), name
    # PIPE_ACCESS_INBOUND, FILE_FLAG_FIRST_PIPE_INSTANCE, overlapped.
    assert int(open_mode, 16) == 0x40080001
    # PIPE_REJECT_REMOTE_CLIENTS.
    assert int(pipe_mode, 16) & 0x8
    assert instances == "1"

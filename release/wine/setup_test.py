"""zarvo-setup.exe, the release's window, under Wine on a private display:
started on a Wine virtual desktop of the size of a screen users have, at
their DPI, driven as a user drives it through window_driver.exe, with the
keyboard and the mouse (input as Windows takes it from a hand: keys,
mnemonics, Tab, Enter, Esc, clicks, one that activates the window), the
focus read after each step, read control by control, and photographed into
build/screenshots/. Stand-ins for zarvo-check.exe (pipe_end.exe under its
name) hang, say nothing, refuse, crash, write a NUL, say more than the
window holds, or let another program connect to the window's pipe
first."""

import contextlib
import re
import subprocess
import time

import pefile
import pytest

from release.wine.unpacked import HOME_LINE, INSTALL, UNINSTALL, hold, \
    older_launcher, release_program, run_in_cmd
from release.wine.window import ALIAS, ALL_WELL, ASKER, CLOSE, CRASHES, \
    DEBUGGER, DETAILS, EDITOR, FEATURE, LAUNCHER, NO_PROGRAM, \
    OPEN_TITLE, PLACES_ROW, ROW_BUTTON, ROW_LIST, SETUP, SIGN_IN, STAND_INS, \
    STATUS, STORE_SWITCHES, SWITCHES, TAKE_OUT, TEXT_FILES, TITLE, UNTOLD, \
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
    its text fits it; each row's button stands beside its row, level with
    the row's first line, and its state icon."""
    seen = [c for c in controls.values() if c.visible]
    width, height = shown.client[2:]
    for control in seen:
        assert inside(control.rect, [0, 0, width, height]), control
        assert not control.fits.startswith("no"), control
    for i, control in enumerate(seen):
        for other in seen[i + 1:]:
            assert not overlap(control.rect, other.rect), (control, other)
    rows = controls[ROW_LIST].rect
    gap = (7 * shown.dpi + 48) // 96  # as MulDiv rounds
    for item in shown.items:
        button = controls.get(ROW_BUTTON + item.data)
        if button is None or not button.visible:
            continue
        assert button.rect[1] == rows[1] + item.rect[1], (item, button)
        assert button.rect[0] - rows[2] == gap, (item, button)
        assert button.rect[3] - button.rect[1] <= item.rect[3] - item.rect[1]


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
        assert not controls[ROW_BUTTON + UNTOLD].visible \
            if ROW_BUTTON + UNTOLD in controls else True
        assert controls[ROW_BUTTON + DEBUGGER].enabled
        shown.close()


@pytest.mark.parametrize("dpi", [96, 192])
def test_a_smaller_or_wider_window_cuts_nothing_and_keeps_buttons_by_rows(
        wine, window, roads, dpi):
    """Made as small as it goes, at 100% and at 200%, the window keeps every
    row whole, the details scroll; made wide, each button stays beside its
    row."""
    wine.configure(RECORDER)
    roads()
    with screen_dpi(wine, dpi):
        shown = window(screen=(2560, 1440))
        # As a user drags the corner far up and to the left: Windows keeps
        # the window as large as it says it must be.
        shown.drive("size", TITLE, "100", "100")
        controls = shown.controls()
        assert shown.frame[2] - shown.frame[0] < 640 * dpi // 96
        check_laid_out(shown, controls)
        assert set(shown.rows()) == {EDITOR, PLACES_ROW, ALIAS, DEBUGGER,
                                     UNTOLD, TEXT_FILES, FEATURE}
        shown.shot("setup-every-row-smallest-%d-dpi" % dpi)
        shown.drive("size", TITLE, str(1580 * dpi // 96), "700")
        controls = shown.controls()
        check_laid_out(shown, controls)
        shown.shot("setup-every-row-wide-%d-dpi" % dpi)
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
EVERYWHERE = "The launcher is in all of Notepad's places, for every user " \
    "of this PC."
NOTHING_ELSE = "Nothing else takes Notepad's starts."
OPENS_NOTHING = "Notepad opens nothing until the launcher is put in place, " \
    "or Windows' Notepad is added back in Optional features."
WILL_OPEN = "Files will open in recorder.exe once the launcher is in " \
    "Notepad's places."

# Each state: what it sets up, from the launcher's bytes; the rows and their
# sentences; whether Put in place is shown and may be pressed; and Take
# out.
STATES = {
    # Wine's own Notepad in the places, no editor: as a user first finds
    # it.
    "first start": (
        lambda wine, launcher: wine.configure(None),
        {EDITOR: "No editor is set for you yet.",
         PLACES_ROW: "Another program is in each of Notepad's places.",
         FEATURE: "Windows' own Notepad may be in each of its places: "
                  "remove it in Optional features.",
         ALL_WELL: NOTHING_ELSE},
        (True, False), (False, False)),
    "all well": (
        lambda wine, launcher: (wine.configure(RECORDER),
                                put(wine, launcher, LAUNCHER_EVERYWHERE)),
        {EDITOR: "Files open in recorder.exe.",
         PLACES_ROW: EVERYWHERE,
         ALL_WELL: NOTHING_ELSE},
        (False, False), (True, True)),
    "free places": (
        lambda wine, launcher: (wine.configure(RECORDER),
                                put(wine, launcher, FREE)),
        {EDITOR: WILL_OPEN,
         PLACES_ROW: "The launcher is not in Notepad's places yet.",
         FEATURE: OPENS_NOTHING,
         ALL_WELL: NOTHING_ELSE},
        (True, True), (False, False)),
    # Not "all": a launcher of another version is to be replaced.
    "a launcher of another version": (
        lambda wine, launcher: (wine.configure(RECORDER), put(
            wine, launcher, {"notepad": "older", "System32": "launcher",
                             "SysWOW64": "launcher"})),
        {EDITOR: WILL_OPEN,
         PLACES_ROW: "A launcher of another version is in one of Notepad's "
                     "places.",
         ALL_WELL: NOTHING_ELSE},
        (True, True), (True, True)),
    # Windows' Notepad back in one place: Put in place is shown, for once
    # Optional features has taken it away, and Take out can be pressed.
    "another program beside the launcher": (
        lambda wine, launcher: (wine.configure(RECORDER), put(
            wine, launcher, {"notepad": "launcher", "System32": "other",
                             "SysWOW64": "launcher"})),
        {EDITOR: WILL_OPEN,
         PLACES_ROW: "Another program is in one of Notepad's places, the "
                     "launcher in the others.",
         FEATURE: "Windows' own Notepad may be in one of its places: remove "
                  "it in Optional features.",
         ALL_WELL: NOTHING_ELSE},
        (True, False), (True, True)),
    # A folder is no program: no row of Notepad's file for it.
    "a folder in a place": (
        lambda wine, launcher: (wine.configure(RECORDER),
                                a_folder_in_a_place(wine, launcher)),
        {EDITOR: WILL_OPEN,
         PLACES_ROW: "A folder is in one of Notepad's places.",
         ALL_WELL: NOTHING_ELSE},
        (True, False), (True, True)),
    # The release's own window is no editor.
    "its own window as the editor": (
        lambda wine, launcher: (wine.configure(SETUP),
                                put(wine, launcher, FREE)),
        {EDITOR: "The editor set, zarvo-setup.exe, is Zarvo Launcher's own, "
                 "no editor.",
         PLACES_ROW: "The launcher is not in Notepad's places yet.",
         FEATURE: OPENS_NOTHING,
         ALL_WELL: NOTHING_ELSE},
        (True, True), (False, False)),
}


def shown_and_enabled(controls, id):
    control = controls.get(id)
    return (control is not None and control.visible,
            control is not None and control.visible and control.enabled)


@pytest.mark.parametrize("state", STATES)
def test_shows_each_state_in_a_row_and_its_steps(wine, window, roads,
                                                 window_ready, state):
    setup, rows, put_in, take_out = STATES[state]
    setup(wine, window_ready)
    with wine.text_files_open_with(None):
        shown = window()
        controls = shown.controls()
    shown.shot("setup-%s" % state.replace(" ", "-"))
    assert shown.rows() == rows
    assert shown_and_enabled(controls, ROW_BUTTON + PLACES_ROW) == put_in
    assert shown_and_enabled(controls, TAKE_OUT) == take_out
    check_laid_out(shown, controls)
    # A button only where there is a step.
    for row in ROWS_WITH_BUTTONS:
        assert controls[ROW_BUTTON + row].visible == (row in rows and (
            row != PLACES_ROW or put_in[0])), row
    shown.close()


ROWS_WITH_BUTTONS = (EDITOR, PLACES_ROW, ALIAS, DEBUGGER, TEXT_FILES, FEATURE)


def test_says_why_it_cannot_change_the_places_without_its_checker(
        wine, window, window_ready):
    wine.configure(RECORDER)
    put(wine, window_ready, FREE)
    shown = window(folder=WITHOUT_CHECKER)
    controls = shown.controls()
    assert shown.rows()[PLACES_ROW] == \
        "zarvo-check.exe must be beside zarvo-setup.exe to change Notepad's " \
        "places."
    assert not controls[ROW_BUTTON + PLACES_ROW].enabled
    shown.close()


def choose(shown, path):
    """Chooses |path| in the Open dialog, as a user types it there."""
    shown.click(ROW_BUTTON + EDITOR)
    shown.keys("text:" + path, "Enter", title=OPEN_TITLE)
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
    assert shown.rows()[EDITOR] == \
        "Files will open in recorder.exe once the launcher is in Notepad's " \
        "places."
    # The focus is back where the choice began, and the editor's row shows
    # what became of it.
    shown.wait_for_focus(ROW_BUTTON + EDITOR)
    assert shown.selected() == [EDITOR]
    shown.shot("setup-editor-stored")
    shown.close()


def test_the_open_dialog_starts_where_programs_live(wine, window):
    wine.configure(None)
    shown = window()
    shown.keys("Alt+c")
    output = shown.drive("controls", OPEN_TITLE)
    # The folder box of the dialog, Look in, names the folder it shows.
    looks_in = [line.split("\t")[-1] for line in output.splitlines()
                if line.startswith("control\t1137\t")]
    assert looks_in == ["Program Files"], output
    shown.keys("Esc", title=OPEN_TITLE)
    shown.drive("gone", OPEN_TITLE)
    shown.wait_for_focus(ROW_BUTTON + EDITOR)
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
    with shown.covered():
        wine.configure(NO_PROGRAM)
    shown.wait_for(DETAILS, lambda text: text.startswith(
        "ZarvoPath: " + NO_PROGRAM) and "Not stored" not in text)
    shown.close()


def test_enter_in_the_switches_stores_them_and_keeps_the_window(wine,
                                                                window):
    """Typed where Alt+W leads, and stored by Enter there; a double quote
    refused, and what was typed left in the field."""
    wine.configure(RECORDER)
    shown = window()
    shown.keys("Alt+w")
    shown.wait_for_focus(SWITCHES)
    shown.keys("text:-n --no-restore", "Enter")
    said = shown.wait_for(DETAILS, lambda text: "Stored" in text)
    value = '"%s" -n --no-restore' % RECORDER
    assert wine.stored() == value
    assert said.startswith("ZarvoPath: %s\nIt starts the editor with these "
                           "switches behind its path: -n --no-restore\nIt "
                           "names an existing program." % value), said
    assert shown.text(SWITCHES) == "-n --no-restore"
    assert shown.focus() == SWITCHES
    # Alt+W selects what the field holds, and typing replaces it.
    shown.keys("Alt+w", 'text:--config="a b"', "Enter")
    said = shown.wait_for(DETAILS, lambda text: "Not stored" in text)
    assert said.endswith("Not stored: %s: switches can't hold a double "
                         "quote; ZarvoPath is unchanged." % RECORDER), said
    assert wine.stored() == value
    assert shown.text(SWITCHES) == '--config="a b"'
    # What is typed and not yet stored stays while the window reads the
    # state again.
    shown.keys("Alt+w", "text:--typed")
    shown.wait_for(SWITCHES, lambda text: text == "--typed")
    with shown.covered():
        pass
    # Once Alt+A has moved the focus, the reading at activation is done.
    shown.keys("Alt+a")
    shown.wait_for_focus(DETAILS)
    assert shown.text(SWITCHES) == "--typed"
    # Store switches, by its own mnemonic, stores them as Enter does.
    shown.keys("Alt+w", "text:-n", "Alt+s")
    shown.wait_for(DETAILS, lambda text: text.startswith(
        'ZarvoPath: "%s" -n\n' % RECORDER))
    assert wine.stored() == '"%s" -n' % RECORDER
    shown.close()


def ran(text):
    return "What the last step said:" in text and \
        not text.endswith("...")


def answer(shown, key):
    """Answers the message box the window shows with |key|; gives what it
    asked."""
    asked = shown.box()
    shown.keys(key)
    return asked


TAKE_OUT_QUESTION = (
    "Take out takes the launcher out of Notepad's places for every user of "
    "this PC, and removes Zarvo Launcher: its files, its entry in Installed "
    "apps, its shortcut in the Start menu and the check at sign-in. Notepad "
    "then opens nothing until Windows' own Notepad is added back in "
    "Settings > System > Optional features. Each user's editor stays "
    "set.\n\nTake Zarvo Launcher out?")


def test_puts_in_place_and_takes_out_once_asked_in_its_own_words(
        wine, window, window_ready):
    launcher = window_ready
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    shown = window()
    # Alt+P, Put in place's mnemonic.
    shown.keys("Alt+p")
    installed = shown.wait_for(DETAILS, ran)
    by_window = holding(wine)
    assert by_window == {place: launcher for place in PLACES}
    assert installed.endswith("What the last step said:\n"
                              "Zarvo Launcher is in Notepad's places:\n" +
                              "".join("    %s: this launcher, put there "
                                      "now\n" % PLACES[place]
                                      for place in PLACES) +
                              HOME_LINE), installed
    assert shown.rows()[PLACES_ROW] == EVERYWHERE
    # The focus on the step's row, whose details say what it did; Put in
    # place, done, is gone.
    assert shown.focus() == ROW_LIST
    assert shown.selected() == [PLACES_ROW]
    shown.shot("setup-put-in-place")

    # Take out asks first; No, the default, leaves all as it is.
    shown.click(TAKE_OUT)
    asked = answer(shown, "Enter")
    assert asked.text == TAKE_OUT_QUESTION
    assert asked.buttons == {6: "&Yes", 7: "&No"}
    assert asked.focus == 7
    shown.wait_for_focus(TAKE_OUT)
    assert holding(wine) == by_window
    # Yes takes it out.
    shown.keys("Space")
    answer(shown, "Alt+y")
    taken_out = shown.wait_for(DETAILS, lambda text: ran(text) and
                               text != installed)
    assert holding(wine) == {place: None for place in PLACES}
    assert "Notepad's places:" in taken_out
    for said in (installed, taken_out):
        last_step = said[said.index("What the last step said:"):]
        for word in ("install:", "uninstall:", ".cmd"):
            assert word not in last_step, last_step
    # Take out, done, is gone, and the focus with it.
    controls = shown.controls()
    assert not controls[TAKE_OUT].visible
    assert shown.focused == ROW_LIST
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
        shown.click(TAKE_OUT)
        answer(shown, "Alt+y")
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
    # Pressed again once the place is free, it takes the launcher out, and
    # the mark of the run before is gone.
    shown.click(TAKE_OUT)
    answer(shown, "Alt+y")
    said = shown.wait_for(DETAILS, lambda text: ran(text) and
                          "stopped here" not in text)
    assert holding(wine) == {place: None for place in PLACES}
    shown.close()


@contextlib.contextmanager
def settings_recorded(wine):
    """A handler for ms-settings:, as Windows has one, is the recorder, in
    each view of the classes the window may read."""
    handler = "HKCR\\ms-settings"
    for view in wine.class_views():
        wine.reg("add", handler, "/v", "URL Protocol", "/d", "", "/f", *view,
                 check=True)
        wine.reg("add", handler + "\\shell\\open\\command", "/ve", "/d",
                 '"%s" "%%1"' % RECORDER, "/f", *view, check=True)
    try:
        yield
    finally:
        for view in wine.class_views():
            wine.reg("delete", handler, "/f", *view, check=True)


@pytest.mark.parametrize("row, mnemonic, uri, page", [
    (ALIAS, "x", "ms-settings:advanced-apps", "App execution aliases"),
    (TEXT_FILES, "d", "ms-settings:defaultapps", "Default apps"),
    (FEATURE, "f", "ms-settings:optionalfeatures", "Optional features"),
])
def test_each_settings_button_opens_its_page(wine, window, roads, row,
                                             mnemonic, uri, page):
    """Clicked, and by its mnemonic."""
    wine.configure(RECORDER)
    roads()
    with settings_recorded(wine):
        shown = window()
        shown.click(ROW_BUTTON + row)
        record = wine.record()
        shown.wait_for(STATUS, lambda text: text != "")
        assert record is not None
        assert record[1] == '"%s" "%s"' % (RECORDER, uri)
        assert shown.text(STATUS) == "Opened Settings: %s." % page
        # The window's recorders write where the first did: that record
        # goes, for the next to be seen.
        wine.host_path(wine.env["ZARVO_RECORD"]).unlink()
        shown.keys("Alt+" + mnemonic)
        record = wine.record()
    assert record is not None
    assert record[1] == '"%s" "%s"' % (RECORDER, uri)
    shown.close()


def test_copies_the_command_that_removes_another_tools_debugger(
        wine, window, roads):
    wine.configure(RECORDER)
    roads()
    tools_filter = KEY + "\\1"
    shown = window()
    shown.click(ROW_BUTTON + DEBUGGER)
    shown.wait_for(STATUS, lambda text: text == "Copied. Paste it into a "
                   "Command Prompt opened as administrator.")
    assert unescaped(shown.drive("clipboard", TITLE)) == \
        'reg delete "%s" /v Debugger /reg:64 /f\r\n' % tools_filter
    # Once that Debugger is gone, "Copied" no longer stands.
    with shown.covered():
        wine.reg("delete", tools_filter, "/v", "Debugger", "/f", "/reg:64",
                 check=True)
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
    assert DEBUGGER in shown.rows()
    assert not controls[ROW_BUTTON + DEBUGGER].enabled
    assert "Registry Editor" in shown.details(DEBUGGER)
    shown.close()


def test_shows_a_debugger_with_direction_controls_by_their_numbers(
        wine, window, roads):
    """A Debugger that, with its controls at work, reads as a .exe.txt;
    shown, each control is its number."""
    wine.configure(RECORDER)
    write_as_windows_11(wine)
    tools_filter = KEY + "\\1"
    add(wine, tools_filter, "Debugger", "/d",
        "C:\\Tools\\\u202eexe.dab\u202c.txt")
    shown = window()
    said = shown.details(DEBUGGER)
    assert "C:\\Tools\\<U+202E>exe.dab<U+202C>.txt" in said, said
    assert "\u202e" not in said and "\u202c" not in said
    shown.close()


def test_reads_the_state_again_when_activated_and_then_alone(wine, window):
    wine.configure(None)
    shown = window()
    assert shown.rows()[EDITOR] == "No editor is set for you yet."
    with shown.covered():
        wine.configure(RECORDER)
        # Left for another window: nothing is read.
        assert shown.rows()[EDITOR] == "No editor is set for you yet."
    shown.wait_until(lambda controls: shown.rows()[EDITOR].startswith(
        "Files will open in recorder.exe"), "the editor read again")
    shown.close()


def test_a_click_that_activates_the_window_presses_only_what_was_there(
        wine, window, window_ready):
    """The user clicks Put in place in a window left behind another; as
    the click activates it, it reads the state again. Where that changed
    meanwhile (a launcher of another version was put in a place), the
    click presses nothing, and the next one is of the new state; where
    nothing changed, the click presses Put in place."""
    wine.configure(RECORDER)
    put(wine, window_ready, FREE)
    shown = window()
    with shown.covered():
        put(wine, window_ready, {"notepad": "older", "System32": None,
                                 "SysWOW64": None})
        shown.click(ROW_BUTTON + PLACES_ROW)
        shown.wait_until(lambda controls: shown.active, "the window active")
    # Keys pressed now go after the click: once Alt+A has moved the focus,
    # the click has been handled.
    shown.keys("Alt+a")
    shown.wait_for_focus(DETAILS)
    assert shown.rows()[PLACES_ROW] == \
        "A launcher is in one of Notepad's places, not all."
    assert "What the last step said" not in shown.text(DETAILS)
    assert holding(wine)["notepad"] == older_launcher(window_ready)
    assert holding(wine)["System32"] is None
    # Clicked again, it puts the launcher in place.
    shown.click(ROW_BUTTON + PLACES_ROW)
    shown.wait_for(DETAILS, ran)
    assert holding(wine) == {place: window_ready for place in PLACES}
    shown.close()

    # Nothing changed: the click that activates the window presses.
    wine.run(SETUP, "/uninstall", "/quiet")
    put(wine, window_ready, FREE)
    shown = window()
    with shown.covered():
        shown.click(ROW_BUTTON + PLACES_ROW)
        shown.wait_for(DETAILS, ran)
    assert holding(wine) == {place: window_ready for place in PLACES}
    shown.close()


def test_a_click_where_a_button_moved_presses_nothing(wine, window, roads):
    """The Notepad app's alias is turned off while the window is behind
    another: its row goes, and the Debugger's row, with Copy the command,
    moves up to where the click lands. The click copies nothing."""
    wine.configure(RECORDER)
    roads()
    shown = window()
    shown.controls()
    with shown.covered():
        alias(wine).unlink()
        shown.click(ROW_BUTTON + ALIAS)
        shown.wait_until(lambda controls: shown.active, "the window active")
    shown.keys("Alt+a")
    shown.wait_for_focus(DETAILS)
    assert ALIAS not in shown.rows()
    assert shown.text(STATUS) == ""
    shown.close()


def test_the_focus_leaves_a_button_whose_row_goes(wine, window, roads):
    """On Open App execution aliases when the alias is turned off, the
    focus moves to the rows; Space there opens nothing."""
    wine.configure(RECORDER)
    roads()
    with settings_recorded(wine):
        shown = window()
        shown.click(ROW_LIST, 0)
        # Past Choose the editor, and Put in place, which can't be pressed.
        shown.keys("Tab", "Tab")
        shown.wait_for_focus(ROW_BUTTON + ALIAS)
        with shown.covered():
            alias(wine).unlink()
        shown.wait_until(lambda controls: ALIAS not in shown.rows(),
                         "the alias's row gone")
        assert shown.focus() == ROW_LIST
        shown.keys("Space", "Alt+a")
        shown.wait_for_focus(DETAILS)
        assert shown.text(STATUS) == ""
    shown.close()


def visible_mnemonics(controls):
    return [re.search(r"&(\w)", control.text).group(1).lower()
            for control in controls.values()
            if control.visible and re.search(r"&(\w)", control.text)]


def test_tab_goes_through_what_can_be_pressed_and_each_mnemonic_is_one(
        wine, window, roads, window_ready):
    """In order, skipping what is hidden or disabled, and round; Shift+Tab
    back. With every row shown, no two controls share a mnemonic, and
    Alt+A reaches the details."""
    wine.configure(RECORDER)
    put(wine, window_ready, FREE)
    shown = window()
    assert shown.focus() == ROW_LIST
    order = [ROW_BUTTON + EDITOR, ROW_BUTTON + PLACES_ROW,
             ROW_BUTTON + FEATURE, SWITCHES, STORE_SWITCHES, SIGN_IN,
             DETAILS, CLOSE, ROW_LIST]
    for control in order:
        shown.keys("Tab")
        shown.wait_for_focus(control)
    shown.keys("Shift+Tab")
    shown.wait_for_focus(CLOSE)
    shown.close()

    roads()
    shown = window()
    controls = shown.controls()
    letters = visible_mnemonics(controls)
    assert len(letters) == len(set(letters)), letters
    assert "a" in letters
    shown.keys("Alt+a")
    shown.wait_for_focus(DETAILS)
    shown.close()


def test_enter_on_a_row_presses_its_step_or_nothing(wine, window,
                                                    window_ready):
    """Enter on the editor's row opens the Open dialog; on the row of all
    being well it does nothing, and the window stays."""
    wine.configure(RECORDER)
    put(wine, window_ready, FREE)
    shown = window()
    index = {item.data: item.index for item in shown.items}
    shown.click(ROW_LIST, index[ALL_WELL])
    shown.keys("Enter", "Up")
    shown.wait_until(lambda controls: shown.selected() == [FEATURE],
                     "the row above selected")
    shown.keys("Home", "Enter")
    shown.keys("Esc", title=OPEN_TITLE)
    shown.drive("gone", OPEN_TITLE)
    assert wine.stored() == RECORDER
    shown.close()


@pytest.mark.parametrize("how", [
    pytest.param(("keys", TITLE, "Esc"), id="Esc"),
    pytest.param(("keys", TITLE, "Alt+F4"), id="Alt+F4"),
    pytest.param(("closebox", TITLE), id="the title bar's close"),
    pytest.param(("click", TITLE, str(CLOSE)), id="Close"),
])
def test_closes_as_any_window_does(wine, window, how):
    shown = window()
    shown.drive(*how)
    assert shown.closed()


def test_alt_and_an_underlined_letter_presses_its_button(wine, window):
    """Alt+C is "&Choose the editor...": the Open dialog comes, and Esc
    there leaves the editor as it was, and the focus on the button."""
    wine.configure(RECORDER)
    shown = window()
    shown.keys("Alt+c")
    shown.keys("Esc", title=OPEN_TITLE)
    shown.drive("gone", OPEN_TITLE)
    assert wine.stored() == RECORDER
    shown.wait_for_focus(ROW_BUTTON + EDITOR)
    shown.close()


def test_takes_a_click_of_the_x_servers_pointer(wine, window):
    """xdotool moves the display's pointer and presses its button, as a
    hand on a mouse does, through the X server and Wine's driver: Close,
    clicked so, closes the window."""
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


def test_shows_a_long_name_without_blanks_whole_in_its_details(
        wine, window, window_ready):
    """A path of 259 letters, no blank in it: its row shows the name's
    beginning and end, ".exe" included, an ellipsis between; its details,
    the whole path."""
    folder = "C:\\" + "l" * 120
    path = folder + "\\" + "n" * (259 - len(folder) - 1 - 4) + ".exe"
    assert len(path) == 259
    wine.host_path(folder).mkdir(exist_ok=True)
    wine.copy(wine.host_path(RECORDER), path)
    wine.configure(path)
    put(wine, window_ready, FREE)
    shown = window()
    sentence = shown.rows()[EDITOR]
    name = path.rsplit("\\", 1)[1]
    assert sentence == "Files will open in %s\u2026%s once the launcher is " \
        "in Notepad's places." % (name[:24], name[-23:]), sentence
    assert path in shown.details(EDITOR)
    shown.shot("setup-long-name")
    shown.close()


@pytest.fixture
def stand_in(wine, window, window_ready):
    """The window beside a stand-in for zarvo-check.exe of the kind given,
    the places free and the editor set."""
    wine.configure(RECORDER)
    fill(wine, {place: None for place in PLACES})
    return lambda kind: window(folder=STAND_INS,
                               environment={"ZARVO_STAND_IN": kind})


def test_a_run_that_hangs_leaves_the_keys_working_and_esc_closes(
        wine, stand_in):
    """A run that never ends: the focus leaves the disabled button for the
    rows, Tab goes on, the state is not read again meanwhile, the run is
    said to be still going once it has taken long, and Esc closes the
    window all the same."""
    shown = stand_in("hangs")
    pressed = time.monotonic()
    shown.click(ROW_BUTTON + PLACES_ROW)
    shown.wait_for(DETAILS, lambda text: text.endswith(
        "Putting the launcher in place..."))
    controls = shown.controls()
    # Not said before it is so.
    assert controls[STATUS].text == ""
    assert not controls[ROW_BUTTON + PLACES_ROW].enabled
    assert shown.focused == ROW_LIST
    shown.keys("Tab")
    shown.wait_until(lambda controls: shown.focused not in (0, ROW_LIST),
                     "the focus on past the rows")
    with shown.covered():
        wine.configure(None)
    assert shown.rows()[EDITOR] == WILL_OPEN
    said = shown.wait_for(STATUS, lambda text: "still going" in text)
    assert time.monotonic() - pressed >= 20
    assert said.startswith("Put in place is still going after 20 seconds")
    shown.keys("Esc")
    assert shown.closed()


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
    # The place where it stopped, with no error where no call failed.
    assert said.split("\n")[1:4] == [
        "%s: nothing" % PLACES["System32"],
        "    The last step stopped here.",
        "%s: nothing" % PLACES["SysWOW64"]], said
    shown.close()


def test_a_nul_in_what_a_run_says_is_shown_and_the_verdict_kept(wine,
                                                                stand_in):
    shown = stand_in("nul")
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, ran)
    assert said.endswith(
        "What the last step said:\nBefore a NUL<U+0000>after it.\n"
        "zarvo-check.exe ended with exit code 0xC0000005, so what it did "
        "can't be told. Press Put in place again: it cleans up after a run "
        "that was cut short. Notepad's places are shown above as they are "
        "now."), said
    shown.close()


def test_a_run_that_says_more_than_the_window_holds_is_cut_marked(
        wine, stand_in):
    shown = stand_in("floods")
    shown.click(ROW_BUTTON + PLACES_ROW)
    said = shown.wait_for(DETAILS, ran)
    assert said.endswith(
        "\n(more than this window holds)\n"
        "zarvo-check.exe ended with exit code 0 and did not say what it did "
        "in each place, so the step may not have been taken. Notepad's "
        "places are shown above as they are now."), said[-600:]
    # What the run said, line by line, until the mark.
    line = "".join(" " if i % 6 == 0 else chr(ord("a") + i % 26)
                   for i in range(1, 58))
    run_lines = said[said.index("What the last step said:\n"):].split(
        "\n")[1:-2]
    assert len(run_lines) > 500
    assert set(run_lines[:-1]) == {line}, run_lines[-3:]
    assert line.startswith(run_lines[-1])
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

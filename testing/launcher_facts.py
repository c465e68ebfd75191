"""The launcher's facts as the tests of notepad.exe see them, under Wine
and under the emulator, and the starts that no row of launch_cases.txt can
hold."""

# The tests' own folder in a prefix: the launcher, and the helpers beside it.
HELPERS = "C:\\zarvo"
LAUNCHER = HELPERS + "\\notepad.exe"

EDITOR_KEY = "Software\\Zarvo"  # under HKEY_CURRENT_USER
EDITOR_PATH_VALUE = "ZarvoPath"
MESSAGE = "Couldn't find Zarvo.exe! Try to find this file and run it."
MESSAGE_CAPTION = "Error"

SW_HIDE, SW_SHOWNORMAL, SW_SHOWMAXIMIZED = 0, 1, 3
SW_SHOWMINNOACTIVE = 7

# (case, the launcher's raw command line, its show state, the tail the editor
# is handed behind its path): what no row of launch_cases.txt holds, a show
# state other than the normal one, or a tail of thousands of characters.
STARTS_BEYOND_THE_TABLE = [
    ("started hidden", "notepad.exe a.txt", SW_HIDE, '"a.txt"'),
    ("started minimised", "notepad.exe a.txt", SW_SHOWMINNOACTIVE,
     '"a.txt"'),
    ("started maximised", "notepad.exe a.txt", SW_SHOWMAXIMIZED, '"a.txt"'),
    ("tail of 32,000 characters", "notepad.exe " + "b c" * 10666 + "dd",
     SW_SHOWNORMAL, '"' + "b c" * 10666 + 'dd"'),
    # Three bytes a letter in UTF-8: a command of 65,424 bytes, close to the
    # 65,534 that a narrow string holds.
    ("tail of 21,800 CJK letters", "notepad.exe " + "日" * 21800,
     SW_SHOWNORMAL, '"' + "日" * 21800 + '"'),
]

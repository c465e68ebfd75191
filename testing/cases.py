"""What the tests of notepad.exe share, under Wine and under the emulator:
the launcher's facts as a test sees them, and the command lines it is
started with."""

EDITOR_KEY = "Software\\Zarvo"  # under HKEY_CURRENT_USER
EDITOR_PATH_VALUE = "ZarvoPath"
MESSAGE = "Couldn't find Zarvo.exe! Try to find this file and run it."
MESSAGE_CAPTION = "Error"

SW_HIDE, SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED = 0, 1, 2, 3
SW_SHOWMINNOACTIVE = 7

# (case, the launcher's raw command line, its show state, the tail the editor
# is handed behind its path, or None for the path alone)
COMMAND_LINES = [
    ("no argument", "notepad.exe", SW_SHOWNORMAL, None),
    ("blanks behind the name", "notepad.exe   ", SW_SHOWNORMAL, None),
    ("quoted name alone", '"C:\\zarvo\\notepad.exe"', SW_SHOWNORMAL, None),
    ("plain name and file", "notepad.exe C:\\a.txt", SW_SHOWNORMAL,
     '"C:\\a.txt"'),
    ("quoted name and file", '"C:\\zarvo\\notepad.exe"  C:\\a.txt',
     SW_SHOWNORMAL, '"C:\\a.txt"'),
    ("file right behind the quoted name", '"C:\\zarvo\\notepad.exe"C:\\a.txt',
     SW_SHOWNORMAL, '"C:\\a.txt"'),
    ("file name with blanks", "notepad.exe C:\\my files\\a b.txt",
     SW_SHOWNORMAL, '"C:\\my files\\a b.txt"'),
    ("file name already quoted", 'notepad.exe "C:\\my files\\a b.txt"',
     SW_SHOWNORMAL, '"C:\\my files\\a b.txt"'),
    ("several quoted names", 'notepad.exe "a.txt" "b.txt"', SW_SHOWNORMAL,
     '"a.txt" "b.txt"'),
    ("opening quote only", 'notepad.exe "a b.txt', SW_SHOWNORMAL,
     '"a b.txt"'),
    ("closing quote only", 'notepad.exe a b.txt"', SW_SHOWNORMAL,
     '"a b.txt"'),
    ("unclosed quote", '"C:\\zarvo\\notepad.exe a.txt', SW_SHOWNORMAL,
     '"C:\\zarvo\\notepad.exe a.txt"'),
    ("lone quote", 'notepad.exe "', SW_SHOWNORMAL, '"'),
    ("one character", "notepad.exe x", SW_SHOWNORMAL, '"x"'),
    ("blanks at the end", "notepad.exe a.txt  ", SW_SHOWNORMAL, '"a.txt  "'),
    ("tab behind an unquoted name", "notepad.exe\ta.txt", SW_SHOWNORMAL, None),
    ("tab behind a quoted name", '"notepad.exe"\ta.txt', SW_SHOWNORMAL,
     '"\ta.txt"'),
    ("tab inside a quoted name", '"\tnotepad.exe" a.txt', SW_SHOWNORMAL,
     '"a.txt"'),
    ("started hidden", "notepad.exe a.txt", SW_HIDE, '"a.txt"'),
    ("started minimised", "notepad.exe a.txt", SW_SHOWMINNOACTIVE,
     '"a.txt"'),
    ("started maximised", "notepad.exe a.txt", SW_SHOWMAXIMIZED, '"a.txt"'),
    ("tail of 300 characters", "notepad.exe " + "a" * 300, SW_SHOWNORMAL,
     '"' + "a" * 300 + '"'),
    ("tail of 32,000 characters", "notepad.exe " + "b c" * 10666 + "dd",
     SW_SHOWNORMAL, '"' + "b c" * 10666 + 'dd"'),
    # Names outside the system's ANSI code page: the launcher runs in UTF-8.
    ("Cyrillic name with blanks", "notepad C:\\Документы\\Привет мир.txt",
     SW_SHOWNORMAL, '"C:\\Документы\\Привет мир.txt"'),
    ("quoted CJK name", 'notepad "C:\\日本語\\メモ 1.txt"', SW_SHOWNORMAL,
     '"C:\\日本語\\メモ 1.txt"'),
    ("emoji, outside the Basic Multilingual Plane", "notepad C:\\notes 📝.txt",
     SW_SHOWNORMAL, '"C:\\notes 📝.txt"'),
    ("letters a best fit would change", "notepad C:\\Ελληνικά ŁÓDŹ.txt",
     SW_SHOWNORMAL, '"C:\\Ελληνικά ŁÓDŹ.txt"'),
    ("Latin-1 name", "notepad C:\\café.txt", SW_SHOWNORMAL, '"C:\\café.txt"'),
    ("CJK letter right behind the quoted name", '"C:\\メモ\\notepad.exe"日.txt',
     SW_SHOWNORMAL, '"日.txt"'),
    # Three bytes a letter in UTF-8: a command of 65,424 bytes, close to the
    # 65,534 that a narrow string holds.
    ("tail of 21,800 CJK letters", "notepad.exe " + "日" * 21800,
     SW_SHOWNORMAL, '"' + "日" * 21800 + '"'),
]

"""Windows 11's roads into Notepad's places, laid in a prefix as Windows 11
lays them, for the suites that look at them: the start options' key in the
registry's 64-bit view, the Notepad app's execution alias, another tool's
Debugger, and a class of its own for .txt files."""

KEY = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File " \
    "Execution Options\\notepad.exe"
PACKAGE = "Microsoft.WindowsNotepad_8wekyb3d8bbwe"
# Windows 11's subkeys: a number each, naming the place it filters.
FILTERS = {"0": "C:\\Windows\\System32\\notepad.exe",
           "1": "C:\\Windows\\notepad.exe",
           "2": "C:\\Windows\\SysWOW64\\notepad.exe"}
OTHER_TOOL = "C:\\Tools\\other editor.exe -z"
TEXT_CLASS = "HKCR\\zarvotest.txt"


def alias(wine):
    """The host path of the Notepad app's execution alias for this user."""
    returncode, output = wine.run("cmd", "/c", "echo", "%LOCALAPPDATA%")
    assert returncode == 0, output
    return wine.host_path(output.strip() +
                          "\\Microsoft\\WindowsApps\\notepad.exe")


def add(wine, key, name, *value):
    wine.reg("add", key, "/v", name, *value, "/f", "/reg:64", check=True)


def write_as_windows_11(wine):
    add(wine, KEY, "UseFilter", "/t", "REG_DWORD", "/d", "1")
    for subkey, path in FILTERS.items():
        add(wine, KEY + "\\" + subkey, "FilterFullPath", "/d", path)
        add(wine, KEY + "\\" + subkey, "AppExecutionAliasRedirect", "/t",
            "REG_DWORD", "/d", "1")
        add(wine, KEY + "\\" + subkey, "AppExecutionAliasRedirectPackages",
            "/d", PACKAGE)

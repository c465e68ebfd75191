"""The release installed as a Windows app, as the Wine suites read it: its
home's files, its entry in Installed apps as reg and Wine's uninstaller
show it, its shortcut's own fields, the machine's defaults, the check at
sign-in, what Windows removes when it next starts; the release as a
package manager or Installed apps runs its uninstall; and a release of
another version made from this one's bytes."""

import struct

import pefile

from release.wine.unpacked import ENTRY, FOLDER, HOME, MACHINE, PENDING, \
    PER_USER, RUN, SHORTCUT
from testing.places import PLACES, holding
from testing.wait import SLOW_START, wait_until

FILES = ("zarvo-setup.exe", "zarvo-check.exe", "notepad.exe", "README.txt")
PROGRAMS = FILES[:3]
# A download of the release, which the user removes once it is installed.
DOWNLOAD = "C:\\users\\Public\\Downloads\\Zarvo Launcher 1.0 (x86) & co"
SETUP = HOME + "\\zarvo-setup.exe"
SIGN_IN_COMMAND = '"%s" /signin' % SETUP
QUIET = '"%s" /uninstall /quiet' % SETUP
FREE = {place: None for place in PLACES}


def entry(wine):
    """The entry's values in Installed apps, by name, as reg prints them,
    or None where there is no entry."""
    returncode, output = wine.run("reg", "query", ENTRY, "/reg:32")
    if returncode != 0:
        return None
    values = {}
    for line in output.splitlines():
        fields = line.strip().split("    ")
        if len(fields) == 3:
            values[fields[0]] = fields[2]
        elif len(fields) == 2 and fields[1].startswith("REG_"):
            values[fields[0]] = ""
    return values


def listed(wine):
    """What Wine's uninstaller lists, a line each."""
    returncode, output = wine.run("uninstaller", "--list")
    assert returncode == 0, output
    return output.splitlines()


def reg_value(wine, key, name, *view):
    """|key|'s value |name| as reg prints it, "" for an empty text, or None
    where it is missing."""
    returncode, output = wine.run("reg", "query", key, "/v", name, *view)
    if returncode != 0:
        return None
    fields = output.strip().splitlines()[-1].strip().split("    ")
    return fields[2] if len(fields) == 3 else ""


def run_value(wine):
    """The command of the check at sign-in, or None."""
    return reg_value(wine, RUN, "Zarvo Launcher", "/reg:64")


def sign_in_default(wine):
    """Whether the check at sign-in runs for users who did not choose, as
    the machine's default says: "0x1", "0x0", or None."""
    return reg_value(wine, MACHINE, "SignInCheck", "/reg:32")


def shortcut(wine):
    """Where the Start menu's shortcut leads, its description and its
    working folder, read from the .lnk file's own fields; None where there
    is none."""
    host = wine.host_path(SHORTCUT)
    if not host.exists():
        return None
    data = host.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # the target as an item list, skipped
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # the target's path on its volume
        size, _, _, _, path_at = struct.unpack_from("<5I", data, at)
        end = data.index(b"\0", at + path_at)
        target = data[at + path_at:end].decode("latin-1")
        at += size
    strings = {}
    for bit, name in ((0x4, "description"), (0x8, "relative"),
                      (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            strings[name] = data[at + 2:at + 2 + 2 * count].decode(
                "utf-16-le").rstrip("\0")
            at += 2 + 2 * count
    return target, strings.get("description"), strings.get("folder")


def pending(wine):
    """What Windows removes when it next starts, a path each."""
    returncode, output = wine.run("reg", "query", PENDING, "/v",
                                  "PendingFileRenameOperations")
    if returncode != 0:
        return []
    value = output.strip().splitlines()[-1].split("    ")[-1]
    names = value.split("\\0")
    # Each pair: the file, and "" for where it goes: nowhere.
    return [name[len("\\??\\"):] for name in names[0::2] if name]


def home_files(wine):
    home = wine.host_path(HOME)
    return sorted(path.name for path in home.iterdir()) \
        if home.exists() else None


def release_bytes(wine, folder=FOLDER):
    return {name: wine.host_path(folder + "\\" + name).read_bytes()
            for name in FILES}


def expect_installed(wine, launcher, sign_in=True):
    """Checks that the release is installed as an app: its files in its
    home, the launcher in every place, its entry listed, its shortcut, and
    the check at sign-in where |sign_in|."""
    assert {name: wine.host_path(HOME + "\\" + name).read_bytes()
            for name in FILES} == release_bytes(wine)
    assert holding(wine) == {place: launcher for place in PLACES}
    values = entry(wine)
    assert values is not None
    for name, value in {
            "DisplayName": "Zarvo Launcher",
            "DisplayVersion": "1.0.0.1",
            "Publisher": "Zarvo Project",
            "DisplayIcon": SETUP + ",0",
            "InstallLocation": HOME,
            "UninstallString": '"%s" /uninstall' % SETUP,
            "QuietUninstallString": QUIET,
            "ModifyPath": '"%s"' % SETUP,
            "NoRepair": "0x1"}.items():
        assert values.get(name) == value, (name, values)
    size = sum(len(data) for data in release_bytes(wine).values())
    assert values["EstimatedSize"] == hex((size + 1023) // 1024)
    assert "Zarvo Launcher|||Zarvo Launcher" in listed(wine)
    assert shortcut(wine) == (
        SETUP, "Sets up Zarvo Launcher: the editor, Notepad's places, and "
        "what else takes their starts.", HOME)
    assert run_value(wine) == SIGN_IN_COMMAND
    assert sign_in_default(wine) == ("0x1" if sign_in else "0x0")
    assert reg_value(wine, PER_USER, "StubPath", "/reg:64") == \
        '"%s" /peruser' % SETUP


def expect_removed(wine, kept):
    """Checks that nothing of the release is left but what Windows removes
    when it next starts: the places hold what they held before (|kept|),
    no entry, shortcut or check at sign-in; then restarts Wine's Windows,
    after which the home is gone."""
    assert holding(wine) == kept
    assert entry(wine) is None
    assert "Zarvo Launcher|||Zarvo Launcher" not in listed(wine)
    assert shortcut(wine) is None
    assert run_value(wine) is None
    for key, view in ((MACHINE, "/reg:32"), (PER_USER, "/reg:64")):
        assert wine.run("reg", "query", key, view)[0] != 0, key
    left = [HOME + "\\" + name for name in home_files(wine) or []]
    assert set(left) <= set(pending(wine)), (left, pending(wine))
    returncode, output = wine.run("wineboot", "-r", timeout=120)
    assert returncode == 0, output
    assert home_files(wine) is None


def install_quietly(wine, launcher):
    """Runs the unpacked release's quiet install, as a package manager runs
    it, and checks that the release is installed whole."""
    returncode, output = wine.run(FOLDER + "\\zarvo-setup.exe", "/install",
                                  "/quiet")
    assert returncode == 0, output
    expect_installed(wine, launcher)


def listed_by_name(wine):
    """Whether Installed apps lists the app: it lists an entry by its name,
    and one whose name a killed uninstall already removed offers
    nothing."""
    values = entry(wine)
    return values is not None and "DisplayName" in values


def uninstall_quietly(wine):
    """Runs the entry's QuietUninstallString as a package manager runs it:
    exactly that command line, no window, waiting for its end; gives its
    exit code. What it says is on its output, and why it stops on the error
    output."""
    starter = wine.start_exactly(SETUP, entry(wine)["QuietUninstallString"],
                                 errors_apart=True)
    returncode = starter.wait(timeout=SLOW_START)
    output = starter.output.read_text(errors="replace").splitlines()
    errors = starter.errors.read_text(errors="replace").splitlines()
    assert output[-1] == "exit code %d" % returncode, output
    assert (errors != []) == (returncode != 0), (output, errors)
    return returncode


def box(shown, starting):
    """Waits for a message box on |shown|'s desktop whose text begins so;
    gives its text."""
    texts = []

    def found():
        texts.append(shown.box().text or "")
        return texts[-1].startswith(starting)
    assert wait_until(found), texts[-1]
    return texts[-1]


def with_version(data, version):
    """The program |data| with its version block saying |version|, four
    numbers."""
    pe = pefile.PE(data=data)
    most = version[0] << 16 | version[1]
    least = version[2] << 16 | version[3]
    for fixed in pe.VS_FIXEDFILEINFO:
        fixed.FileVersionMS = fixed.ProductVersionMS = most
        fixed.FileVersionLS = fixed.ProductVersionLS = least
    return bytes(pe.write())


def unpack_release_of(wine, folder, version):
    """Writes this release's files into |folder| as those of release
    |version|, as its zip would unpack."""
    for name in FILES:
        data = wine.host_path(FOLDER + "\\" + name).read_bytes()
        if name in PROGRAMS:
            data = with_version(data, version)
        target = wine.host_path(folder + "\\" + name)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)


def put_release_of(wine, version):
    """Rewrites the installed release's programs as those of |version|."""
    for name in PROGRAMS:
        host = wine.host_path(HOME + "\\" + name)
        host.write_bytes(with_version(host.read_bytes(), version))
    for path in PLACES.values():
        wine.host_path(path).write_bytes(
            wine.host_path(HOME + "\\notepad.exe").read_bytes())



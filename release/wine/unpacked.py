"""What the tests of the release share: the zip unpacked in a prefix,
running its scripts in Wine's cmd, a program that holds a file or the
places' lock, a pipe served as the set-up window serves it, and a launcher
of another version."""

import contextlib
import shutil
import zipfile

import pefile

from testing.launcher_facts import HELPERS
from testing.places import PLACES
from testing.prefix import BUILDS, runs_32_bit_programs
from testing.wait import SLOW_START, wait_until

# The unpacked zip. The folder's name has blanks and some of the characters
# that break careless batch files.
FOLDER = "C:\\Downloads\\Zarvo & co (1.0)"
SET_EDITOR = FOLDER + "\\set-editor.cmd"
INSTALL = FOLDER + "\\install.cmd"
UNINSTALL = FOLDER + "\\uninstall.cmd"

# The release installed: its home, in the folder of 32-bit programs, its
# entry in Installed apps (in the registry's 32-bit view), its shortcut,
# the machine's defaults for every user (32-bit view too), the set-up each
# user gets at sign-in and the check at sign-in (in the 64-bit view, where
# Windows reads them), "New > Text Document", and a user's own settings.
HOME = "C:\\Program Files (x86)\\Zarvo Launcher"
ENTRY = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" \
    "Zarvo Launcher"
SHORTCUT = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\" \
    "Zarvo Launcher.lnk"
MACHINE = "HKLM\\SOFTWARE\\Zarvo Launcher"
PER_USER = "HKLM\\SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\" \
    "Zarvo Launcher"
RUN = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"
USER_RUN = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
TEXT_NEW = "HKLM\\SOFTWARE\\Classes\\.txt\\ShellNew"
USER = "HKCU\\Software\\Zarvo"
PENDING = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager"
# What install says once the release's files are in their home.
HOME_LINE = "Its set-up window, zarvo-check.exe and README.txt are in %s, " \
    "and Zarvo Launcher is listed in Installed apps and in the Start " \
    "menu." % HOME
CMD = "C:\\windows\\system32\\cmd.exe"
CMD32 = "C:\\windows\\syswow64\\cmd.exe"

# What cmd's pause prints, Wine's and Windows' own.
PAUSE = ("Press any key to continue...", "Press any key to continue . . .")


def release_build():
    """The build whose programs the release's tests run: the release's own,
    where 32-bit programs run, and elsewhere the x86-64 one of the same
    sources."""
    return "i686" if runs_32_bit_programs() else "x86_64"


def unpack(wine, zip_path):
    """Unpacks the release's zip into FOLDER.

    Where 32-bit programs can't run, neither can the zip's: its programs are
    replaced by the x86-64 build of the same sources, and the prefix, which
    is 64-bit alone and has an empty SysWOW64, gets Wine's Notepad there, as
    64-bit Windows has it."""
    with zipfile.ZipFile(zip_path) as archive:
        for name in archive.namelist():
            target = wine.host_path(FOLDER + "\\" + name)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(archive.read(name))
    if release_build() == "i686":
        return
    for name in ("zarvo-setup.exe", "notepad.exe", "zarvo-check.exe"):
        wine.copy(BUILDS / release_build() / name, FOLDER + "\\" + name)
    syswow64 = wine.host_path(PLACES["SysWOW64"])
    if not syswow64.exists():
        syswow64.write_bytes(
            wine.host_path(PLACES["System32"]).read_bytes())


def release_program(name, subsystem):
    """The release's 32-bit program |name|, parsed, once it is checked to
    be one for Windows' |subsystem| ("GUI" or "CUI") with the protections
    Windows offers; gives it and the DLLs it imports, in lower case."""
    pe = pefile.PE(str(BUILDS / "i686" / name))
    assert pe.FILE_HEADER.Machine == \
        pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]
    assert pe.OPTIONAL_HEADER.Subsystem == \
        pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_" + subsystem]
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for flag in ("DYNAMIC_BASE", "NX_COMPAT", "NO_SEH"):
        assert flags & pefile.DLL_CHARACTERISTICS[
            "IMAGE_DLLCHARACTERISTICS_" + flag], flag
    return pe, {entry.dll.decode().lower()
                for entry in pe.DIRECTORY_ENTRY_IMPORT}


# A starter named as Explorer, which starts a script that is double-clicked
# or has a file dropped onto it: its cmd.exe, and the cmd's window.
EXPLORER = HELPERS + "\\Explorer\\explorer.exe"


def start_as_explorer(wine, line):
    """Starts |line|, a cmd.exe command line, as Explorer starts a script;
    gives the starter, whose output ends with cmd's exit code."""
    if not wine.host_path(EXPLORER).exists():
        wine.copy(wine.host_path(HELPERS + "\\starter.exe"), EXPLORER)
    return wine.start_exactly(CMD, line, starter=EXPLORER)


def run_in_cmd(wine, line, cmd=CMD):
    """Runs |line| in cmd as if typed at its prompt; returns cmd's exit code,
    its output lines and its error output's lines. The input is empty, so a
    pause ends at once."""
    return finish_in_cmd(start_in_cmd(wine, line, cmd))


def start_in_cmd(wine, line, cmd=CMD, preexec_fn=None):
    """Starts |line| in cmd as run_in_cmd does, |preexec_fn| run in the
    process that starts it first; gives what finish_in_cmd takes."""
    return wine.start_exactly(cmd, '%s /s /c "%s"' % (cmd, line),
                              errors_apart=True, preexec_fn=preexec_fn)


def finish_in_cmd(starter):
    """Waits for a line that start_in_cmd started; returns what run_in_cmd
    does."""
    returncode = starter.wait(timeout=SLOW_START)
    output = starter.output.read_text(errors="replace")
    # What pause prints ends with a blank where nothing was typed.
    for text in PAUSE:
        output = output.replace(text + " ", "").replace(text, "")
    lines = output.splitlines()
    assert lines and lines[-1] == "exit code %d" % returncode, output
    errors = starter.errors.read_text(errors="replace").splitlines()
    return returncode, lines[:-1], errors


def older_launcher(launcher):
    """A launcher of another version, made from the bytes |launcher|: the
    same names in its version block, version 0.9.0.0, and 512 bytes more."""
    pe = pefile.PE(data=launcher)
    for fixed in pe.VS_FIXEDFILEINFO:
        fixed.FileVersionMS = fixed.ProductVersionMS = 0x00000009
        fixed.FileVersionLS = fixed.ProductVersionLS = 0x00000000
    older = bytes(pe.write()) + b"\0" * 512
    assert older != launcher
    return older


def hold(wine, path, *sharing):
    """Starts holder.exe holding |path| open, sharing it as |sharing| says
    ("read" or nothing), once it does; gives a function that lets it go and
    waits for it to end."""
    release = HELPERS + "\\release-%d" % next(wine.output_numbers)
    return held_by(wine, release, path, release, *sharing)


def abandon_lock(wine):
    """Leaves the places' lock abandoned, as a run that died holding it
    does, kept alive by holder.exe; gives a function that lets it go."""
    release = HELPERS + "\\release-%d" % next(wine.output_numbers)
    return held_by(wine, release, "abandon", "Global\\ZarvoLauncherPlaces",
                   release)


def held_by(wine, release, *args):
    """Starts holder.exe with |args|, which name its release file
    |release|, and waits until it holds on; gives a function that lets it
    go and waits for it to end."""
    holder = wine.start(HELPERS + "\\holder.exe", *args)
    assert wait_until(lambda: holder.poll() is not None or
                      holder.output.read_text() == "held\n"), \
        holder.output.read_text()
    assert holder.poll() is None, holder.output.read_text()

    def let_go():
        wine.host_path(release).write_text("")
        assert holder.wait(timeout=SLOW_START) == 0
    return let_go


PIPE_END = HELPERS + "\\pipe_end.exe"


def serve(wine, name):
    """Starts pipe_end.exe serving the pipe |name| as the set-up window
    serves it, and waits until it does; gives a function that ends the wait
    for a client and gives what pipe_end.exe said of it, a line each."""
    wine.install("pipe_end.exe", PIPE_END)
    release = HELPERS + "\\release-%d" % next(wine.output_numbers)
    server = wine.start(PIPE_END, "serve", name, release)
    assert wait_until(lambda: server.poll() is not None or
                      server.output.read_text() == "serving\n"), \
        server.output.read_text()
    assert server.poll() is None, server.output.read_text()

    def served():
        wine.host_path(release).write_text("")
        assert server.wait(timeout=SLOW_START) == 0
        return server.output.read_text(errors="replace").splitlines()[1:]
    return served


@contextlib.contextmanager
def app_kept(wine):
    """Lets a test install the release as an app; then removes what that
    leaves: its home, its entry, its shortcut, the check at sign-in, and
    what Windows would remove at restart."""
    try:
        yield
    finally:
        home = wine.host_path(HOME)
        if home.exists():
            shutil.rmtree(home)
        wine.host_path(SHORTCUT).unlink(missing_ok=True)
        wine.reg("delete", ENTRY, "/f", "/reg:32")
        wine.reg("delete", MACHINE, "/f", "/reg:32")
        wine.reg("delete", PER_USER, "/f", "/reg:64")
        wine.reg("delete", RUN, "/v", "Zarvo Launcher", "/f", "/reg:64")
        wine.reg("delete", USER_RUN, "/v", "Zarvo Launcher", "/f")
        wine.reg("delete", TEXT_NEW, "/f", "/reg:64")
        for name in ("SignInCheck", "Roads"):
            wine.reg("delete", USER, "/v", name, "/f")
        wine.reg("delete", PENDING, "/v", "PendingFileRenameOperations", "/f")

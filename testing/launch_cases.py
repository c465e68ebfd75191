"""The launch cases of launch_cases.txt, as the Python levels of the tests
read them: the emulator's, Wine's and zarvo-check.exe's."""

import contextlib
import dataclasses
import os
from pathlib import Path

from testing.launcher_facts import LAUNCHER

TABLE = Path(__file__).resolve().parent / "launch_cases.txt"

# The kinds of file a case puts on disk.
PROGRAM, FOLDER, LINK, COPY, TEXT = "program", "folder", "launcher", "copy", \
    "text"
KINDS = (LINK, COPY, TEXT)

# How a launcher sees the file system: as the 32-bit one on 64-bit Windows
# does, as one that WoW64 redirects nothing for does, or either way.
WOW64, NO_WOW64, EITHER = "WoW64", "no WoW64", "either"


class MalformedLine(ValueError):
    """A line of the table that keeps no rule of its grammar."""


@dataclasses.dataclass
class LaunchCase:
    line: int  # its number in the table
    name: str
    launcher: str  # the launcher's own file
    view: str  # WOW64, NO_WOW64 or EITHER
    command_line: str
    value: str  # ZarvoPath, or None for no value
    files: list  # (path, kind)
    environment: dict
    started: str  # the command started, or None for the message
    # The launcher that shows the message because the program found leads
    # back to its own file: this one, or the copy it started; else None.
    back_at: str

    @property
    def back(self):
        return self.back_at is not None

    @property
    def launchers(self):
        """How many launchers the case starts, this one included."""
        return 2 if self.started is not None and self.back else 1


def text(field):
    """A field's text, its tokens replaced."""
    if field == "{empty}":
        return ""
    return field.replace("{tab}", "\t").replace("{blank}", " ")


def parse(line, number=0):
    """The case a line of the table holds; MalformedLine, naming |number|,
    when it keeps no rule of the grammar."""
    def refuse(why):
        raise MalformedLine("launch_cases.txt line %d: %s: %r" % (number, why,
                                                                   line))

    fields = line.split(" | ")
    if len(fields) != 7:
        refuse("%d fields, not 7" % len(fields))
    for field in fields:
        if field == "" or field != field.strip(" "):
            refuse("an empty field, or a blank at a field's end")
    name, launcher, command_line, value, files, environment, outcome = fields

    view, own = EITHER, LAUNCHER
    if launcher != "-":
        for prefix in (WOW64, NO_WOW64):
            if launcher.startswith(prefix + ": "):
                view, own = prefix, text(launcher[len(prefix) + 2:])
        if view == EITHER:
            refuse("no launcher: -, WoW64: PATH or no WoW64: PATH")

    entries = []
    for entry in ([] if files == "-" else files.split("; ")):
        entry = text(entry)
        if entry.endswith("\\"):
            entries.append((entry[:-1], FOLDER))
        elif "=" in entry:
            path, kind = entry.rsplit("=", 1)
            if kind not in KINDS:
                refuse("no such kind of file: " + kind)
            entries.append((path, kind))
        else:
            entries.append((entry, PROGRAM))

    variables = {}
    for variable in ([] if environment == "-" else environment.split("; ")):
        if "=" not in variable:
            refuse("no NAME=VALUE: " + variable)
        variable_name, variable_value = variable.split("=", 1)
        variables[variable_name] = text(variable_value)

    started, back_at = None, None
    if outcome.startswith("starts "):
        started = text(outcome[len("starts "):])
        if ", then back at " in started:
            started, back_at = started.split(", then back at ", 1)
    elif outcome == "back":
        back_at = own
    elif outcome != "box":
        refuse("no outcome: starts COMMAND, box or back")
    return LaunchCase(number, name, own, view, text(command_line),
                      None if value == "{none}" else text(value), entries,
                      variables, started, back_at)


def read(table=TABLE):
    """Every case of |table|, in its order; MalformedLine at the first line
    that is no case."""
    lines = table.read_text(encoding="utf-8").splitlines()
    return [parse(line, number) for number, line in enumerate(lines, 1)
            if line and not line.startswith("#")]


CASES = read()


def holds_for(case, view):
    """Whether |case| holds for a launcher with |view| of the file system."""
    return case.view in (EITHER, view)


def in_place(view, launcher, value):
    """The case of the launcher with |view| at |launcher|, every other of
    Notepad's places holding a copy of it, and ZarvoPath |value|."""
    found = [case for case in CASES
             if (case.view, case.launcher, case.value) == (view, launcher,
                                                           value) and
             all(kind == COPY for _, kind in case.files)]
    assert len(found) == 1, (view, launcher, value, found)
    return found[0]


@contextlib.contextmanager
def files_on_disk(wine, case):
    """Puts |case|'s files in |wine|'s prefix, a program being the recorder,
    and takes them out again, with the folders made for them. The launcher's
    own file is put in its place too, where that is not C:\\zarvo. A file
    that was at one of those paths is replaced, and not put back: a test
    that puts files in Notepad's places keeps them with the places
    fixture."""
    made = []
    files = list(case.files)
    if case.launcher != LAUNCHER:
        files.append((case.launcher, COPY))
    try:
        for path, kind in files:
            host = wine.host_path(path)
            folder = host if kind == FOLDER else host.parent
            for parent in reversed([folder, *folder.parents]):
                if not parent.exists():
                    parent.mkdir()
                    made.append(parent)
            if kind != FOLDER:
                host.unlink(missing_ok=True)
            if kind == PROGRAM:
                wine.install("recorder.exe", path)
            elif kind == LINK:
                os.link(wine.host_path(LAUNCHER), host)
            elif kind == COPY:
                wine.install_launcher(path)
            elif kind == TEXT:
                host.write_text("no program")
            if kind != FOLDER:
                made.append(host)
        yield
    finally:
        for path in reversed(made):
            if path.is_dir():
                path.rmdir()
            else:
                path.unlink(missing_ok=True)

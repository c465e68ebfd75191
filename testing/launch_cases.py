"""The launch cases of launch_cases.txt, as the Python levels of the tests
read them: the emulator's, Wine's and zarvo-check.exe's."""

import contextlib
import dataclasses
import os
from pathlib import Path

TABLE = Path(__file__).resolve().parent / "launch_cases.txt"
LAUNCHER = "C:\\zarvo\\notepad.exe"

# The kinds of file a case puts on disk.
PROGRAM, FOLDER, LINK, COPY, TEXT = "program", "folder", "launcher", "copy", \
    "text"


@dataclasses.dataclass
class LaunchCase:
    name: str
    command_line: str
    value: str  # ZarvoPath, or None for no value
    files: list  # (path, kind)
    environment: dict
    started: str  # the command started, or None for the message
    back: bool  # the message, as what is started leads back to a launcher


def text(field):
    return "" if field == "{empty}" else field.replace("{tab}", "\t")


def parse(line):
    fields = line.split(" | ")
    assert len(fields) == 6, line
    name, command_line, value, files, environment, outcome = fields
    entries = []
    for entry in ([] if files == "-" else files.split("; ")):
        entry = text(entry)
        if entry.endswith("\\"):
            entries.append((entry[:-1], FOLDER))
        elif "=" in entry:
            path, kind = entry.rsplit("=", 1)
            assert kind in (LINK, COPY, TEXT), line
            entries.append((path, kind))
        else:
            entries.append((entry, PROGRAM))
    variables = dict(variable.split("=", 1) for variable in
                     ([] if environment == "-" else environment.split("; ")))
    started, back = None, outcome == "back"
    if outcome.startswith("starts "):
        started = text(outcome[len("starts "):])
        if started.endswith(", then back"):
            started, back = started[:-len(", then back")], True
    else:
        assert outcome in ("box", "back"), line
    return LaunchCase(name, text(command_line),
                      None if value == "{none}" else text(value), entries,
                      variables, started, back)


def read():
    """Every case of the table, in its order."""
    lines = TABLE.read_text(encoding="utf-8").splitlines()
    return [parse(line) for line in lines
            if line.strip() and not line.startswith("#")]


CASES = read()


@contextlib.contextmanager
def files_on_disk(wine, case):
    """Puts |case|'s files in |wine|'s prefix, a program being the recorder,
    and takes them out again, with the folders made for them."""
    made = []
    try:
        for path, kind in case.files:
            host = wine.host_path(path)
            folder = host if kind == FOLDER else host.parent
            for parent in reversed([folder, *folder.parents]):
                if not parent.exists():
                    parent.mkdir()
                    made.append(parent)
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
                path.unlink()

"""A Windows program's steps as Wine's server takes them, and a kill before
any one of them.

Under Wine a process changes no file and no key itself: it asks its server,
one request at a time, to create or open a file, rename it, delete it, make
a key, set or delete a value. Each request is one write or writev of the
thread's request pipe: a header of 64 bytes, the request's number first,
and its data after. request_killer (request_killer.cc), a tracer, stops
the program's first thread at each of those calls and logs them, with the
writes of a file's bytes; it numbers the steps that may change something,
and kills the program on entering the one it is asked to. The server then
never sees that request: the program dies exactly before that step, with
every step before it done.

The program runs in the traced process itself, by the loader of its own
build; no process that it starts is traced."""

import collections
import functools
import re
import struct

from testing.prefix import BUILDS, WINE32, WINE64

KILLER = BUILDS / "native" / "request_killer"
# 64-bit Wine's server: it serves the 32-bit programs too, and its table of
# request names is the one of every Wine process of this Wine.
SERVER = "/usr/lib/wine/wineserver64"

# The requests that may change a file or the registry. The close that
# carries out a deletion set by set_fd_disp_info is not among them: the
# server closes a killed process's handles all the same.
CHANGING = ("create_file", "set_fd_disp_info", "set_fd_name_info",
            "create_key", "set_key_value", "delete_key", "delete_key_value")

# One call of the program's first thread: a request to the server, or a
# write of a file's bytes (request None), what its bytes spell (the names,
# paths and values it carries), its changing step's number or 0, and
# whether it was made: not where the kill came.
Step = collections.namedtuple("Step", "call fd request texts step made")


def request_names(server=SERVER):
    """The server's requests by number: its table of their names, read
    from its executable. That table is an array of pointers to the names,
    each set at load by a relative relocation; it begins at the slot that
    points to "new_process", the first request, and runs as long as its
    slots point to names."""
    data = open(server, "rb").read()
    assert data[:5] == b"\x7fELF\x02", server
    section_table, = struct.unpack_from("<Q", data, 0x28)
    entry_size, count = struct.unpack_from("<HH", data, 0x3a)
    sections = [struct.unpack_from("<IIQQQQIIQQ", data,
                                   section_table + index * entry_size)
                for index in range(count)]
    SHT_RELA, SHT_NOBITS, R_X86_64_RELATIVE = 4, 8, 8

    def offset(address):
        for _, kind, _, start, where, size, *_ in sections:
            if kind != SHT_NOBITS and start <= address < start + size:
                return where + address - start
        return None

    def name_at(address):
        where = offset(address)
        if where is None:
            return None
        name = data[where:data.find(b"\0", where, where + 64)]
        return name.decode() if re.fullmatch(rb"[a-z0-9_]+", name) else None

    slots = {}
    for _, kind, _, _, where, size, *_ in sections:
        if kind == SHT_RELA:
            for index in range(size // 24):
                slot, info, target = struct.unpack_from(
                    "<QQq", data, where + index * 24)
                if info & 0xffffffff == R_X86_64_RELATIVE:
                    slots[slot] = target
    first = [slot for slot, target in slots.items()
             if name_at(target) == "new_process" and slot + 8 in slots and
             name_at(slots[slot + 8]) == "get_new_process_info"]
    assert len(first) == 1, "no table of request names in %s" % server
    names = []
    slot = first[0]
    while slot in slots and name_at(slots[slot]) is not None:
        names.append(name_at(slots[slot]))
        slot += 8
    return names


@functools.lru_cache(maxsize=None)
def names():
    """The requests by number, read once."""
    return request_names()


def loader(wine):
    """The loader that runs |wine|'s release build in its own process: 64-bit
    Wine's loader hands a 32-bit program to a process of 32-bit Wine."""
    return WINE32 if wine.build == "i686" else WINE64


def tracer(log, marker, kill_at=0):
    """request_killer's command that logs the first thread's calls to |log|,
    numbering the changing steps from the first call that spells |marker|
    on, and kills it on entering step |kill_at| (none for 0)."""
    assert KILLER.exists(), "%s is not built: build the native targets " \
        "(README.md)" % KILLER
    number = {name: str(index) for index, name in enumerate(names())}
    return [str(KILLER), str(log), str(kill_at), marker,
            number["init_first_thread"], number["create_file"],
            number["create_key"], number["delete_key"],
            ",".join(number[name] for name in CHANGING), "--"]


def spelled(data):
    """The names and values |data| carries: its runs of three or more
    letters in UTF-16, as Windows' names are, or of six or more bytes, as
    Unix paths are."""
    return tuple(
        [run.decode("utf-16-le")
         for run in re.findall(rb"(?:[\x20-\x7e]\x00){3,}", data)] +
        [run.decode() for run in re.findall(rb"[\x20-\x7e]{6,}", data)])


def steps(log):
    """The calls that request_killer logged to |log|, as Steps."""
    found = []
    with open(log) as lines:
        for line in lines:
            call, fd, request, step, made, data = (line.split() + [""])[:6]
            data = bytes.fromhex(data)
            request = int(request)
            found.append(Step(
                call, int(fd), names()[request] if request >= 0 else None,
                spelled(data[64:] if request >= 0 else data), int(step),
                made == "1"))
    assert found and found[0].request == "init_first_thread", \
        "%s holds no run of a Wine program" % log
    return found


def changing_steps(run):
    """The changing steps of |run| (its Steps), in order."""
    return [step for step in run if step.step]


def describe(step):
    """A step in a line: its number, its request, or a write of bytes, and
    what it spells."""
    return "step %d, %s %s" % (step.step, step.request or "a file's bytes",
                               " ".join(step.texts)[:200])


def changes(run):
    """What must be the same of two runs from one state: their changing
    steps, each its call, its request and what it changes. Other requests
    may come in another order or number, or differ in what they read: a
    wait can end before or after a read's result is asked for, and Wine
    names the display's adapter anew in each run."""
    return [(step.call, step.request,
             step.texts if step.request is not None else None)
            for step in changing_steps(run)]


def killed_as_aimed(killed, run, aim):
    """Checks that the run |killed| (its Steps) made the same changes as
    |run| up to the step |aim|, and was killed on entering that step, which
    it did not make; says where not."""
    planned = changes(run)[:aim.step]
    made = changes(killed)
    last = killed[-1]
    assert made == planned and not last.made and last.step == aim.step, (
        "the run killed before %s went another way: %d of its changes are "
        "the first run's, and it ended %s %s" % (
            describe(aim),
            next((index for index, pair in enumerate(zip(made, planned))
                  if pair[0] != pair[1]), min(len(made), len(planned))),
            "on entering" if not last.made else "after", describe(last)))

"""Notepad's places in a prefix: where Windows looks for notepad.exe, what
they hold, and keeping them for a test that fills them."""

import contextlib

# Each place, named as the release's scripts name it with Wine's
# %SystemRoot%; the prefix finds it in any letters.
PLACES = {
    "notepad": "C:\\windows\\notepad.exe",
    "System32": "C:\\windows\\System32\\notepad.exe",
    "SysWOW64": "C:\\windows\\SysWOW64\\notepad.exe",
}


def fill(wine, held):
    """Puts in each place that |held| names the bytes it gives, or nothing
    for None."""
    for place, data in held.items():
        host = wine.host_path(PLACES[place])
        if data is None:
            host.unlink(missing_ok=True)
        else:
            host.parent.mkdir(parents=True, exist_ok=True)
            host.write_bytes(data)


def holding(wine):
    """What each place holds now, None for nothing."""
    return {place: (wine.host_path(path).read_bytes()
                    if wine.host_path(path).exists() else None)
            for place, path in PLACES.items()}


@contextlib.contextmanager
def places_kept(wine):
    """Keeps what Notepad's places hold for the while, and then puts it
    back, whatever a test put there meanwhile."""
    saved = {}
    for path in PLACES.values():
        host = wine.host_path(path)
        saved[host] = host.read_bytes() if host.exists() else None
    try:
        yield
    finally:
        for host, data in saved.items():
            if host.is_dir():
                host.rmdir()
            if data is None:
                host.unlink(missing_ok=True)
            else:
                host.write_bytes(data)

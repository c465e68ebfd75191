"""A neighbour at work beside the tests, as other suites are on a busy
machine: in a Wine prefix of its own, on a display of its own, it starts
programs that start others, launchers among them, and ends them all with a
sweep of its prefix, again and again, until it is ended (SIGTERM).

Usage: python3 -m testing.busy_neighbour FOLDER
(FOLDER is made for its prefix and display; at the end the prefix is
removed, and FOLDER/sweeps says how many sweeps it made)"""

import random
import signal
import sys
import time
from pathlib import Path

from testing.display import Display
from testing.launcher_facts import HELPERS, LAUNCHER
from testing.prefix import close_wine, make_wine
from testing.processes import reap


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    stopped = []
    signal.signal(signal.SIGTERM, lambda *_: stopped.append(True))
    display = Display(folder / "xvfb.log")
    wine = make_wine(folder / "prefix", display, "x86_64")
    # A line of launchers, each starting the next through a batch file,
    # and programs that start programs in a loop.
    batch = HELPERS + "\\again.cmd"
    wine.host_path(batch).write_bytes(b'@"%s" %%*\r\n' % LAUNCHER.encode())
    wine.configure(batch)
    sweeps = 0
    try:
        while not stopped:
            started = []
            for _ in range(3):
                started.append(wine.start(LAUNCHER, "a.txt"))
                started.append(wine.start(
                    "cmd", "/c", "for /l %i in (1,1,20) do @reg query "
                    "HKCU\\Software >nul"))
            # Ended while they start, run and show their boxes.
            time.sleep(random.uniform(0.2, 2.0))
            wine.end_every_process()
            for process in started:
                process.kill()
                process.wait()
            reap()
            sweeps += 1
    finally:
        close_wine(wine)
        display.close()
    (folder / "sweeps").write_text("%d\n" % sweeps)
    return 0


if __name__ == "__main__":
    sys.exit(main())

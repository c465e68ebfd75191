"""A private X display for the tests' windows, and the launcher's message
boxes on it."""

import os
import subprocess

from testing.launcher_facts import HELPERS, MESSAGE_CAPTION

# Room for the largest screen the set-up window is tried on, 2560x1440, as
# a Wine virtual desktop: a window of it is photographed whole only where it
# lies on the display.
SIZE = (2600, 1500)


class Display:
    """A private Xvfb display, and what to say about it when a test fails."""

    def __init__(self, log):
        self.log = log
        # Xvfb writes its display number again at every reset, when its last
        # client has gone, and dies if it can't. So it is told not to reset,
        # and the pipe stays open for as long as it runs all the same.
        self.numbers, write_end = os.pipe()
        with open(log, "wb") as log_file:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen",
                 "0", "%dx%dx24" % SIZE, "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=log_file,
                stderr=subprocess.STDOUT)
        os.close(write_end)
        number = os.read(self.numbers, 16).decode().strip()
        assert number, "Xvfb did not start: " + log.read_text()
        self.name = ":" + number

    def state(self):
        """Whether Xvfb still runs, what it said, and the X sockets."""
        returncode = self.xvfb.poll()
        sockets = subprocess.run(["ss", "-xlp"], capture_output=True,
                                 text=True).stdout
        return "Xvfb on %s %s; its output: %r; X sockets: %r" % (
            self.name,
            "runs" if returncode is None else "ended with %d" % returncode,
            self.log.read_text(errors="replace")[-2000:],
            [line for line in sockets.splitlines() if "X11" in line])

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        os.close(self.numbers)


class Boxes:
    """The launcher's message boxes on a prefix's (prefix.Wine) display."""

    def read_box(self, wait=5):
        """Reads the launcher's message box, waiting for it up to |wait|
        seconds, and presses its OK button; returns box_reader.exe's exit
        code and what it read."""
        return self.run(HELPERS + "\\box_reader.exe", MESSAGE_CAPTION,
                        str(wait * 1000))

    def boxes(self):
        """The X windows of the launcher's message boxes on the display."""
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name",
             "^%s$" % MESSAGE_CAPTION],
            env=self.env, capture_output=True, text=True, timeout=60)
        return found.stdout.split()

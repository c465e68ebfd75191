"""The registry of a prefix (prefix.Wine), through Wine's reg.exe: the
editor's value, and the class that opens a .txt file."""

import contextlib

from testing.launcher_facts import EDITOR_KEY, EDITOR_PATH_VALUE
from testing.launch_cases import WOW64

KEY = "HKCU\\" + EDITOR_KEY


class Registry:
    def reg(self, *args, check=False):
        """Runs Wine's reg.exe; with |check|, fails the test if reg fails."""
        returncode, output = self.run("reg", *args)
        assert returncode == 0 or not check, \
            "reg %s: exit code %d: %s" % (" ".join(args), returncode, output)

    def configure(self, editor_path):
        """Stores |editor_path| as ZarvoPath; None removes the value."""
        if editor_path is None:
            self.reg("add", KEY, "/f", check=True)
            self.reg("delete", KEY, "/v", EDITOR_PATH_VALUE, "/f")
        else:
            self.store("/d", editor_path)

    def store(self, *value):
        """Stores ZarvoPath as reg add's |value| arguments give it."""
        self.reg("add", KEY, "/v", EDITOR_PATH_VALUE, *value, "/f",
                 check=True)

    def stored(self):
        """ZarvoPath's text as reg query shows it, or None when there is no
        such value."""
        return self.text_value(KEY, "/v", EDITOR_PATH_VALUE)

    def text_value(self, key, *value):
        """The text of |key|'s value that reg query's |value| arguments name
        (/v NAME, or /ve for the default one), as it shows it; None when
        there is no such value. A value that is no REG_SZ fails the test."""
        returncode, output = self.run("reg", "query", key, *value)
        if returncode != 0:
            return None
        name = "(Default)" if value == ("/ve",) else value[-1]
        for line in output.splitlines():
            fields = line.strip().split(None, 2)
            if fields[:2] == [name, "REG_SZ"]:
                return fields[2] if len(fields) == 3 else ""
        raise AssertionError("reg query: no REG_SZ in " + output)

    def remove_key(self):
        self.reg("delete", KEY, "/f")

    @contextlib.contextmanager
    def text_files_open_with(self, program_id):
        """Lets .txt files open with the class |program_id| of
        HKEY_CLASSES_ROOT, or with nothing for None, for the while; then as
        before."""
        before = self.text_value(r"HKCR\.txt", "/ve")
        self.set_text_file_class(program_id)
        try:
            yield
        finally:
            self.set_text_file_class(before)

    def class_views(self):
        """reg's options for each view of the registry's classes that a
        program of this prefix may read: on 64-bit Windows they are one,
        as Windows shares them, but Wine may keep a 32-bit view apart."""
        return [["/reg:64"], ["/reg:32"]] if self.view == WOW64 else [[]]

    def set_text_file_class(self, program_id):
        for view in self.class_views():
            if program_id is None:
                self.reg("delete", r"HKCR\.txt", "/f", *view)
            else:
                self.reg("add", r"HKCR\.txt", "/ve", "/d", program_id, "/f",
                         *view, check=True)

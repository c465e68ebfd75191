"""How the harness tells the processes it follows: a process that Wine's
loader still starts bears the loader's name for a while, longer on a busy
machine, and is no launcher until it runs one."""

import shutil
import subprocess

from testing.processes import Process, all_processes, program_name


def test_a_process_named_as_wines_loader_is_no_program_until_it_runs_one(
        tmp_path):
    # A program that maps no Windows program, under the loader's name.
    loader = tmp_path / "wine64"
    shutil.copy("/bin/sleep", loader)
    process = subprocess.Popen([loader, "30"])
    try:
        found = [found for found in all_processes()
                 if found.pid == process.pid]
        assert [found.name for found in found] == ["wine64"]
        assert program_name(found[0]) is None
    finally:
        process.kill()
        process.wait()
    # Any other program is told by its own name, running or ended.
    assert program_name(Process(1, "notepad.exe", 0, 0, True, b"")) == \
        "notepad.exe"
    assert program_name(Process(1, "wine64", 0, 0, True, b"")) is None

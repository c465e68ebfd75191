"""How the harness tells the processes it follows: a process that Wine's
loader still starts bears the loader's name for a while, longer on a busy
machine, and is no launcher until it runs one; an id that a program of an
earlier test had tells nothing, and a neighbour's processes are never the
test's."""

import shutil
import subprocess
import sys

from testing.prefix import ROOT, runs_32_bit_programs
from testing.processes import REUSE_IDS, Process, all_processes, \
    program_name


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
    assert program_name(Process(1, "notepad.exe", 0, 0, True, b"", 0)) == \
        "notepad.exe"
    assert program_name(Process(1, "wine64", 0, 0, True, b"", 0)) is None


def test_counts_every_launcher_where_ids_come_round_beside_busy_neighbours(
        tmp_path):
    """The launch tests that count the launchers they start, and find the one
    that shows its box, run in a pid namespace of their own, each test's
    processes taking the ids that programs of earlier tests had (as on a busy
    machine, where the ids come round again within a run), while a neighbour
    starts programs, launchers among them, in a prefix of its own and ends
    them all, again and again. Each launcher is counted, and only the test's
    own."""
    kind = "i686" if runs_32_bit_programs() else "x86_64"
    tests = ("%s and (launch_case or fifth or four_deep or missing_editor or "
             "named_in_place or line_through_start)" % kind)
    script = (
        '"$1" -m testing.busy_neighbour "$2" >"$2.log" 2>&1 & neighbour=$!; '
        '%s=1 "$1" -m pytest -p no:cacheprovider -q --basetemp="$3" '
        'launcher/launcher_e2e_test.py -k "$4"; code=$?; '
        'kill $neighbour; wait $neighbour; exit $code' % REUSE_IDS)
    run = subprocess.run(
        ["unshare", "--pid", "--fork", "--mount-proc", "sh", "-c", script,
         "sh", sys.executable, tmp_path / "neighbour", tmp_path / "tests",
         tests],
        cwd=ROOT, stdin=subprocess.DEVNULL, capture_output=True, text=True,
        timeout=1200)
    assert run.returncode == 0, run.stdout[-6000:] + run.stderr[-2000:]
    assert " passed" in run.stdout.splitlines()[-1], run.stdout[-2000:]
    assert int((tmp_path / "neighbour" / "sweeps").read_text()) > 0

"""Prints the figures that bench/run.sh measured and checks the targets.

Usage: summarize.py RESULTS_DIRECTORY. Exits with 1 when a target is missed.
"""

import json
import statistics
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OWN_COST_TARGET = 1.20
SIZE_TARGET = 12 * 1024
# The check at sign-in's own work, beyond loading its DLLs, where all is
# as it was: milliseconds.
SIGN_IN_TARGET = 50
# The set-up window shown, against a minimal dialog that loads as much.
WINDOW_TARGET = 1.25


def compare(results, name, base, measured, title):
    """Prints both commands' times over every round of |name| and returns
    the median, lowest and highest ratio of a round's medians."""
    rounds = [{run["command"]: [t * 1000 for t in run["times"]]
               for run in json.loads(path.read_text())["results"]}
              for path in sorted(results.glob(name + ".*.json"))]
    print(title)
    for command in (base, measured):
        times = sorted(t for round in rounds for t in round[command])
        print("  %-16s median %6.1f ms  (min %5.1f, max %5.1f, %d runs)" % (
            command, statistics.median(times), times[0], times[-1],
            len(times)))
    ratios = sorted(statistics.median(round[measured]) /
                    statistics.median(round[base]) for round in rounds)
    return statistics.median(ratios), ratios[0], ratios[-1]


def own_work(results, name, base, measured):
    """The median, over the rounds of |name|, of the difference between the
    medians of |measured| and |base|, in milliseconds."""
    differences = []
    for path in sorted(results.glob(name + ".*.json")):
        runs = {run["command"]: run["times"]
                for run in json.loads(path.read_text())["results"]}
        differences.append((statistics.median(runs[measured]) -
                            statistics.median(runs[base])) * 1000)
    return statistics.median(differences)


def main():
    results = Path(sys.argv[1])

    print("\nForming the editor command (native, Google Benchmark):")
    benchmarks = json.loads((results / "command.json").read_text())
    for run in benchmarks["benchmarks"]:
        if run["run_type"] == "iteration":
            length = int(run["name"].rsplit("/", 1)[1])
            print("  tail of %6s characters: %9.1f ns, %.2f ns a character"
                  % ("{:,}".format(length), run["cpu_time"],
                     run["cpu_time"] / length))
        elif run.get("aggregate_name") == "BigO":
            fit = "  fitted: %.2f ns a character" % run["cpu_coefficient"]
        elif run.get("aggregate_name") == "RMS":
            fit += ", off a straight line by %.0f %% (RMS)" % (run["rms"] * 100)
    print(fit)

    print("\nDLLs loaded at start (Wine 8):")
    for path in sorted(results.glob("*.x86_64.dlls")) + \
            sorted(results.glob("*.i686.dlls")):
        lines = path.read_text().split()
        dlls = [line for line in lines if line.endswith(".dll")]
        name, build = path.stem.split(".")
        print("  %-24s %s" % ("%s (%s):" % (name, build),
                              " ".join(dict.fromkeys(dlls))))

    print("\nSizes:")
    sizes = {}
    for arch in ("i686", "x86_64"):
        for program in ("notepad.exe", "empty.exe", "start_only.exe",
                        "zarvo-check.exe", "zarvo-setup.exe"):
            path = ROOT / "build" / arch / program
            sizes[arch, program] = path.stat().st_size
            print("  %-28s %6s bytes" % (
                "build/%s/%s" % (arch, program),
                "{:,}".format(path.stat().st_size)))

    print()
    own_costs = {}
    for build in ("x86_64", "i686"):
        if not list(results.glob("own-cost.%s.*.json" % build)):
            continue
        own_costs[build] = compare(
            results, "own-cost." + build, "start_only.exe", "notepad.exe",
            "(a) The launcher's own cost, %s, both starting empty.exe "
            "(hyperfine, warm wineserver):" % build)
    with_editor, with_editor_low, with_editor_high = compare(
        results, "with-editor", "recorder.exe", "notepad.exe",
        "(b) The editor started through the launcher, until the editor ends:")

    shown = {}
    for line in (results / "window-shown.txt").read_text().splitlines():
        program, milliseconds = line.split()
        shown.setdefault(program, []).append(float(milliseconds))
    print("\n(d) From the start to the window shown, under Wine, the starts "
          "one after the other:")
    for program in ("loads_only.exe", "zarvo-setup.exe"):
        times = sorted(shown[program])
        print("  %-16s median %6.1f ms  (min %5.1f, max %5.1f, %d starts)" % (
            program, statistics.median(times), times[0], times[-1],
            len(times)))
    window = statistics.median(shown["zarvo-setup.exe"]) / \
        statistics.median(shown["loads_only.exe"])

    print()
    compare(results, "sign-in", "loads_only.exe", "zarvo-setup.exe /signin",
            "(e) The check at sign-in, all as it was, until it has ended:")
    beyond_start = own_work(results, "sign-in", "empty.exe",
                            "zarvo-setup.exe /signin")
    sign_in = own_work(results, "sign-in", "loads_only.exe",
                       "zarvo-setup.exe /signin")
    # The DLLs the check loads, as it starts and as it works, and those
    # loads_only.exe loads: its own work is the difference only where the
    # check loads all that loads_only.exe does.
    loaded = {name: [line for line in
                     (results / (name + ".dlls")).read_text().split()
                     if line.endswith(".dll")]
              for name in ("sign-in", "loads-only")}
    for name, dlls in loaded.items():
        print("  %-16s %s" % (name + ":", " ".join(dict.fromkeys(dlls))))
    comparable = set(loaded["loads-only"]) <= set(loaded["sign-in"])

    size = sizes["i686", "notepad.exe"]
    own_cost_met = all(cost <= OWN_COST_TARGET
                       for cost, _, _ in own_costs.values())
    size_met = size <= SIZE_TARGET
    print("\nRatios are medians of the rounds' ratios, lowest and highest "
          "round in brackets.")
    for build, (own_cost, low, high) in own_costs.items():
        print("Ratio (a), %s launcher / a program that only starts:  %.2f  "
              "(%.2f to %.2f; target at most %.2f: %s)" % (
                  build, own_cost, low, high, OWN_COST_TARGET,
                  "met" if own_cost <= OWN_COST_TARGET else "MISSED"))
    print("Ratio (b), through the launcher / direct:  %.2f  (%.2f to %.2f)" %
          (with_editor, with_editor_low, with_editor_high))
    window_met = window <= WINDOW_TARGET
    print("Ratio (d), the set-up window / a minimal dialog of the same "
          "DLLs:  %.2f  (target at most %.2f: %s)" % (
              window, WINDOW_TARGET, "met" if window_met else "MISSED"))
    print("32-bit notepad.exe:  %s bytes  (target at most %s: %s)" % (
        "{:,}".format(size), "{:,}".format(SIZE_TARGET),
        "met" if size_met else "MISSED"))
    sign_in_met = comparable and sign_in <= SIGN_IN_TARGET
    print("(e), the check at sign-in beyond a start:  %.1f ms; beyond "
          "loading its DLLs, its own work:  %.1f ms  (target at most %d ms: "
          "%s)" % (beyond_start, sign_in, SIGN_IN_TARGET,
                   "met" if sign_in_met else
                   "MISSED" if comparable else
                   "NOT COMPARABLE: loads_only.exe loads a DLL the check "
                   "does not"))
    return 0 if own_cost_met and size_met and sign_in_met and window_met \
        else 1


if __name__ == "__main__":
    sys.exit(main())

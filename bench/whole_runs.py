#!/usr/bin/env python3
"""Times whole commands from outside, each run a fresh process: start-up, the job and the exit
all counted. With a second command (--vs) the two run in turn (A B A B ...) and their ratios are
taken run by run, so that a ratio holds while the machine's speed drifts. One run of each first,
not counted. Prints user, system, cpu (user + system) and wall seconds and the peak resident
memory of the largest process a run waited for, each as min / median / max. The peak is the one
/usr/bin/time reports for its child: a process forked from this script would keep this script's
size until its exec, and no peak could read below it.

  whole_runs.py [--runs 5] [--cpus 0,1] [--vs 'COMMAND_B'] [--units N M]
                [--target 'ROW<=LIMIT' ...] -- COMMAND [ARG ...]

--units N M: A does N units of work (components, pins) and B does M; the ratios are then per unit.
--target: a target on the median of a printed row ("A wall s", "A/B wall"); exit status 1 when
one is missed (bench/run_targets.py).

A command is split as a shell splits words and run without a shell: write one that needs a
redirection as sh -c '...'. Its output is thrown away; a run that fails stops the whole call.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_targets  # noqa: E402


def run_once(argv):
    with tempfile.NamedTemporaryFile("r", suffix=".peak") as peak:
        start = time.monotonic()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
        # The child's own accounting, its waited-for descendants included.
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        errors = child.stderr.read().decode(errors="replace")
        child.stderr.close()
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"failed ({child.returncode}): {shlex.join(argv)}\n{errors}")
        peak_kib = int(peak.read().split()[-1])
    return {
        "user s": usage.ru_utime,
        "sys s": usage.ru_stime,
        "cpu s": usage.ru_utime + usage.ru_stime,
        "wall s": wall,
        "peak MiB": peak_kib / 1024.0,
    }


def spread(values):
    return min(values), statistics.median(values), max(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpus", help="processors to run on, as taskset takes them")
    parser.add_argument("--vs", help="a second command, run in turn with the first")
    parser.add_argument("--units", nargs=2, type=float, metavar=("N", "M"))
    run_targets.add_argument(parser)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    targets = run_targets.parse(parser, args.target)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    pin = ["taskset", "-c", args.cpus] if args.cpus else []
    commands = {"A": pin + command}
    if args.vs:
        commands["B"] = pin + shlex.split(args.vs)
    # Paths under the current directory are shown from it, and a long command is cut.
    here = os.getcwd() + os.sep
    for name, argv in commands.items():
        shown = shlex.join(argv[len(pin):]).replace(here, "")
        print(f"{name} = {shown if len(shown) <= 150 else shown[:147] + '...'}")
    print(f"{args.runs} runs each after one not counted" + (", in turn" if args.vs else "") +
          (f"; on processors {args.cpus}" if args.cpus else ""))

    for argv in commands.values():
        run_once(argv)
    results = {name: [] for name in commands}
    for _ in range(args.runs):
        for name, argv in commands.items():
            results[name].append(run_once(argv))

    figures = ["user s", "sys s", "cpu s", "wall s", "peak MiB"]
    medians = {}
    print(f"{'':<16} {'min':>11} {'median':>11} {'max':>11}")
    for name in commands:
        for figure in figures:
            low, mid, high = spread([run[figure] for run in results[name]])
            medians[name + " " + figure] = mid
            print(f"{name + ' ' + figure:<16} {low:>11.3f} {mid:>11.3f} {high:>11.3f}")
    if args.vs:
        # Per unit of work when the two do different amounts of it.
        per = args.units[1] / args.units[0] if args.units else 1.0
        for figure in ["user s", "cpu s", "wall s", "peak MiB"]:
            # The peak is a whole process's, never per unit.
            scale = 1.0 if figure == "peak MiB" else per
            pairs = [a[figure] / b[figure] * scale
                     for a, b in zip(results["A"], results["B"]) if b[figure]]
            if not pairs:
                continue
            low, mid, high = spread(pairs)
            label = "A/B " + figure.split()[0]
            medians[label] = mid
            note = "(run by run" + (", per unit)" if scale != 1.0 else ")")
            print(f"{label:<16} {low:>11.4f} {mid:>11.4f} {high:>11.4f}   {note}")
    run_targets.finish(targets, medians)


if __name__ == "__main__":
    main()

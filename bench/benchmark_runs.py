#!/usr/bin/env python3
"""Runs Google Benchmark commands in fresh processes, in turn (A B C A B C ...), each with its JSON
output, and prints the named counters of each as min / median / max over the runs. A counter that
is itself a ratio measured inside one run (two cases alternated in one process) is printed the same
way, so that its spread shows too.

  benchmark_runs.py --runs 5 [--cpu 0] --counter NAME [--counter NAME ...]
                    --run LABEL 'COMMAND ...' [--run LABEL 'COMMAND ...' ...]

A command's first benchmark is the one read; a counter it lacks is left blank. --target
'ROW<=LIMIT' checks the median of a row, ROW being "LABEL COUNTER"; exit status 1 when one is
missed (bench/run_targets.py).
"""
import argparse
import json
import os
import shlex
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_targets  # noqa: E402


def run_once(command, cpu):
    argv = (["taskset", "-c", str(cpu)] if cpu is not None else []) + command
    argv += ["--benchmark_format=json"]
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(command)}\n{done.stderr}")
    runs = [r for r in json.loads(done.stdout)["benchmarks"] if r.get("run_type") != "aggregate"]
    if not runs:
        sys.exit(f"no benchmark ran: {' '.join(command)}")
    if runs[0].get("error_occurred"):
        sys.exit(f"{runs[0]['name']}: {runs[0].get('error_message', 'failed')}")
    return runs[0]


def figure(value):
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:.3g}" if value < 10 else f"{value:.1f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--counter", action="append", required=True)
    parser.add_argument("--run", nargs=2, action="append", metavar=("LABEL", "COMMAND"),
                        required=True)
    run_targets.add_argument(parser)
    args = parser.parse_args()
    targets = run_targets.parse(parser, args.target)
    medians = {}
    results = {label: {name: [] for name in args.counter} for label, _ in args.run}
    # One run of each first, not counted: generated files, caches and libraries warm.
    for _, command in args.run:
        run_once(shlex.split(command), args.cpu)
    for _ in range(args.runs):
        for label, command in args.run:
            run = run_once(shlex.split(command), args.cpu)
            for name in args.counter:
                if name in run:
                    results[label][name].append(float(run[name]))
    width = max(len(label) for label, _ in args.run)
    print(f"{'':{width}}  " + "  ".join(f"{name + ' min / median / max':>36}"
                                        for name in args.counter))
    for label, _ in args.run:
        cells = []
        for name in args.counter:
            values = results[label][name]
            if values:
                medians[f"{label} {name}"] = statistics.median(values)
            cells.append(" / ".join(figure(v) for v in (min(values), statistics.median(values),
                                                         max(values))) if values else "")
        print(f"{label:{width}}  " + "  ".join(f"{cell:>36}" for cell in cells))
    print(f"({args.runs} runs of each, fresh processes, in turn)")
    run_targets.finish(targets, medians)


if __name__ == "__main__":
    main()

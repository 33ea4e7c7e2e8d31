#!/usr/bin/env python3
"""Runs single-job commands of orvex_bench_run in fresh processes, in turn (A B A B ...), and
prints for each its job time per pin (measured_seconds: the job inside its process, without the
release of the model) and its peak resident memory as min / median / max, and ratios taken run by
run between two of them, so that a ratio holds while the machine's speed drifts. Peak memory is
that of the whole process, from /usr/bin/time -f %M.

  alternate_runs.py --runs 7 [--cpu 0] [--figure time|memory|both]
                    --run LABEL 'COMMAND ...' --run LABEL 'COMMAND ...' [--ratio A/B ...]
                    [--target 'ROW<=LIMIT' ...]

--target: a target on the median of a printed row ("save/import peak"); exit status 1 when one
is missed (bench/run_targets.py).
"""
import argparse
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_targets  # noqa: E402


def run_once(command, cpu):
    with tempfile.NamedTemporaryFile("r", suffix=".time") as timing:
        argv = ["/usr/bin/time", "-f", "%M", "-o", timing.name]
        if cpu is not None:
            argv += ["taskset", "-c", str(cpu)]
        done = subprocess.run(argv + command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True)
        if done.returncode != 0:
            sys.exit(f"failed ({done.returncode}): {' '.join(command)}\n{done.stderr}")
        peak_kib = int(timing.read().split()[-1])
    fields = dict(re.findall(r"(\w+)=(\S+)", done.stdout))
    if "measured_seconds" not in fields or "pins" not in fields:
        sys.exit(f"no job figures in the output of {' '.join(command)}:\n{done.stdout}")
    return {
        "time": float(fields["measured_seconds"]) * 1e6 / int(fields["pins"]),
        "memory": peak_kib / 1024.0,
    }


def spread(values):
    return min(values), statistics.median(values), max(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--figure", choices=["time", "memory", "both"], default="both")
    parser.add_argument("--run", nargs=2, action="append", metavar=("LABEL", "COMMAND"),
                        required=True)
    parser.add_argument("--ratio", action="append", default=[], metavar="A/B")
    run_targets.add_argument(parser)
    args = parser.parse_args()
    targets = run_targets.parse(parser, args.target)
    medians = {}
    labels = [label for label, _ in args.run]
    results = {label: [] for label in labels}
    # One run of each first, not counted: files generated, caches and libraries warm.
    for label, command in args.run:
        run_once(shlex.split(command), args.cpu)
    for _ in range(args.runs):
        for label, command in args.run:
            results[label].append(run_once(shlex.split(command), args.cpu))

    figures = ["time", "memory"] if args.figure == "both" else [args.figure]
    units = {"time": "us per pin", "memory": "peak MB"}
    width = max(len(label) for label in labels) + 12
    print(f"{'':<{width}} {'min':>9} {'median':>9} {'max':>9}   ({args.runs} runs each, alternating)")
    for figure in figures:
        for label in labels:
            low, mid, high = spread([r[figure] for r in results[label]])
            name = f"{label} {units[figure]}"
            medians[name] = mid
            print(f"{name:<{width}} {low:>9.2f} {mid:>9.2f} {high:>9.2f}")
    for ratio in args.ratio:
        top, bottom = ratio.split("/")
        for figure in figures:
            pairs = [a[figure] / b[figure] for a, b in zip(results[top], results[bottom])]
            low, mid, high = spread(pairs)
            name = f"{top}/{bottom} {'time' if figure == 'time' else 'peak'}"
            medians[name] = mid
            print(f"{name:<{width}} {low:>9.2f} {mid:>9.2f} {high:>9.2f}   (run by run)")
    run_targets.finish(targets, medians)


if __name__ == "__main__":
    main()

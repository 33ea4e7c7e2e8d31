#!/usr/bin/env python3
"""The export beside the import, per pin, at the same sizes.

Time: orvex_bench_run JOB WORKLOAD in a fresh process for each run, import and export in turn
(import, export, import, export, ...), each run's own figure being the job's time inside its
process (measured_seconds: the export's import, which it starts from, is not in it). Printed per
pin as min, median and max, and the ratio export / import of each pair of neighbouring runs, so
that a drift of the machine's speed moves both sides of a ratio alike. Twice: with the workloads
and the exported files in the build's directory, where the safe write syncs every symbol file and
its directory to the disk, and in a memory file system, where a sync costs nothing.

Instructions: each job once under callgrind with collection started by the job itself (the dump
named "job"), per pin, their ratio, and the export's split between the system and the stand-ins
(callgrind_split.py).

Usage: export_import.py BUILD_BIN RUNS WORKLOAD [WORKLOAD ...]
  BUILD_BIN  the directory holding orvex_bench_run; MGC_HOME as the program wants it
  RUNS       runs of each job per workload (at least 5 for the figures of docs/performance.md)
Environment: ORVEX_BENCH_CPU, the processor to run on (default 0); ORVEX_BENCH_NO_CALLGRIND=1
leaves out the instruction counts; ORVEX_BENCH_MEMORY_DATA, a directory in a memory file system
(the runs there are left out without it).
The target: the export per pin at most twice the import per pin, by the median of the time ratios
and by the instructions; exit status 1 when a workload misses it.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import callgrind_split  # noqa: E402

JOBS = ("import", "export")


def run_job(program, job, workload, cpu, env):
    """Pins and the job's own seconds of one run in a process of its own."""
    out = subprocess.run(["taskset", "-c", cpu, program, job, workload], check=True,
                         capture_output=True, text=True, env=env).stdout
    pins = re.search(r"pins=(\d+)", out)
    seconds = re.search(r"measured_seconds=([0-9.]+)", out)
    if not pins or not seconds:
        raise SystemExit(f"{job} {workload}: no figures in {out!r}")
    return int(pins.group(1)), float(seconds.group(1))


def spread(values, scale=1.0, digits=1):
    low, mid, high = min(values), statistics.median(values), max(values)
    return f"{low * scale:.{digits}f} / {mid * scale:.{digits}f} / {high * scale:.{digits}f}"


def times(program, workloads, runs, cpu, place, env, medians):
    print(f"Time per pin, µs, files {place}: the job's own time, {runs} fresh processes of each "
          f"job, import and export in turn, on processor {cpu}")
    print(f"{'workload':<10} {'pins':>6}  {'import min / median / max':>26}  "
          f"{'export min / median / max':>26}  {'export / import':>20}")
    for workload in workloads:
        # One run of each first, not counted: the workload's files are made by the first run and
        # the files' pages are in memory for all the counted ones alike.
        for job in JOBS:
            run_job(program, job, workload, cpu, env)
        per_pin = {job: [] for job in JOBS}
        ratios = []
        for _ in range(runs):
            pair = {}
            for job in JOBS:
                pins, seconds = run_job(program, job, workload, cpu, env)
                pair[job] = seconds / pins
                per_pin[job].append(seconds / pins)
            ratios.append(pair["export"] / pair["import"])
        medians[f"time {place}, {workload}"] = statistics.median(ratios)
        print(f"{workload:<10} {pins:>6}  {spread(per_pin['import'], 1e6):>26}  "
              f"{spread(per_pin['export'], 1e6):>26}  {spread(ratios, 1.0, 2):>20}")


def instructions(program, workloads, cpu, medians):
    print()
    print("Instructions per pin: callgrind, the job alone (its \"job\" dump), one run each")
    print(f"{'workload':<10} {'pins':>6}  {'import':>9}  {'export':>9}  {'export / import':>15}  "
          f"export per pin: system / symbol library stand-in / host stand-in")
    with tempfile.TemporaryDirectory() as scratch:
        for workload in workloads:
            counts = {}
            pins = 0
            for job in JOBS:
                base = os.path.join(scratch, f"{job}.{workload}")
                out = subprocess.run(
                    ["taskset", "-c", cpu, "valgrind", "--tool=callgrind", "--instr-atstart=no",
                     f"--callgrind-out-file={base}", program, job, workload],
                    check=True, capture_output=True, text=True).stdout
                pins = int(re.search(r"pins=(\d+)", out).group(1))
                counts[job] = callgrind_split.split(base + ".1")
            total = {job: counts[job][0] / pins for job in JOBS}
            export_total, shares = counts["export"]
            owned = [shares.get(owner, 0) for owner in ("system", "ddp stand-in", "host stand-in")]
            split = " / ".join(f"{cost / pins:,.0f} ({100.0 * cost / export_total:.1f} %)"
                               for cost in owned)
            medians[f"instructions, {workload}"] = total["export"] / total["import"]
            print(f"{workload:<10} {pins:>6}  {total['import']:>9,.0f}  {total['export']:>9,.0f}  "
                  f"{total['export'] / total['import']:>15.2f}  {split}")


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    program = os.path.join(sys.argv[1], "orvex_bench_run")
    runs = int(sys.argv[2])
    workloads = sys.argv[3:]
    cpu = os.environ.get("ORVEX_BENCH_CPU", "0")
    disk = dict(os.environ)
    disk.pop("ORVEX_BENCH_DATA", None)
    medians = {}
    times(program, workloads, runs, cpu, "in the build directory", disk, medians)
    memory_root = os.environ.get("ORVEX_BENCH_MEMORY_DATA")
    if memory_root:
        print()
        times(program, workloads, runs, cpu, "in a memory file system",
              dict(disk, ORVEX_BENCH_DATA=memory_root), medians)
    if os.environ.get("ORVEX_BENCH_NO_CALLGRIND") != "1":
        instructions(program, workloads, cpu, medians)
    print()
    missed = 0
    for name, ratio in medians.items():
        met = ratio <= 2.0
        missed += not met
        print(f"target export / import <= 2, {name}: {ratio:.2f}, {'met' if met else 'MISSED'}")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()

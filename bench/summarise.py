#!/usr/bin/env python3
"""Tables of a benchmark run (Google Benchmark JSON): time per pin, pins per second, the ratios of
each job to its floor, and the growth of the time per pin from 100 to 10,000 pins, whose target (at most 1.3 for the import,
the export and the report) makes the exit status 1 when missed.
Usage: summarise.py RESULTS.json"""
import json
import sys

WORKLOADS = ["lib74", "fpga", "pins100", "pins1000", "pins10000"]
JOBS = ["import", "bare_read", "bare_add", "export", "bare_walk", "bare_write", "report", "catalog"]


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    ms = {}
    pins = {}
    for run in runs:
        if run.get("error_occurred"):
            continue
        job, workload = run["name"].split("/")[:2]
        ms[(job, workload)] = run["real_time"]  # milliseconds
        pins[(job, workload)] = run.get("pins", 0)

    print("| workload | job | ms | µs per pin | pins per s |")
    print("|---|---|---:|---:|---:|")
    for w in WORKLOADS:
        for j in JOBS:
            if (j, w) not in ms:
                continue
            count = pins[("import", w)] if ("import", w) in pins else pins[(j, w)]
            unit = "components" if j == "catalog" else "pins"
            per = 1000.0 * ms[(j, w)] / count if count else 0.0
            rate = count / (ms[(j, w)] / 1000.0) if ms[(j, w)] else 0.0
            print(f"| {w} | {j} | {ms[(j, w)]:.1f} | {per:.2f} | {rate:,.0f}"
                  + ("" if unit == "pins" else f" {unit}") + " |")
    print()
    print("| workload | import / (bare read + bare add) | export / (bare walk + bare write) |")
    print("|---|---:|---:|")
    for w in WORKLOADS:
        cells = []
        for job, floors in (("import", ("bare_read", "bare_add")),
                            ("export", ("bare_walk", "bare_write"))):
            if (job, w) in ms and all((f, w) in ms for f in floors):
                cells.append(f"{ms[(job, w)] / sum(ms[(f, w)] for f in floors):.2f}")
            else:
                cells.append("—")
        print(f"| {w} | {cells[0]} | {cells[1]} |")
    print()
    print("| job | µs per pin at 100 | at 10,000 | growth (target ≤ 1.3) |")
    print("|---|---:|---:|---:|")
    missed = []
    for j in ("import", "export", "report", "bare_read", "bare_add", "bare_write"):
        small, large = (j, "pins100"), (j, "pins10000")
        if small in ms and large in ms:
            a = 1000.0 * ms[small] / 100
            b = 1000.0 * ms[large] / 10000
            print(f"| {j} | {a:.2f} | {b:.2f} | {b / a:.2f} |")
            if j in ("import", "export", "report") and b / a > 1.3:
                missed.append(j)
    print()
    for j in missed:
        print(f"target time per pin at 10,000 <= 1.3 x at 100: {j} MISSED")
    if not missed:
        print("target time per pin at 10,000 <= 1.3 x at 100: met by the import, export and report")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

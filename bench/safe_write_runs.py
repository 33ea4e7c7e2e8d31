#!/usr/bin/env python3
"""The safe write's cost per file as one directory fills: orvex_bench_safewrite writes N files
into a fresh directory, each run a fresh process, the sizes and lifetimes in turn round by round.
Prints the seconds per file as min / median / max for each, and per lifetime the ratio of the
cost per file at the largest size to that at the smallest, run by run (min / median / max).
Exits 1 when a median ratio exceeds --target: a write must not cost more as its directory holds
more files. With --baseline, a second build of the program runs in the same alternation.

  safe_write_runs.py --program BIN [--baseline BIN] [--runs 3] [--target 1.5] DIR N [N ...]
"""
import argparse
import statistics
import subprocess
import sys

LIFETIMES = ("scratch", "kept")


def run(program, directory, count, lifetime):
    done = subprocess.run([program, directory, str(count), lifetime], capture_output=True,
                          text=True)
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {program} {count} {lifetime}\n{done.stderr}")
    return float(done.stdout.strip()) / count


def spread(values, scale=1.0):
    low, mid, high = min(values), statistics.median(values), max(values)
    return f"{low * scale:.2f} / {mid * scale:.2f} / {high * scale:.2f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--target", type=float, default=1.5)
    parser.add_argument("directory")
    parser.add_argument("sizes", type=int, nargs="+")
    args = parser.parse_args()
    builds = [("this", args.program)] + ([("before", args.baseline)] if args.baseline else [])
    cases = [(b, n, l) for b in builds for l in LIFETIMES for n in args.sizes]
    per_file = {(b[0], n, l): [] for b, n, l in cases}
    for _ in range(args.runs):
        for (label, program), count, lifetime in cases:
            per_file[(label, count, lifetime)].append(
                run(program, args.directory, count, lifetime))
    print("build   lifetime  files   µs per file (min / median / max)")
    for (label, _), count, lifetime in cases:
        print(f"{label:7} {lifetime:9} {count:6}  {spread(per_file[(label, count, lifetime)], 1e6)}")
    small, large = min(args.sizes), max(args.sizes)
    print(f"\nper-file cost at {large} against {small} (run by run; target at most {args.target})")
    for label, _ in builds:
        for lifetime in LIFETIMES:
            ratios = [a / b for a, b in zip(per_file[(label, large, lifetime)],
                                            per_file[(label, small, lifetime)])]
            print(f"{label:7} {lifetime:9} {spread(ratios)}")
    checks = []
    for lifetime in LIFETIMES:
        ratios = [a / b for a, b in zip(per_file[("this", large, lifetime)],
                                        per_file[("this", small, lifetime)])]
        median = statistics.median(ratios)
        checks.append((median <= args.target,
                       f"{lifetime} per-file cost at {large} files <= {args.target} x that at "
                       f"{small}: {median:.2f}"))
    print()
    for met, text in checks:
        print(("check passed: " if met else "check FAILED: ") + text)
    failed = [text for met, text in checks if not met]
    if failed:
        print("failed checks:\n  " + "\n  ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

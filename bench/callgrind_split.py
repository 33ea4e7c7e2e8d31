#!/usr/bin/env python3
"""Splits the instructions of a callgrind profile between the system, the stand-ins and the rest.

Each object file belongs to one owner. An owner's share is the instructions executed in its own
code plus those of the runtime (C and C++ libraries) it calls, so that a copy or an allocation
counts against whoever asked for it. A runtime call can call back into owned code (a comparator,
a virtual function, main itself under the C library's start): that part of the call is the
callee's owner's, not the caller's. Callgrind keeps costs per call edge, not per call path, so
each runtime function's share of owned code below it is taken as the same fraction of every call
to it. The owners and the unattributed rest add up to the total; an owner charged more than the
total, or a rest below zero, stops the script with status 1.
With --at-most OWNER=PERCENT (e.g. system=15) an owner's share above it is a missed target,
also exit status 1.
Usage: callgrind_split.py [--at-most OWNER=PERCENT ...] FILE [FILE ...]
"""
import argparse
import collections
import os
import re
import sys

OWNERS = [
    (re.compile(r"libOrvex\.(so|dll)"), "system"),
    (re.compile(r"mgc_ddp[0-9_]*\.dll"), "ddp stand-in"),
    (re.compile(r"libKxHost\.(so|dll)|KxHost\.dll"), "host stand-in"),
    (re.compile(r"cfpi[a-z_]*\.dll"), "cfpi stand-in"),
    (re.compile(r"orvex_bench|orvex$"), "driver"),
]


def owner_of(obj):
    base = os.path.basename(obj)
    for pattern, owner in OWNERS:
        if pattern.search(base):
            return owner
    return None  # the runtime: charged to its callers


def split(path):
    names = {"ob": {}, "fn": {}}
    self_cost = collections.Counter()      # (ob, fn) -> instructions in the function itself
    call_cost = collections.Counter()      # ((ob, fn), (cob, cfn)) -> inclusive cost of calls
    ob = fn = cob = cfn = None
    pending_call = False
    total = 0

    def name(kind, text):
        match = re.match(r"\((\d+)\)(?: (.*))?", text)
        if not match:
            return text
        key, value = match.group(1), match.group(2)
        if value is not None:
            names[kind][key] = value
        return names[kind].get(key, key)

    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line:
                continue
            head = line[0]
            if head.isdigit() or head in "+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending_call:
                    call_cost[((ob, fn), (cob, cfn))] += cost
                    pending_call = False
                    cob = ob  # a call names its object only when it differs
                else:
                    self_cost[(ob, fn)] += cost
                    total += cost
                continue
            key, _, value = line.partition("=")
            if key == "ob":
                ob = name("ob", value)
                cob = ob
            elif key == "fn":
                fn = name("fn", value)
                cob, cfn = ob, None
            elif key == "cob":
                cob = name("ob", value)
            elif key == "cfn":
                cfn = name("fn", value)
            elif key == "calls":
                pending_call = True

    return total, attribute(self_cost, call_cost)


def callback_fractions(call_cost):
    """For each runtime function, the fraction of its calls' cost spent in owned code below it."""
    reached = collections.Counter()
    calls_from = collections.defaultdict(list)
    for (caller, callee), cost in call_cost.items():
        reached[callee] += cost
        if owner_of(caller[0]) is None:
            calls_from[caller].append((callee, cost))
    fraction = {}
    # Runtime functions calling each other (and themselves) settle by repetition.
    for _ in range(60):
        moved = 0.0
        for function, calls in calls_from.items():
            if not reached[function]:
                continue
            owned = sum(cost if owner_of(callee[0]) is not None else
                        cost * fraction.get(callee, 0.0) for callee, cost in calls)
            value = min(1.0, owned / reached[function])
            moved = max(moved, abs(value - fraction.get(function, 0.0)))
            fraction[function] = value
        if moved < 1e-9:
            break
    return fraction


def attribute(self_cost, call_cost):
    fraction = callback_fractions(call_cost)
    shares = collections.Counter()
    for (obj, _), cost in self_cost.items():
        owner = owner_of(obj)
        if owner is not None:
            shares[owner] += cost
    for ((obj, _), callee), cost in call_cost.items():
        owner = owner_of(obj)
        if owner is not None and owner_of(callee[0]) is None:
            shares[owner] += cost * (1.0 - fraction.get(callee, 0.0))
    return collections.Counter({owner: round(cost) for owner, cost in shares.items()})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--at-most", action="append", default=[], metavar="OWNER=PERCENT")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    limits = {}
    for limit in args.at_most:
        owner, _, percent = limit.partition("=")
        limits[owner] = float(percent)
    failed = False
    for path in args.files:
        total, shares = split(path)
        counted = sum(shares.values())
        print(f"{path}: {total:,} instructions")
        for owner in ("system", "ddp stand-in", "host stand-in", "cfpi stand-in", "driver"):
            if owner in shares:
                print(f"  {owner:14s} {shares[owner]:>15,} {100.0 * shares[owner] / total:6.1f} %")
        rest = total - counted
        print(f"  {'unattributed':14s} {rest:>15,} {100.0 * rest / total:6.1f} %")
        # Rounding of the fractions may leave a few instructions either way.
        if rest < -len(shares) or any(cost > total for cost in shares.values()):
            print(f"  the shares exceed the total: {counted:,} of {total:,}")
            failed = True
        for owner, percent in limits.items():
            share = 100.0 * shares.get(owner, 0) / total
            met = share <= percent
            print(f"  target {owner} <= {percent:g} %: {share:.1f} %, {'met' if met else 'MISSED'}")
            failed |= not met
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

"""Targets on the medians a benchmark runner prints: --target 'ROW<=LIMIT' or 'ROW>=LIMIT', ROW
being the label of a printed row (its median is compared). A target met or missed is printed
after the figures; a runner exits 1 when one is missed or names a row it did not print."""
import re
import sys

FORM = re.compile(r"^(.+?)\s*(<=|>=)\s*([0-9.eE+-]+)$")


def add_argument(parser):
    parser.add_argument("--target", action="append", default=[], metavar="'ROW<=LIMIT'",
                        help="a target on the median of a printed row; missed: exit status 1")


def parse(parser, targets):
    parsed = []
    for target in targets:
        match = FORM.match(target)
        if not match:
            parser.error(f"a target reads ROW<=LIMIT or ROW>=LIMIT, not {target!r}")
        parsed.append((match.group(1), match.group(2), float(match.group(3))))
    return parsed


def check(parsed, medians):
    """Prints each target's verdict; the exit status for the runner: 0 when all are met."""
    status = 0
    for row, relation, limit in parsed:
        if row not in medians:
            print(f"target {row} {relation} {limit:g}: no such row was measured")
            status = 1
            continue
        value = medians[row]
        met = value <= limit if relation == "<=" else value >= limit
        print(f"target {row} {relation} {limit:g}: median {value:.4g}, "
              f"{'met' if met else 'MISSED'}")
        if not met:
            status = 1
    return status


def finish(parsed, medians):
    sys.exit(check(parsed, medians))

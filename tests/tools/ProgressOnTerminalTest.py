"""The progress bar of the jobs over many components or cells, with standard error on a
pseudo-terminal: drawn up to the whole count and cleared before the table and the summary; and
nothing of it when standard error is a pipe, or with -q.

Usage: ProgressOnTerminalTest.py ORVEX EXAMPLES_DIR SCRATCH_DIR
"""

import os
import pty
import re
import shutil
import subprocess
import sys

COMPONENTS = 7
BAR = re.compile(rb"\r\[[#.]{30}\] (\d+)/(\d+)")
CLEAR = b"\r" + b" " * 80 + b"\r"


def run_on_terminal(args):
    """Runs with standard error on a pseudo-terminal; returns (code, stdout, stderr)."""
    master, slave = pty.openpty()
    with open(os.path.join(SCRATCH, "stdout"), "wb") as out:
        process = subprocess.Popen(args, stdout=out, stderr=slave, stdin=subprocess.DEVNULL)
    os.close(slave)
    err = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal's other side closed
            break
        if not chunk:
            break
        err += chunk
    os.close(master)
    code = process.wait()
    with open(os.path.join(SCRATCH, "stdout"), "rb") as out:
        return code, out.read(), err


def run_on_pipe(args):
    done = subprocess.run(args, capture_output=True, stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout, done.stderr


def has_bar(text):
    return BAR.search(text) is not None or b"[" + b"." * 5 in text or b"#" * 5 in text


def check_bar(name, err, total):
    """The bar reaches total of total, and is cleared before any other text after it."""
    draws = list(BAR.finditer(err))
    if not draws:
        return [f"{name}: no progress bar on the terminal:\n{err!r}"]
    problems = []
    counts = [(int(m.group(1)), int(m.group(2))) for m in draws]
    # A job shows the item it works on (the last is total - 1), the workers of --jobs what they
    # are done with; either way every item's turn counts.
    if any(of != total for _, of in counts) or max(done for done, _ in counts) < total - 1:
        problems.append(f"{name}: the bar does not count to {total}: {counts}")
    last = draws[-1].end()
    rest = err[last:]
    # What the bar's line still shows (the item's name) runs up to the clear.
    clear = rest.find(CLEAR)
    if clear < 0 or b"\n" in rest[:clear]:
        problems.append(f"{name}: the bar is not cleared before the text after it:\n{rest!r}")
    elif b"orvex " not in rest[clear:]:
        problems.append(f"{name}: no summary after the bar:\n{rest!r}")
    return problems


def make_library():
    """A library directory of COMPONENTS copies of one example, each named for its directory."""
    library = os.path.join(SCRATCH, "parts")
    source = os.path.join(EXAMPLES, "74x00")
    for n in range(1, COMPONENTS + 1):
        cell = f"c{n}"
        target = os.path.join(library, cell)
        shutil.copytree(source, target)
        os.rename(os.path.join(target, "74x00.map"), os.path.join(target, cell + ".map"))
    return library


def main():
    library = make_library()
    libfile = os.path.join(SCRATCH, "parts.json")
    single = os.path.join(SCRATCH, "single.json")
    jobs = [
        ("import --jobs 3", ["import", "--jobs", "3", library, "--library", libfile]),
        ("import", ["import", library, "--library", single]),
        ("export --all", ["export", "--all", "--library", libfile, "-o",
                          os.path.join(SCRATCH, "exported")]),
        ("render --all", ["render", "--all", "--library", libfile, "-o",
                          os.path.join(SCRATCH, "drawn")]),
        ("roundtrip", ["roundtrip", library]),
        ("check", ["check", library]),
    ]
    problems = []
    for name, args in jobs:
        code, out, err = run_on_terminal([TOOL] + args)
        if code != 0:
            problems.append(f"{name} on a terminal exited with {code}:\n{err!r}")
            continue
        problems += check_bar(name, err, COMPONENTS)
        if has_bar(out):
            problems.append(f"{name}: the bar reached standard output:\n{out!r}")
        for how, run, extra in (("a pipe", run_on_pipe, []), ("-q", run_on_terminal, ["-q"])):
            code, out, err = run([TOOL] + extra + args)
            # A terminal ends its lines in CR LF: only a CR of the tool's own counts.
            drawn = has_bar(err) or (how == "a pipe" and b"\r" in err)
            if code != 0 or drawn:
                problems.append(f"{name} with {how}: a bar, or exit {code}:\n{err!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    TOOL, EXAMPLES, SCRATCH = sys.argv[1:4]
    shutil.rmtree(SCRATCH, ignore_errors=True)
    os.makedirs(SCRATCH)
    sys.exit(main())

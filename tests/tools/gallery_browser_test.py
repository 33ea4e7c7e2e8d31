#!/usr/bin/env python3
"""The pages of render --all in headless Chromium, driven through ChromeDriver.

A made-up library of 10,000 cells must show its first screen about as soon as one of 10 does (the
page's own mark, gallery-first-screen, measured from the navigation's start; best of five, the
two pages alternating), show its cards in natural order, load the pictures of the cards in view
and not the others, and its filter must find a cell by its name, vendor name or pin name and hide
the rest. The gallery the tool writes of the examples must show every picture, on the index and
on its cells page. Exits 77 (skipped) saying what is missing when the browser or its driver is.
With --bench it times the first screen instead (scripts/gallery-bench.sh).
"""

import argparse
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

SKIPPED = 77
# How much longer the 10,000-cell page may take to show its first screen than the 10-cell one.
RATIO_LIMIT = 5.0
ROUNDS = 5  # each page's best of these; on two busy cores single runs vary threefold
FLOOR_MS = 50.0  # a 10-cell page faster than this counts as this: the ratio of noise is no figure
BENCH_TARGET_MS = 2000  # the first screen of 10,000 cells, in a fresh browser


class Failure(Exception):
    pass


class Driver:
    """A WebDriver session of ChromeDriver on a port of the loopback interface."""

    def __init__(self, chromedriver, chromium, profile):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        self.base = "http://127.0.0.1:%d" % port
        self.process = subprocess.Popen([chromedriver, "--port=%d" % port],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.session = None
        deadline = time.monotonic() + 20
        while True:
            try:
                if self.call("GET", "/status").get("ready"):
                    break
            except (urllib.error.URLError, ConnectionError):
                pass
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise Failure("chromedriver did not start on port %d" % port)
            time.sleep(0.05)
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile, "--window-size=800,600"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # the sandbox cannot start as root
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": {"binary": chromium, "args": args}}}}
        try:
            self.session = self.call("POST", "/session", capabilities)["sessionId"]
        except BaseException:
            self.close()  # no driver left behind when the browser does not start
            raise

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as answer:
                return json.loads(answer.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise Failure("%s %s: %s" % (method, path, error.read().decode(errors="replace")))

    def command(self, method, path, body=None):
        return self.call(method, "/session/%s%s" % (self.session, path), body)

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def script(self, source, *args):
        return self.command("POST", "/execute/sync", {"script": source, "args": list(args)})

    def type_into(self, selector, text):
        found = self.command("POST", "/element", {"using": "css selector", "value": selector})
        element = next(iter(found.values()))
        self.command("POST", "/element/%s/clear" % element, {})
        self.command("POST", "/element/%s/value" % element, {"text": text})

    def wait_for(self, source, what, *args, seconds=20):
        deadline = time.monotonic() + seconds
        while True:
            value = self.script(source, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.02)

    def close(self):
        if self.session is not None:
            try:
                self.command("DELETE", "")
            except (Failure, urllib.error.URLError, ConnectionError):
                pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


FIRST_SCREEN = """
var marks = performance.getEntriesByName('gallery-first-screen');
return marks.length ? marks[0].startTime : null;"""
CARD_NAMES = "return Array.from(document.querySelectorAll('#cells li.cell h2'), h => h.textContent);"
LOADED_PICTURES = """
return Array.from(document.querySelectorAll(arguments[0]))
    .filter(p => p.complete && p.naturalWidth > 0).length;"""
ALL_LOADED = """
var pictures = document.querySelectorAll(arguments[0]);
return pictures.length === arguments[1] &&
    Array.from(pictures).every(p => p.complete && p.naturalWidth > 0);"""


def check(condition, message):
    if not condition:
        raise Failure(message)


def first_screen_ms(driver, url):
    driver.open(url)
    return driver.wait_for(FIRST_SCREEN, "the first screen of " + url)


def check_timing(driver, small, large):
    times = {small: [], large: []}
    for _ in range(ROUNDS):
        for url in (small, large):
            times[url].append(first_screen_ms(driver, url))
    best_small, best_large = min(times[small]), min(times[large])
    ratio = best_large / max(best_small, FLOOR_MS)
    print("first screen, best of %d: 10 cells %.0f ms, 10,000 cells %.0f ms, ratio %.2f (at most %.1f)"
          % (ROUNDS, best_small, best_large, ratio, RATIO_LIMIT))
    print("  10 cells %s ms; 10,000 cells %s ms" % (
        [round(t) for t in times[small]], [round(t) for t in times[large]]))
    check(ratio <= RATIO_LIMIT, "the 10,000-cell page shows its first screen %.2f times as late "
          "as the 10-cell page" % ratio)


def settled_count(driver, source, *args):
    """The script's count once it has not changed for half a second."""
    last, since = driver.script(source, *args), time.monotonic()
    while time.monotonic() - since < 0.5:
        time.sleep(0.05)
        count = driver.script(source, *args)
        if count != last:
            last, since = count, time.monotonic()
    return last


def check_large_page(driver, url):
    driver.open(url)
    driver.wait_for(FIRST_SCREEN, "the first screen")
    names = driver.script(CARD_NAMES)
    check(names[:12] == ["c%d" % i for i in range(12)], "cards not in natural order: %s" % names[:12])
    check(len(names) < 200, "%d cards drawn at once: the page is not drawn a screenful at a time"
          % len(names))
    shown = driver.wait_for("return document.querySelector('#cells img.picture').complete && "
                            "document.querySelectorAll('#cells img.picture').length;", "a picture")
    # The first cards' pictures load; those of cards beyond the browser's lazy-load margin
    # (under 3,000 px past a window 600 px high; the 60 cards drawn reach over 4,000) wait.
    loaded = settled_count(driver, LOADED_PICTURES, "#cells img.picture")
    print("pictures loaded before any scrolling: %d of the %d drawn" % (loaded, shown))
    check(0 < loaded < shown, "%d of the %d pictures drawn loaded before any scrolling: they are "
          "not loaded as they come into view" % (loaded, shown))
    check(driver.script("return Array.from(document.querySelectorAll('#cells img.picture'))"
                        ".every(p => p.loading === 'lazy');"), "a picture not loaded lazily")
    driver.script("document.getElementById('end').scrollIntoView();")
    driver.wait_for("return document.querySelectorAll('#cells li.cell').length > %d;" % len(names),
                    "more cards after scrolling to the end")
    # A cell by its name, by its vendor name in another case, by a pin name; every word must match.
    for typed, found in (("c7777", ["c7777"]), ("VEND4242", ["c4242"]), ("sense9137", ["c9137"]),
                         ("sense9137 vend9137", ["c9137"]), ("sense9137 vend1", []),
                         ("c999", ["c999", "c9990", "c9991", "c9992", "c9993", "c9994", "c9995",
                                   "c9996", "c9997", "c9998", "c9999"])):
        driver.type_into("#filter", typed)
        count = "%d of 10000 cells" % len(found)
        driver.wait_for("return document.getElementById('shown').textContent === %s;"
                        % json.dumps(count), "the filter %r to say %r" % (typed, count))
        check(driver.script(CARD_NAMES) == found, "filter %r shows %s, not %s"
              % (typed, driver.script(CARD_NAMES), found))
    driver.type_into("#filter", "")
    driver.wait_for("return document.getElementById('shown').textContent === '10000 cells';",
                    "an empty filter to show every cell again")


def check_examples(driver, tool, examples, scratch):
    library = os.path.join(scratch, "examples.json")
    gallery = os.path.join(scratch, "examples")
    components = [os.path.join(examples, name) for name in ("74x00", "74x374", "hdr2x20", "lm358")]
    for args in (["-q", "import"] + components + ["--library", library],
                 ["-q", "render", "--library", library, "--all", "--out", gallery]):
        run = subprocess.run([tool] + args, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True)
        check(run.returncode == 0, "orvex %s: exit %d: %s" % (args[1], run.returncode, run.stderr))
    driver.open("file://" + os.path.join(gallery, "index.html"))
    driver.wait_for(ALL_LOADED, "the examples' four pictures on the index", "#cells img.picture", 4)
    check(driver.script(CARD_NAMES) == ["74x00", "74x374", "hdr2x20", "lm358"],
          "the examples' cards: %s" % driver.script(CARD_NAMES))
    driver.script("document.querySelector('#cells a').click();")
    driver.wait_for("return location.pathname.endsWith('/cells-1.html');", "the cells page")
    for position in range(4):  # each picture scrolled into view, as a reader would
        driver.script("document.querySelectorAll('section.cell')[%d].scrollIntoView();" % position)
    driver.wait_for(ALL_LOADED, "the examples' four pictures on the cells page",
                    "section.cell img.picture", 4)


def bench(options, pages, rounds):
    """Each page opened in a browser of its own, the sizes alternating; the first screen's
    min/median/max per size and the medians' ratio to the smallest. False when a target is missed."""
    times = {count: [] for count in pages}
    for _ in range(rounds):
        for count in sorted(pages):
            driver = Driver(options.chromedriver, options.chromium,
                            tempfile.mkdtemp(prefix="profile-", dir=options.scratch))
            try:
                times[count].append(first_screen_ms(driver, pages[count]))
            finally:
                driver.close()
    smallest = statistics.median(times[min(pages)])
    print("first screen of the gallery, ms from the navigation's start, %d fresh browsers each:"
          % rounds)
    print("%8s %8s %8s %8s %8s" % ("cells", "min", "median", "max", "ratio"))
    for count in sorted(pages):
        median = statistics.median(times[count])
        print("%8d %8.0f %8.0f %8.0f %8.2f" % (count, min(times[count]), median,
                                               max(times[count]), median / smallest))
    slowest = max(times[max(pages)])
    met = slowest < BENCH_TARGET_MS
    print("target: every first screen of %d cells under %d ms: %s (slowest %.0f ms)"
          % (max(pages), BENCH_TARGET_MS, "met" if met else "MISSED", slowest))
    return met


def main():
    parser = argparse.ArgumentParser()
    for option in ("--fixture", "--tool", "--examples", "--scratch"):
        parser.add_argument(option, required=True)
    parser.add_argument("--bench", type=int, metavar="ROUNDS",
                        help="time the first screen over fresh browsers instead of testing")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    options = parser.parse_args()
    for program, package in ((options.chromium, "chromium"),
                             (options.chromedriver, "chromium-driver")):
        if not os.access(program, os.X_OK):
            print("skipped: no %s (Debian package %s; scripts/test.sh installs it as root)"
                  % (program, package))
            return SKIPPED
    shutil.rmtree(options.scratch, ignore_errors=True)
    os.makedirs(options.scratch)
    pages = {}
    for count in ((10, 1000, 10000) if options.bench else (10, 10000)):
        directory = os.path.join(options.scratch, "cells-%d" % count)
        subprocess.run([options.fixture, str(count), directory], check=True)
        pages[count] = "file://" + os.path.join(directory, "index.html")
    if options.bench:
        return 0 if bench(options, pages, options.bench) else 1
    try:
        driver = Driver(options.chromedriver, options.chromium,
                        tempfile.mkdtemp(prefix="profile-", dir=options.scratch))
    except Failure as failure:
        print("FAILED: the browser did not start: %s" % failure)
        return 1
    try:
        check_timing(driver, pages[10], pages[10000])
        check_large_page(driver, pages[10000])
        check_examples(driver, options.tool, options.examples, options.scratch)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        driver.close()
    print("the gallery opens at once, in natural order, with lazy pictures and a working filter")
    return 0


if __name__ == "__main__":
    sys.exit(main())

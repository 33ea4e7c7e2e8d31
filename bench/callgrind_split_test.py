#!/usr/bin/env python3
"""The split's rules on small profiles written out by hand: a runtime call is its caller's but
for the owned code it calls back, and the shares and the rest add up to the total.
Run: python3 bench/callgrind_split_test.py"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import callgrind_split  # noqa: E402

# The C library's start (runtime) calls main (the driver), which calls the system's entry; the
# system sorts with the C library's qsort, which calls back the system's comparator and, once,
# the host's; and copies with memcpy. Costs: self lines, then each call's inclusive cost.
PROFILE = """events: Ir
ob=(1) /lib/libc.so.6
fn=(1) __libc_start_main
1 10
cob=(2) /bin/orvex_bench_run
cfn=(2) main
calls=1 0
1 1000
ob=(2)
fn=(2)
1 40
cob=(3) /lib/libOrvex.so
cfn=(3) translate
calls=1 0
1 960
ob=(3)
fn=(3)
1 300
cob=(1)
cfn=(4) qsort
calls=1 0
1 600
cob=(1)
cfn=(5) memcpy
calls=2 0
1 60
ob=(1)
fn=(4)
1 100
cob=(3)
cfn=(6) compare
calls=50 0
1 400
cob=(4) /lib/libKxHost.so
cfn=(7) hostCompare
calls=1 0
1 100
fn=(5)
1 60
ob=(3)
fn=(6)
1 400
ob=(4)
fn=(7)
1 100
"""


class SplitTest(unittest.TestCase):
    def split(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".cg", delete=False) as profile:
            profile.write(text)
        try:
            return callgrind_split.split(profile.name)
        finally:
            os.unlink(profile.name)

    def test_callbacks_belong_to_their_owners_and_the_split_adds_up(self):
        total, shares = self.split(PROFILE)
        self.assertEqual(total, 10 + 40 + 300 + 100 + 60 + 400 + 100)
        # main under the C library's start is the driver's own 40, not the 1,000 below it.
        self.assertEqual(shares["driver"], 40)
        # The system: its own 300 and 400 of comparator, qsort's own 100, memcpy's 60.
        self.assertEqual(shares["system"], 300 + 400 + 100 + 60)
        self.assertEqual(shares["host stand-in"], 100)
        self.assertEqual(total - sum(shares.values()), 10)

    def test_a_runtime_function_shared_by_two_owners_splits_its_own_cost_by_their_calls(self):
        text = """events: Ir
ob=(1) /lib/libOrvex.so
fn=(1) a
1 10
cob=(2) /lib/libc.so.6
cfn=(2) malloc
calls=3 0
1 300
ob=(3) /lib/libKxHost.so
fn=(3) b
1 10
cob=(2)
cfn=(2)
calls=1 0
1 100
ob=(2)
fn=(2)
1 400
"""
        total, shares = self.split(text)
        self.assertEqual(shares["system"], 310)
        self.assertEqual(shares["host stand-in"], 110)
        self.assertEqual(sum(shares.values()), total)


if __name__ == "__main__":
    unittest.main()

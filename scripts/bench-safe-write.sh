#!/usr/bin/env bash
# The figures of docs/performance.md, "The safe write in a full directory": the cost per file of
# writing 1,000 and 10,000 files into one directory, synced (kept) and not (scratch), and whether
# it stays flat (bench/safe_write_runs.py checks the target and fails when it is missed).
#   scripts/bench-safe-write.sh [--baseline BIN]   (BIN: orvex_bench_safewrite of another tree)
#   build dir: $ORVEX_BENCH_BUILD (default build-perf); runs per figure: $ORVEX_BENCH_RUNS (3)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages cmake ninja-build g++ libbenchmark-dev python3

build=${ORVEX_BENCH_BUILD:-build-perf}
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DORVEX_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON \
    -DORVEX_BUILD_TESTS=OFF -DORVEX_BENCH=ON >/dev/null
fi
cmake --build "$build" --target orvex_bench_safewrite -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
# On the build's own disk: a directory in memory would hide what the sync costs.
python3 bench/safe_write_runs.py --program "$build/bin/orvex_bench_safewrite" \
  --runs "${ORVEX_BENCH_RUNS:-3}" "$@" "$build/bench-safe-write" 1000 10000

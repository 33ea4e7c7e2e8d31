#!/usr/bin/env bash
# Measures what a refused map line costs beside a good one under the tool's message sink: one
# generated component whose map file has N PIN lines, all naming ports of its symbol or none,
# imported alternately in one run. Prints the times and their ratio for each N; a flat ratio
# means a message costs the same however many came before. Takes a few seconds. The target: a
# refused import at most twice the good one at every N; exit status 1 when missed.
#   scripts/bench-messages.sh      (build dir: $ORVEX_BENCH_BUILD, default build-perf;
#                                   processor: the first of $ORVEX_BENCH_CPUS or of those given)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/bench-common.sh

orvex_need_packages cmake ninja-build g++ libbenchmark-dev

build=${ORVEX_BENCH_BUILD:-build-perf}
out=$build/bench-results
# A build directory that exists keeps its settings (its tests, its build type); a new one is made
# as scripts/bench.sh makes it.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DORVEX_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON \
    -DORVEX_BUILD_TESTS=OFF -DORVEX_BENCH=ON >/dev/null
fi
cmake --build "$build" --target orvex_bench_messages mgc_ddp cfpi -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
mkdir -p "$out"
export MGC_HOME=$PWD/$build/mgc_home

# The sink's 100 lines and sum-up per refused import go to a log; the figures to the terminal.
taskset -c "$(bench_cpus 1)" "$build/bin/orvex_bench_messages" --benchmark_counters_tabular=true \
  --benchmark_out="$out/messages.json" --benchmark_out_format=json 2>"$out/messages.log" >/dev/null
bench_check "a refused import at most twice the good one" python3 - "$out/messages.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print(f"{'PIN lines':>10} {'good':>10} {'refused':>10} {'ratio':>7}")
failed = not runs
for r in runs:
    if r.get("error_occurred"):
        print(f"{r['name']}: {r.get('error_message', 'failed')}")
        failed = True
        continue
    print(f"{int(r['lines']):>10,} {r['good_ms']:>8.0f} ms {r['refused_ms']:>7.0f} ms "
          f"{r['ratio']:>7.2f}")
    failed |= r["ratio"] > 2.0
sys.exit(1 if failed else 0)
PY
grep -c '^tqdm 105: ' "$out/messages.log" | sed 's/^/message lines shown in all: /'
grep '^\.\.\. and ' "$out/messages.log" | sort | uniq -c | sed 's/^ *\([0-9]*\) /sum-up line, \1 times: /'
bench_finish

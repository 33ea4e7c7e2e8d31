#!/usr/bin/env bash
# Runs the benchmarks and the measurements of docs/performance.md: timings beside their floors,
# peak memory per job, the instruction split under callgrind, and the command-line import.
# Installs what it needs when run as root. Results go to <build>/bench-results/. Checks each
# target on the way and exits 1 at the end when one was missed.
#   scripts/bench.sh [--quick]     --quick: timings only, no profiles
#   processors: $ORVEX_BENCH_CPUS (default: those this script may run on); runs on the first
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/bench-common.sh

orvex_need_packages cmake ninja-build g++ libbenchmark-dev valgrind python3 time

build=${ORVEX_BENCH_BUILD:-build-perf}
out=$build/bench-results
quick=0
[ "${1:-}" = "--quick" ] && quick=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON \
  -DORVEX_BUILD_TESTS=OFF -DORVEX_BENCH=ON >/dev/null
targets=(orvex_bench orvex_bench_run orvex_bench_gen mgc_ddp cfpi)
have_cli=0
if grep -q 'add_executable(orvex ' tools/orvex/CMakeLists.txt 2>/dev/null; then
  targets+=(orvex)
  have_cli=1
fi
cmake --build "$build" --target "${targets[@]}" -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}"
mkdir -p "$out"
export MGC_HOME=$PWD/$build/mgc_home
cpu=$(bench_cpus 1)

echo "== timings (one core, processor $cpu, wall clock)"
taskset -c "$cpu" "$build/bin/orvex_bench" --benchmark_out="$out/results.json" \
  --benchmark_out_format=json --benchmark_counters_tabular=true
bench_check "time per pin at 10,000 pins <= 1.3 x at 100" \
  python3 bench/summarise.py "$out/results.json" >"$out/summary.md"
cat "$out/summary.md"

echo "== peak memory (one job per process)"
: >"$out/memory.txt"
for job in import export report bare-read bare-add; do
  for workload in fpga pins10000 lib74; do
    "$build/bin/orvex_bench_run" "$job" "$workload" | tee -a "$out/memory.txt"
  done
done
bench_check "peak memory of the import of (b) < 64 MB" awk \
  '/^job=import workload=fpga / {sub("peak_kib=", "", $NF); found = 1; ok = $NF < 64 * 1024}
   END {exit !(found && ok)}' "$out/memory.txt"

if [ "$have_cli" -eq 1 ]; then
  echo "== command-line import of lib74, library file saved"
  data=$build/bench-data/c2000_s4_p14_q2_g6
  rm -f "$out/lib74.library.json"
  [ -d "$data" ] || "$build/bin/orvex_bench_gen" "$data" 2000 4 14 2 6 >/dev/null
  start=$(date +%s.%N)
  bench_check "the command-line import of (a) succeeds" \
    /usr/bin/time -v -o "$out/cli.time" taskset -c "$cpu" "$build/bin/orvex" import "$data"/c[0-9]* \
    --library "$out/lib74.library.json" --name bench >"$out/cli.log" 2>&1
  end=$(date +%s.%N)
  python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); print(f'cli import: 112000 pins in {s:.2f} s = {112000/s:,.0f} pins per second')" \
    "$start" "$end" | tee "$out/cli.txt"
  grep -E "Maximum resident|User time|System time" "$out/cli.time" | tee -a "$out/cli.txt"
  bench_check "command-line import of (a) >= 100,000 pins per second on one core" \
    awk '{gsub(",", "")} / pins per second/ {found = 1; ok = $(NF - 3) >= 100000} END {exit !(found && ok)}' \
    "$out/cli.txt"
else
  echo "== command-line import: the orvex tool is not in this tree yet" | tee "$out/cli.txt"
fi

[ "$quick" -eq 1 ] && bench_finish && exit 0

echo "== instruction split (callgrind)"
for job in import export bare-read bare-add bare-write; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind.$job.fpga" \
    "$build/bin/orvex_bench_run" "$job" fpga >/dev/null 2>&1 &
done
wait
# The dump named "job" holds the measured job alone.
bench_check "the split's own rules (bench/callgrind_split_test.py)" python3 bench/callgrind_split_test.py
bench_check "the split of every job adds up to its total" \
  python3 bench/callgrind_split.py "$out"/callgrind.*.fpga.1 >"$out/split.txt"
cat "$out/split.txt"
bench_check "system share <= 15 % of the import and the export of (b)" \
  python3 bench/callgrind_split.py --at-most system=15 \
  "$out/callgrind.import.fpga.1" "$out/callgrind.export.fpga.1"
bench_finish

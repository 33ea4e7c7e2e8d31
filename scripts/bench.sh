#!/usr/bin/env bash
# Runs the benchmarks and the measurements of docs/performance.md: timings beside their floors,
# peak memory per job, the instruction split under callgrind, and the command-line import.
# Installs what it needs when run as root. Results go to <build>/bench-results/.
#   scripts/bench.sh [--quick]     --quick: timings only, no profiles
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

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
cmake --build "$build" --target "${targets[@]}" -j"$(orvex_jobs)"
mkdir -p "$out"
export MGC_HOME=$PWD/$build/mgc_home

echo "== timings (one core, wall clock)"
taskset -c 0 "$build/bin/orvex_bench" --benchmark_out="$out/results.json" \
  --benchmark_out_format=json --benchmark_counters_tabular=true
python3 bench/summarise.py "$out/results.json" | tee "$out/summary.md"

echo "== peak memory (one job per process)"
: >"$out/memory.txt"
for job in import export report bare-read bare-add; do
  for workload in fpga pins10000 lib74; do
    "$build/bin/orvex_bench_run" "$job" "$workload" | tee -a "$out/memory.txt"
  done
done

if [ "$have_cli" -eq 1 ]; then
  echo "== command-line import of lib74, library file saved"
  data=$build/bench-data/c2000_s4_p14_q2_g6
  rm -f "$out/lib74.library.json"
  [ -d "$data" ] || "$build/bin/orvex_bench_gen" "$data" 2000 4 14 2 6 >/dev/null
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$out/cli.time" taskset -c 0 "$build/bin/orvex" import "$data"/c[0-9]* \
    --library "$out/lib74.library.json" --name bench >"$out/cli.log" 2>&1 ||
    { echo "orvex import failed, see $out/cli.log"; }
  end=$(date +%s.%N)
  python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); print(f'cli import: 112000 pins in {s:.2f} s = {112000/s:,.0f} pins per second')" \
    "$start" "$end" | tee "$out/cli.txt"
  grep -E "Maximum resident|User time|System time" "$out/cli.time" | tee -a "$out/cli.txt"
else
  echo "== command-line import: the orvex tool is not in this tree yet" | tee "$out/cli.txt"
fi

[ "$quick" -eq 1 ] && exit 0

echo "== instruction split (callgrind)"
for job in import export bare-read bare-add bare-write; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind.$job.fpga" \
    "$build/bin/orvex_bench_run" "$job" fpga >/dev/null 2>&1 &
done
wait
# The dump named "job" holds the measured job alone.
python3 bench/callgrind_split.py "$out"/callgrind.*.fpga.1 | tee "$out/split.txt"

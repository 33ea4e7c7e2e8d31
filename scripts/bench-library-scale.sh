#!/usr/bin/env bash
# The figures of docs/performance.md, "Seventh round: library scale": each section builds what it
# needs in the benchmark build and prints its figures. Runs every section, or those named.
#   scripts/bench-library-scale.sh [SECTION...]    sections: export maplines numbers
#   build dir: $ORVEX_BENCH_BUILD (default build-perf); runs per figure: $ORVEX_BENCH_RUNS (5);
#   parallel build jobs: $ORVEX_BUILD_JOBS (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages cmake ninja-build g++ libbenchmark-dev valgrind python3 util-linux

build=${ORVEX_BENCH_BUILD:-build-perf}
runs=${ORVEX_BENCH_RUNS:-5}
# A build directory that exists keeps its settings; a new one is made as scripts/bench.sh makes it.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DORVEX_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON \
    -DORVEX_BUILD_TESTS=OFF -DORVEX_BENCH=ON >/dev/null
fi
export MGC_HOME=$PWD/$build/mgc_home

# export: the export beside the import, per pin, at the same sizes (bench/export_import.py): the
# job's own time in fresh processes, the two jobs in turn, and the instructions under callgrind.
section_export() {
  cmake --build "$build" --target orvex_bench_run mgc_ddp cfpi -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
  echo "== export against import, per pin"
  python3 bench/export_import.py "$build/bin" "$runs" pins1000 fpga pins10000
}

# maplines: a map line's time as the cell's symbols grow, 8,000 pins in cells of 4 to 4,000
# symbols (bench/MapLineBenchmarks.cpp): each size in fresh processes in turn; the largest against
# the smallest side by side in one run; the whole import of each cell. With $ORVEX_BENCH_BASELINE,
# its orvex_bench_maplines runs beside this build's in the same alternation.
# numbers: the report's number formatting against the C library's over the same numbers, the two
# in turn in one run (bench/ReportNumberBenchmarks.cpp), in fresh processes.
library_scale_add() {  # ARRAY PROGRAM LABEL ARGUMENTS: this build's run and, with one, the baseline's
  local -n into=$1
  into+=(--run "$3" "$build/bin/$2 $4")
  if [ -n "${ORVEX_BENCH_BASELINE:-}" ] && [ -x "$ORVEX_BENCH_BASELINE/bin/$2" ]; then
    local baseline
    baseline=$(cd "$ORVEX_BENCH_BASELINE" && pwd)
    into+=(--run "before: $3" "env MGC_HOME=$baseline/mgc_home $baseline/bin/$2 $4")
  fi
}

section_maplines() {
  cmake --build "$build" --target orvex_bench_maplines mgc_ddp cfpi \
    -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
  local lines=() ratio=() imports=() symbols
  for symbols in 4 100 1000 4000; do
    library_scale_add lines orvex_bench_maplines "$symbols symbols" \
      "--benchmark_filter=^map_lines/$symbols/"
    library_scale_add imports orvex_bench_maplines "$symbols symbols" \
      "--benchmark_filter=^import_cell/$symbols/"
  done
  library_scale_add ratio orvex_bench_maplines "4,000 against 4" "--benchmark_filter=^map_lines_ratio"
  local each=(python3 bench/benchmark_runs.py --runs "$runs" --cpu "${ORVEX_BENCH_CPU:-0}")
  echo "== map lines of 8,000 pins: ns per line, each size in its own processes"
  "${each[@]}" --counter ns_per_line "${lines[@]}"
  echo "== map lines: 4,000 symbols against 4, side by side in one run"
  "${each[@]}" --counter small_ns_per_line --counter large_ns_per_line --counter ratio "${ratio[@]}"
  echo "== import of the whole cell of 8,000 pins from its files: ms"
  "${each[@]}" --counter ms_per_import "${imports[@]}"
}

section_numbers() {
  cmake --build "$build" --target orvex_bench_numbers -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
  local numbers=()
  library_scale_add numbers orvex_bench_numbers "report numbers" \
    "--benchmark_filter=^numbersSideBySide"
  echo "== the report's numbers: ns per number, own against the C library, side by side in one run"
  python3 bench/benchmark_runs.py --runs "$runs" --cpu "${ORVEX_BENCH_CPU:-0}" \
    --counter own_ns_per_number --counter library_ns_per_number --counter speedup "${numbers[@]}"
}

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(export maplines numbers)
for section in "${sections[@]}"; do
  if ! declare -F "section_$section" >/dev/null; then
    echo "bench-library-scale: no section $section" >&2
    exit 2
  fi
  "section_$section"
done

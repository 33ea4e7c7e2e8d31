#!/usr/bin/env bash
# The figures of docs/performance.md, "Seventh round: library scale": each section builds what it
# needs in the benchmark build and prints its figures. Runs every section, or those named.
#   scripts/bench-library-scale.sh [SECTION...]    sections: export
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

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(export)
for section in "${sections[@]}"; do
  if ! declare -F "section_$section" >/dev/null; then
    echo "bench-library-scale: no section $section" >&2
    exit 2
  fi
  "section_$section"
done

#!/usr/bin/env bash
# The figures of docs/performance.md: each section builds what it needs in the benchmark build,
# prints its figures and checks its targets. Runs every section, or those named; exits 1 when a
# target was missed or two outputs that must be equal differ (every section runs first).
#   scripts/bench-library-scale.sh [SECTION...]
#   sections: export save pins memory maplines numbers components cli floor load bigcell
#   build dir: $ORVEX_BENCH_BUILD (default build-perf); runs per figure: $ORVEX_BENCH_RUNS (5);
#   parallel build jobs: $ORVEX_BUILD_JOBS (default: every processor);
#   processors: $ORVEX_BENCH_CPUS (default: those this script may run on); one-core figures run
#   on the first of them, the eight-core ones on the first eight (fewer are said)
#   $ORVEX_BENCH_BASELINE: a benchmark build of another tree, already built, that the sections
#   save, pins and memory run beside this one, in the same alternation (figures before and after)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/bench-common.sh

orvex_need_packages cmake ninja-build g++ libbenchmark-dev valgrind python3 util-linux

build=${ORVEX_BENCH_BUILD:-build-perf}
runs=${ORVEX_BENCH_RUNS:-5}
# Whole commands in fresh processes, in turn with a second one when given (bench/whole_runs.py).
whole=(python3 bench/whole_runs.py --runs "$runs")
# A build directory that exists keeps its settings; a new one is made as scripts/bench.sh makes it.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DORVEX_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON \
    -DORVEX_BUILD_TESTS=OFF -DORVEX_BENCH=ON >/dev/null
fi
export MGC_HOME=$PWD/$build/mgc_home
one_cpu=$(bench_cpus 1)
eight_cpus=$(bench_cpus 8)

# export: the export beside the import, per pin, at the same sizes (bench/export_import.py): the
# job's own time in fresh processes, the two jobs in turn, and the instructions under callgrind.
section_export() {
  cmake --build "$build" --target orvex_bench_run mgc_ddp cfpi -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
  echo "== export against import, per pin"
  # The memory file system is one of our own, where root may mount one.
  local memory=$PWD/$build/bench-data/memory mounted=0
  if [ "$(id -u)" -eq 0 ] && ! mountpoint -q "$memory"; then
    mkdir -p "$memory" && mount -t tmpfs -o size=2g tmpfs "$memory" && mounted=1
  fi
  mountpoint -q "$memory" && export ORVEX_BENCH_MEMORY_DATA=$memory
  bench_check "export per pin <= 2 x import per pin" \
    env ORVEX_BENCH_CPU="$one_cpu" python3 bench/export_import.py "$build/bin" "$runs" pins1000 fpga pins10000
  unset ORVEX_BENCH_MEMORY_DATA
  [ "$mounted" -eq 0 ] || umount "$memory"
}

# save, pins, memory: the library file of a large cell and the import per pin. Each figure is the
# job's own in a fresh process (bench/alternate_runs.py), the jobs of a section in turn.
scale_build() {
  cmake --build "$build" --target orvex_bench_run orvex_bench_memory mgc_ddp cfpi \
    -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
}
scale_args=()
scale_run() {  # LABEL JOB WORKLOAD: the job of this build and, with a baseline, the same of it
  scale_args+=(--run "$1" "$build/bin/orvex_bench_run $2 $3")
  if [ -n "${ORVEX_BENCH_BASELINE:-}" ]; then
    scale_args+=(--run "before-$1" \
      "env MGC_HOME=$ORVEX_BENCH_BASELINE/mgc_home $ORVEX_BENCH_BASELINE/bin/orvex_bench_run $2 $3")
  fi
}
scale_ratio() {  # TOP BOTTOM
  scale_args+=(--ratio "$1/$2")
  if [ -n "${ORVEX_BENCH_BASELINE:-}" ]; then scale_args+=(--ratio "before-$1/before-$2"); fi
}

# save: peak memory of importing a cell of 100,000 pins and saving its library file against that of
# importing it alone; and whether this build and the baseline saved the same bytes.
section_save() {
  scale_build
  echo "== saving a cell of 100,000 pins: peak memory against the import alone"
  scale_args=()
  scale_run import import pins100000
  scale_run save import-save pins100000
  scale_ratio save import
  bench_check "saving a cell of 100,000 pins: peak <= 1.2 x the import's" \
    python3 bench/alternate_runs.py --runs "$runs" --cpu "$one_cpu" --figure memory \
    "${scale_args[@]}" --target "save/import peak<=1.2"
  local saved=bench-data/scratch/save/pins100000.library.json
  echo "saved library file: $(wc -c <"$build/$saved") bytes"
  if [ -n "${ORVEX_BENCH_BASELINE:-}" ]; then
    bench_same "the library file this build and the baseline save" \
      "$build/$saved" "$ORVEX_BENCH_BASELINE/$saved"
  fi
}

# pins: time per pin of the import of one symbol of 10,000 pins against one of 100.
section_pins() {
  scale_build
  echo "== import, time per pin: 10,000 pins against 100"
  scale_args=()
  scale_run pins100 import pins100
  scale_run pins10000 import pins10000
  scale_ratio pins10000 pins100
  bench_check "import per pin at 10,000 pins <= 1.3 x at 100" \
    python3 bench/alternate_runs.py --runs "$runs" --cpu "$one_cpu" --figure time \
    "${scale_args[@]}" --target "pins10000/pins100 time<=1.3"
  # Instructions do not depend on the machine's load: the job alone under callgrind, once each.
  echo "instructions per pin (callgrind, the job alone):"
  local profiles name dir workload
  profiles=$(mktemp -d)
  for name in this before; do
    dir=$build
    if [ "$name" = before ]; then
      [ -n "${ORVEX_BENCH_BASELINE:-}" ] || continue
      dir=$ORVEX_BENCH_BASELINE
    fi
    for workload in pins100 pins10000; do
      MGC_HOME=$dir/mgc_home valgrind --tool=callgrind --instr-atstart=no \
        --callgrind-out-file="$profiles/$name.$workload" \
        "$dir/bin/orvex_bench_run" import "$workload" >/dev/null 2>&1
      awk -v what="$name $workload" -v pins="${workload#pins}" \
        '/^totals:/ {printf "  %-18s %9.0f\n", what, $2 / pins}' "$profiles/$name.$workload.1"
    done
  done
  rm -rf "$profiles"
}

# memory: where the heap of an import of 10,000 pins goes, per pin (bench/ModelMemoryMain.cpp).
section_memory() {
  scale_build
  echo "== import of 10,000 pins: the heap per pin"
  "$build/bin/orvex_bench_memory" pins10000
  if [ -n "${ORVEX_BENCH_BASELINE:-}" ]; then
    echo "-- the baseline:"
    MGC_HOME=$ORVEX_BENCH_BASELINE/mgc_home "$ORVEX_BENCH_BASELINE/bin/orvex_bench_memory" pins10000
  fi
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
  local each=(python3 bench/benchmark_runs.py --runs "$runs" --cpu "$one_cpu")
  echo "== map lines of 8,000 pins: ns per line, each size in its own processes"
  "${each[@]}" --counter ns_per_line "${lines[@]}"
  echo "== map lines: 4,000 symbols against 4, side by side in one run"
  bench_check "time per map line at 4,000 symbols per cell <= 1.3 x at 4" \
    "${each[@]}" --counter small_ns_per_line --counter large_ns_per_line --counter ratio \
    "${ratio[@]}" --target "4,000 against 4 ratio<=1.3"
  echo "== import of the whole cell of 8,000 pins from its files: ms"
  "${each[@]}" --counter ms_per_import "${imports[@]}"
}

section_numbers() {
  cmake --build "$build" --target orvex_bench_numbers -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
  local numbers=()
  library_scale_add numbers orvex_bench_numbers "report numbers" \
    "--benchmark_filter=^numbersSideBySide"
  echo "== the report's numbers: ns per number, own against the C library, side by side in one run"
  bench_check "the report's numbers >= 2 x as fast as the C library's" \
    python3 bench/benchmark_runs.py --runs "$runs" --cpu "$one_cpu" \
    --counter own_ns_per_number --counter library_ns_per_number --counter speedup \
    "${numbers[@]}" --target "report numbers speedup>=2"
}

# (a) as a library directory, the tool, and where the command-line sections write.
cli_data=$PWD/$build/bench-data/cli-a
cli_out=$PWD/$build/bench-data/scratch/cli
cli_tool=$PWD/$build/bin/orvex
cli_setup() {
  cmake --build "$build" --target orvex orvex_bench_gen mgc_ddp cfpi \
    -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
  [ -d "$cli_data/c1999" ] || "$build/bin/orvex_bench_gen" "$cli_data" 2000 4 14 2 6 >/dev/null
  mkdir -p "$cli_out"
}
# The baseline's tool as a command, for --vs; empty without one.
baseline_tool() {
  [ -n "${ORVEX_BENCH_BASELINE:-}" ] || return 0
  local baseline
  baseline=$(cd "$ORVEX_BENCH_BASELINE" && pwd)
  echo "env MGC_HOME=$baseline/mgc_home $baseline/bin/orvex"
}

# components: the import's cost per component as the run grows, 10,000 small components (1
# symbol of 3 pins each) against 1,000, library saved: whole runs in turn on one core, the ratios
# per component; then the instructions of each, under callgrind, once.
section_components() {
  cli_setup
  local dir=$PWD/$build/bench-data/components count
  for count in 1000 10000; do
    [ -d "$dir/$count/c$((count - 1))" ] || "$build/bin/orvex_bench_gen" "$dir/$count" "$count" 1 3 2 2 >/dev/null
  done
  local library=$cli_out/components.json
  local import="$cli_tool -q import"
  echo "== import of 10,000 small components (A) against 1,000 (B), per component, library saved"
  bench_check "the import's time per component at 10,000 components <= 1.2 x at 1,000" \
    "${whole[@]}" --cpus "$one_cpu" --units 10000 1000 --target "A/B wall<=1.2" \
    --vs "sh -c 'rm -f $library; exec $import $dir/1000 --library $library --name bench'" -- \
    sh -c "rm -f $library; exec $import $dir/10000 --library $library --name bench"
  echo "instructions per component (callgrind, the whole process, once):"
  local profiles per
  profiles=$(mktemp -d)
  for count in 1000 10000; do
    rm -f "$library"
    valgrind --tool=callgrind --callgrind-out-file="$profiles/$count" \
      $import "$dir/$count" --library "$library" --name bench >/dev/null 2>&1
    per[$count]=$(awk -v n=$count '/^totals:/ {printf "%.0f", $2 / n}' "$profiles/$count")
    echo "  $count components: ${per[$count]}"
  done
  rm -rf "$profiles" "$library"
  bench_check "the import's instructions per component at 10,000 components <= 1.2 x at 1,000" \
    awk -v a="${per[10000]}" -v b="${per[1000]}" \
    'BEGIN {r = a / b; printf "10,000 against 1,000: %.3f\n", r; exit !(r <= 1.2)}'
}

# cli: the command-line import of (a), 2,000 components of 4 symbols of 14 pins, library saved:
# one process on one core, whole runs in fresh processes (bench/whole_runs.py), pins per second of
# the median; then --jobs 8 against --jobs 1 on eight cores, the two in turn, the ratio pair by
# pair; with $ORVEX_BENCH_BASELINE, --jobs 8 against its tool's; then the workers' part alone.
# Wants eight processors of its own: on a loaded machine the workers share them.
section_cli() {
  cli_setup
  local data=$cli_data out=$cli_out tool=$cli_tool pins=112000
  local import="$tool -q import $data --library"
  echo "== command-line import of (a), $pins pins, library saved: one process, one core"
  # 100,000 pins per second is 1.12 s for its 112,000 pins.
  bench_check "command-line import of (a) >= 100,000 pins per second on one core" \
    "${whole[@]}" --cpus "$one_cpu" --target "A wall s<=1.12" -- \
    sh -c "rm -f $out/one.json; exec $import $out/one.json --name bench" >"$out/one.txt"
  cat "$out/one.txt"
  awk -v pins=$pins '$1 == "A" && $2 == "wall" {printf "pins per second (median wall): %.0f\n", pins / $5}' \
    "$out/one.txt"
  echo "== --jobs 8 (A) against --jobs 1 (B), on eight cores"
  eight_cores_said
  bench_check "--jobs 8 >= 5 x as fast as --jobs 1 on eight cores" \
    "${whole[@]}" --cpus "$eight_cpus" --target "A/B wall<=0.2" \
    --vs "sh -c 'rm -f $out/jobs1.json; exec $import $out/jobs1.json --name bench --jobs 1'" -- \
    sh -c "rm -f $out/jobs8.json; exec $import $out/jobs8.json --name bench --jobs 8"
  bench_same "the library files of --jobs 8 and --jobs 1" "$out/jobs1.json" "$out/jobs8.json"
  echo "library file: $(wc -c <"$out/jobs8.json") bytes"
  rm -f "$out/jobs1.json"
  local baseline
  baseline=$(baseline_tool)
  if [ -n "$baseline" ]; then
    echo "== --jobs 8 of this build (A) against the baseline's (B), on eight cores"
    "${whole[@]}" --cpus "$eight_cpus" \
      --vs "sh -c 'rm -f $out/before8.json; exec $baseline -q import $data --library $out/before8.json --name bench --jobs 8'" -- \
      sh -c "rm -f $out/jobs8.json; exec $import $out/jobs8.json --name bench --jobs 8"
  fi
  # The workers' part alone: eight imports of an eighth of the components each, run at once, as
  # --jobs 8 shares them out (in byte order of the names), each saving its own file.
  bench_share_eighths "$data" "$out"
  echo "== eight imports of an eighth of (a) each, at once, on eight cores (the workers' part)"
  eight_cores_said
  "${whole[@]}" --cpus "$eight_cpus" -- sh -c \
    "for w in 0 1 2 3 4 5 6 7; do rm -f $out/share\$w.json; $tool -q import $out/share\$w --library $out/share\$w.json --name bench & done; wait"
  rm -f "$out"/share?.json "$out/jobs8.json" "$out/before8.json"
}

# floor: what the stand-ins and the disk take for (a) before the system does anything of its own:
# the bare read and the bare adds of its pins (orvex_bench_run, each job's own time in fresh
# processes, in turn), and its library file's bytes copied and synced to disk (dd, whole runs).
# Their medians summed, against the 1.12 s that 100,000 pins per second allows.
section_floor() {
  scale_build
  cli_setup
  local file=$cli_out/one.json copy=$cli_out/copy.json pins=112000
  [ -f "$file" ] || "$cli_tool" -q import "$cli_data" --library "$file" --name bench
  echo "== the floor of (a), one core: the stand-ins' bare calls, fresh processes, in turn"
  python3 bench/alternate_runs.py --runs "$runs" --cpu "$one_cpu" --figure time \
    --run "bare read" "$build/bin/orvex_bench_run bare-read lib74" \
    --run "bare add" "$build/bin/orvex_bench_run bare-add lib74" | tee "$cli_out/floor.txt"
  echo "== the library file of (a), $(wc -c <"$file") bytes, copied and synced to disk"
  "${whole[@]}" --cpus "$one_cpu" -- \
    sh -c "rm -f $copy; exec dd if=$file of=$copy bs=4M conv=fsync status=none" | tee "$cli_out/disk.txt"
  rm -f "$copy"
  awk -v pins=$pins '
    FILENAME ~ /floor/ && / us per pin / {sum += $(NF - 1) * pins / 1e6}
    FILENAME ~ /disk/ && $1 == "A" && $2 == "wall" {sum += $5}
    END {printf "floor of (a): %.2f s (the three medians summed); 100,000 pins per second is 1.12 s\n", sum}
  ' "$cli_out/floor.txt" "$cli_out/disk.txt"
}

# load: orvex list of the library file of (a), which loads all of it: whole runs on one core, time
# and peak memory; with $ORVEX_BENCH_BASELINE its tool in turn (B).
section_load() {
  cli_setup
  local file=$cli_out/one.json vs=() baseline
  [ -f "$file" ] || "$cli_tool" -q import "$cli_data" --library "$file" --name bench
  baseline=$(baseline_tool)
  [ -n "$baseline" ] && vs=(--vs "$baseline -q list --library $file")
  echo "== orvex list of the library file of (a), $(wc -c <"$file") bytes: one core"
  "${whole[@]}" --cpus "$one_cpu" "${vs[@]}" -- "$cli_tool" -q list --library "$file"
}

# bigcell: import (library saved) and check of one component of one symbol of 20,000 pins (A)
# against one of 2,000 (B), whole runs in turn on one core: the A/B wall line over 10 is the time
# per pin at 20,000 against 2,000. With $ORVEX_BENCH_BASELINE the same of its tool.
section_bigcell() {
  cli_setup
  local pins dir=$PWD/$build/bench-data/bigcell tool label baseline
  for pins in 2000 20000; do
    [ -d "$dir/$pins/c0" ] || "$build/bin/orvex_bench_gen" "$dir/$pins" 1 1 "$pins" 2 6 >/dev/null
  done
  baseline=$(baseline_tool)
  for tool in "$cli_tool" ${baseline:+"$baseline"}; do
    label=$([ "$tool" = "$cli_tool" ] && echo "this build" || echo "the baseline")
    echo "== $label: import of one symbol of 20,000 pins (A) against 2,000 (B), library saved"
    "${whole[@]}" --cpus "$one_cpu" \
      --vs "sh -c 'rm -f $cli_out/big.json; exec $tool -q import $dir/2000 --library $cli_out/big.json'" -- \
      sh -c "rm -f $cli_out/big.json; exec $tool -q import $dir/20000 --library $cli_out/big.json"
    echo "== $label: check of one symbol of 20,000 pins (A) against 2,000 (B)"
    "${whole[@]}" --cpus "$one_cpu" --vs "$tool -q check $dir/2000/c0" -- $tool -q check "$dir/20000/c0"
  done
}

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(export save pins memory maplines numbers components cli floor load bigcell)
for section in "${sections[@]}"; do
  if ! declare -F "section_$section" >/dev/null; then
    echo "bench-library-scale: no section $section" >&2
    exit 2
  fi
  "section_$section"
done
bench_finish

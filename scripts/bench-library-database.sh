#!/usr/bin/env bash
# The figures of docs/performance.md, "The library database": what a job costs on the database of
# (a), 2,000 components of 4 symbols of 14 pins, against the same on a database of one cell and
# against the library file of the same cells. Whole runs of the tool in fresh processes, in turn,
# ratios run by run (bench/whole_runs.py); each section checks its targets and equalities, and the
# script exits 1 at the end when one failed (every section runs first).
#   scripts/bench-library-database.sh [SECTION...]
#   sections: one cells list update size jobs components load
#   build dir: $ORVEX_BENCH_BUILD (default build-perf); runs per figure: $ORVEX_BENCH_RUNS (5);
#   parallel build jobs: $ORVEX_BUILD_JOBS (default: every processor);
#   processors: $ORVEX_BENCH_CPUS (default: those this script may run on); one-core figures run
#   on the first of them, the eight-core ones on the first eight (fewer are said)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/bench-common.sh

orvex_need_packages cmake ninja-build g++ libbenchmark-dev libsqlite3-dev valgrind python3 util-linux

build=${ORVEX_BENCH_BUILD:-build-perf}
runs=${ORVEX_BENCH_RUNS:-5}
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DORVEX_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON \
    -DORVEX_BUILD_TESTS=OFF -DORVEX_BENCH=ON >/dev/null
fi
cmake --build "$build" --target orvex orvex_bench_gen mgc_ddp cfpi \
  -j"${ORVEX_BUILD_JOBS:-$(orvex_jobs)}" >/dev/null
export MGC_HOME=$PWD/$build/mgc_home
one_cpu=$(bench_cpus 1)
eight_cpus=$(bench_cpus 8)
whole=(python3 bench/whole_runs.py --runs "$runs")

tool=$PWD/$build/bin/orvex
data=$PWD/$build/bench-data/cli-a            # (a), as bench-library-scale.sh makes it
small=$PWD/$build/bench-data/small-one       # one component "extra" of one symbol of 3 pins
out=$PWD/$build/bench-data/scratch/database
mkdir -p "$out"
[ -d "$data/c1999" ] || "$build/bin/orvex_bench_gen" "$data" 2000 4 14 2 6 >/dev/null
if [ ! -d "$small/extra" ]; then
  "$build/bin/orvex_bench_gen" "$small" 1 1 3 2 2 >/dev/null
  mv "$small/c0" "$small/extra" && mv "$small/extra/c0.map" "$small/extra/extra.map"
fi
# The two databases and the library file of (a), made once; the database of one cell holds (a)'s
# first component.
big=$out/a.db
one=$out/one.db
file=$out/a.json
made() {  # LIBRARY COMPONENT...: a library of the components, made when it is not there
  local library=$1
  shift
  [ -f "$library" ] || "$tool" -q import "$@" --library "$library" --name bench
}
made "$big" "$data"
made "$one" "$data/c0"
made "$file" "$data"

# one: importing one 3-pin component into (a)'s database (A) against into the database of one
# cell (B), copies of them. The component is the same every run: after the run not counted it
# replaces its own cell, so every counted run starts from the same database.
section_one() {
  cp "$big" "$out/one-into-a.db"
  cp "$one" "$out/one-into-one.db"
  echo "== import of one 3-pin component into the database of (a) (A) against one of one cell (B)"
  bench_check "one import into (a)'s database <= 3 x the time and 2 x the peak of one of one cell" \
    "${whole[@]}" --cpus "$one_cpu" --target "A/B wall<=3" --target "A/B peak<=2" \
    --vs "$tool -q import $small/extra --library $out/one-into-one.db" -- \
    "$tool" -q import "$small/extra" --library "$out/one-into-a.db"
}

# cells: export --cell and render --cell of one cell of (a)'s database (A) against the same cell
# from the database of one cell (B); the two exports give the same files.
section_cells() {
  local cell=c0
  echo "== export --cell of one cell: the database of (a) (A) against one of one cell (B)"
  bench_check "export --cell from (a)'s database <= 3 x from one of one cell" \
    "${whole[@]}" --cpus "$one_cpu" --target "A/B wall<=3" \
    --vs "$tool -q export --library $one --cell $cell -o $out/export-one" -- \
    "$tool" -q export --library "$big" --cell "$cell" -o "$out/export-big"
  bench_check "the exports of the cell from the two databases and from the library file are the same" \
    sh -c "$tool -q export --library $file --cell $cell -o $out/export-file &&
           diff -r $out/export-big $out/export-one >/dev/null && diff -r $out/export-big $out/export-file >/dev/null"
  echo "== render --cell of one cell: the database of (a) (A) against one of one cell (B)"
  bench_check "render --cell from (a)'s database <= 3 x from one of one cell" \
    "${whole[@]}" --cpus "$one_cpu" --target "A/B wall<=3" \
    --vs "$tool -q render --library $one --cell $cell -o $out/one.svg" -- \
    "$tool" -q render --library "$big" --cell "$cell" -o "$out/big.svg"
  "$tool" -q render --library "$file" --cell "$cell" -o "$out/file.svg"
  bench_same "the pictures of the cell from the two databases" "$out/big.svg" "$out/one.svg"
  bench_same "the pictures of the cell from the database and the library file" "$out/big.svg" "$out/file.svg"
}

# list: orvex list of (a)'s database (A) against the same of its library file (B).
section_list() {
  echo "== list of (a): the database (A) against the library file (B)"
  bench_check "list of (a)'s database <= 0.3 s and <= a tenth of the library file's" \
    "${whole[@]}" --cpus "$one_cpu" --target "A wall s<=0.3" --target "A/B wall<=0.1" \
    --vs "$tool -q list --library $file" -- "$tool" -q list --library "$big"
  "$tool" -q list --library "$big" >"$out/list-big.txt"
  "$tool" -q list --library "$file" >"$out/list-file.txt"
  bench_same "the listings of the database and the library file" "$out/list-big.txt" "$out/list-file.txt"
}

# update: import --update of (a)'s 2,000 unchanged components into a copy of its database (A) against the
# full import of them into a new database (B); the two give the same dump.
section_update() {
  local fresh=$out/fresh.db
  cp "$big" "$out/update.db"
  echo "== import --update of (a), nothing changed (A), against its full import into a new database (B)"
  bench_check "import --update of the unchanged (a) <= a tenth of a full import" \
    "${whole[@]}" --cpus "$one_cpu" --target "A/B wall<=0.1" \
    --vs "sh -c 'rm -f $fresh; exec $tool -q import $data --library $fresh --name bench'" -- \
    "$tool" -q import "$data" --library "$out/update.db" --update
  rm -f "$out/updated.json"
  "$tool" -q dump --library "$out/update.db" -o "$out/updated.json" || true
  rm -f "$out/fresh.json"
  "$tool" -q dump --library "$fresh" -o "$out/fresh.json" || true
  bench_same "the dumps of the updated and the freshly imported database" "$out/updated.json" "$out/fresh.json"
  rm -f "$out/updated.json" "$out/fresh.json" "$out/update.db" "$fresh"
}

# size: the database of (a) against its library file; the database's dump is the library file.
section_size() {
  local db_bytes file_bytes
  db_bytes=$(wc -c <"$big")
  file_bytes=$(wc -c <"$file")
  echo "== the database of (a): $db_bytes bytes; its library file: $file_bytes bytes"
  bench_check "the database <= 0.4 x the library file of the same cells" awk \
    -v a="$db_bytes" -v b="$file_bytes" 'BEGIN {r = a / b; printf "database / library file: %.3f\n", r; exit !(r <= 0.4)}'
  rm -f "$out/size.json"
  "$tool" -q dump --library "$big" -o "$out/size.json" || true
  bench_same "the dump of the database and the library file of the same cells" "$out/size.json" "$file"
  rm -f "$out/size.json"
}

# jobs: import --jobs 8 (A) against --jobs 1 (B) of (a) into a new database, on eight cores; the
# workers' part alone, eight imports of an eighth each into databases of their own, at once; the
# dumps of the two are the same.
section_jobs() {
  local import="$tool -q import $data --name bench --library"
  echo "== import --jobs 8 (A) against --jobs 1 (B) of (a) into a new database, on eight cores"
  eight_cores_said
  bench_check "--jobs 8 into a new database >= 5 x as fast as --jobs 1 on eight cores" \
    "${whole[@]}" --cpus "$eight_cpus" --target "A/B wall<=0.2" \
    --vs "sh -c 'rm -f $out/jobs1.db; exec $import $out/jobs1.db --jobs 1'" -- \
    sh -c "rm -f $out/jobs8.db; exec $import $out/jobs8.db --jobs 8"
  rm -f "$out/jobs1.json"
  "$tool" -q dump --library "$out/jobs1.db" -o "$out/jobs1.json" || true
  rm -f "$out/jobs8.json"
  "$tool" -q dump --library "$out/jobs8.db" -o "$out/jobs8.json" || true
  bench_same "the dumps of --jobs 8 and --jobs 1" "$out/jobs1.json" "$out/jobs8.json"
  rm -f "$out/jobs1.json" "$out/jobs8.json" "$out/jobs1.db" "$out/jobs8.db"
  bench_share_eighths "$data" "$out"
  echo "== eight imports of an eighth of (a) each into databases of their own, at once (the workers' part)"
  eight_cores_said
  "${whole[@]}" --cpus "$eight_cpus" -- sh -c \
    "for w in 0 1 2 3 4 5 6 7; do rm -f $out/share\$w.db; $tool -q import $out/share\$w --library $out/share\$w.db --name bench & done; wait"
  rm -f "$out"/share?.db
}

# components: the import's cost per component at 10,000 small components against 1,000, into a
# database: whole runs in turn on one core, per component; then the instructions of each, once.
section_components() {
  local dir=$PWD/$build/bench-data/components count library=$out/components.db
  for count in 1000 10000; do
    [ -d "$dir/$count/c$((count - 1))" ] || "$build/bin/orvex_bench_gen" "$dir/$count" "$count" 1 3 2 2 >/dev/null
  done
  echo "== import of 10,000 small components (A) against 1,000 (B) into a new database, per component"
  bench_check "the import's time per component at 10,000 components <= 1.2 x at 1,000, database" \
    "${whole[@]}" --cpus "$one_cpu" --units 10000 1000 --target "A/B wall<=1.2" \
    --vs "sh -c 'rm -f $library; exec $tool -q import $dir/1000 --library $library --name bench'" -- \
    sh -c "rm -f $library; exec $tool -q import $dir/10000 --library $library --name bench"
  echo "instructions per component (callgrind, the whole process, once):"
  local profiles per
  profiles=$(mktemp -d)
  for count in 1000 10000; do
    rm -f "$library"
    valgrind --tool=callgrind --callgrind-out-file="$profiles/$count" \
      "$tool" -q import "$dir/$count" --library "$library" --name bench >/dev/null 2>&1
    per[$count]=$(awk -v n=$count '/^totals:/ {printf "%.0f", $2 / n}' "$profiles/$count")
    echo "  $count components: ${per[$count]}"
  done
  rm -rf "$profiles" "$library"
  bench_check "the import's instructions per component at 10,000 components <= 1.2 x at 1,000, database" \
    awk -v a="${per[10000]}" -v b="${per[1000]}" \
    'BEGIN {r = a / b; printf "10,000 against 1,000: %.3f\n", r; exit !(r <= 1.2)}'
}

# load: the one-process import of (a) into a new database (A) against the same into a new library
# file (B), on one core; then where the database's run spends its instructions (callgrind, once):
# the owners' split, and the store's own calls.
section_load() {
  echo "== import of (a) in one process: into a new database (A) against into a new library file (B)"
  "${whole[@]}" --cpus "$one_cpu" \
    --vs "sh -c 'rm -f $out/load.json; exec $tool -q import $data --library $out/load.json --name bench'" -- \
    sh -c "rm -f $out/load.db; exec $tool -q import $data --library $out/load.db --name bench"
  echo "== where the import of (a) into a new database goes (callgrind, the whole process, once)"
  local profile=$out/load.callgrind
  rm -f "$out/load.db"
  valgrind --tool=callgrind --callgrind-out-file="$profile" \
    "$tool" -q import "$data" --library "$out/load.db" --name bench >/dev/null 2>&1
  bench_check "the split of the import into a database adds up to its total" \
    python3 bench/callgrind_split.py "$profile"
  callgrind_annotate --inclusive=yes "$profile" 2>/dev/null |
    grep -E 'TqLibraryStore::(putCell|commit|beginWrite)|TqCellCodec::|sqlite3_step |OrvexToDM::read|LibraryStore::' |
    grep -v '=>' | sed -E 's/ \[[^]]*\]$//; s/\([^)]*\)$//' | head -12
}

# A dump that fails leaves no file: the comparison after it fails, and the run goes on.
sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(one cells list update size jobs components load)
for section in "${sections[@]}"; do
  if ! declare -F "section_$section" >/dev/null; then
    echo "bench-library-database: no section $section" >&2
    exit 2
  fi
  "section_$section"
done
bench_finish

#!/usr/bin/env bash
# The main job on the bundled stand-ins: builds the tool and the stand-in vendor home in the native
# tree (preset "native", target orvex: not the tests), then runs the orvex tool's import, export,
# report, render (each cell, and the gallery of all), roundtrip, check, catalog, list and info over
# every component under examples/, with the vendor
# stand-ins of the build's MGC_HOME. Installs the Debian packages it needs when run as root; safe to
# run again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages "${orvex_native_packages[@]}"

build=out/native
log=$build/run-examples-build.log
step() { echo "orvex: $*" >&2; }
# The build says which step it is at and each target it has built; its full output goes to the log
# and is shown only when it fails: what this command shows is the job's.
mkdir -p "$build"
started=$SECONDS
step "configuring $build (preset native)"
if ! cmake --preset native >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
step "building the tool and the stand-in vendor home (target orvex; full output in $log)"
if ! cmake --build --preset native --target orvex -j"$(orvex_jobs)" 2>&1 | tee -a "$log" |
    sed -un 's/^\[ *\([0-9]*%\)\] Built target \(.*\)$/orvex:   \1 built \2/p' >&2; then
  cat "$log" >&2
  exit 1
fi
step "built in $((SECONDS - started)) s; running the jobs over examples/"

tool=$build/bin/orvex
out=$build/examples-out
rm -rf "$out"
mkdir -p "$out/report" "$out/render" "$out/roundtrip"

components=()
for dir in examples/*/; do
  components+=("${dir%/}")
done
if [ ${#components[@]} -eq 0 ]; then
  echo "orvex: no components under examples/" >&2
  exit 1
fi
export ORVEX_EXAMPLES="$PWD/examples"
orvex() { "$tool" --mgc-home "$build/mgc_home" "$@"; }

# Every job runs on every example; a failing job is reported at the end, the others still run.
failed=0
orvex import "${components[@]}" --library "$out/examples.db" || failed=1
orvex dump --library "$out/examples.db" --out "$out/examples.json" || failed=1
for dir in "${components[@]}"; do
  cell=$(basename "$dir")
  orvex export --library "$out/examples.db" --cell "$cell" --out "$out/export" || failed=1
  orvex report "$dir" --out "$out/report/$cell.txt" || failed=1
  orvex render --library "$out/examples.db" --cell "$cell" --out "$out/render/$cell.svg" || failed=1
  orvex roundtrip "$dir" >"$out/roundtrip/$cell.txt" || failed=1
done
orvex check "${components[@]}" >"$out/check.txt" || failed=1
orvex catalog examples/examples.catalog.json --out "$out/catalog.csv" || failed=1
orvex list --library "$out/examples.db" >"$out/list.txt" || failed=1
orvex info "${components[@]}" >"$out/info.txt" || failed=1
orvex render --library "$out/examples.db" --all --out "$out/gallery" || failed=1

echo
echo "Outputs in $out/:"
echo "  examples.db         the host library database of all examples (import)"
echo "  examples.json       the same library in its JSON form, to read and diff (dump)"
echo "  export/<cell>/      each cell exported again as a component: symbols and map file"
echo "  report/<cell>.txt   the text report of each component"
echo "  render/<cell>.svg   the symbols of each cell as the host holds them"
echo "  roundtrip/<cell>.txt what differs after import, export and import (empty: nothing)"
echo "  check.txt           what the import of the examples would drop or leave out (check)"
echo "  catalog.csv         the example catalog as a table"
echo "  list.txt            the cells of examples.db (list)"
echo "  info.txt            what each example holds before an import (info)"
echo "  gallery/index.html  every cell's picture, a filter box, and its tables a click away (render --all)"
exit "$failed"

#!/usr/bin/env bash
# Runs the command-line tool's jobs over the bundled examples under valgrind memcheck: import of
# every example into a host library file, check, export, report, catalog, render and roundtrip. Any
# memory error or leak (definite, indirect or possible) fails the run. Uses the native build
# (preset "native", built when missing); set ORVEX_BUILD to use another build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages valgrind
build=${ORVEX_BUILD:-out/native}
if [ ! -x "$build/bin/orvex" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j"$(orvex_jobs)" >/dev/null
fi
tool=$PWD/$build/bin/orvex
export MGC_HOME=$PWD/$build/mgc_home ORVEX_EXAMPLES=$PWD/examples
# A saved import leaves its model to the operating system; here every byte must be given back.
export ORVEX_FULL_RELEASE=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
components=()
for dir in examples/*/; do components+=("$PWD/${dir%/}"); done

runs=0
check() {
  runs=$((runs + 1))
  echo "memcheck: orvex $*"
  (cd "$work" && valgrind --quiet --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    "$tool" -q "$@")
}

check import "${components[@]}" --library lib.json
check check "${components[@]}" >/dev/null
for component in "${components[@]}"; do
  cell=$(basename "$component")
  check export --library lib.json --cell "$cell" --out exported
  check report "$component" --out "$cell.txt"
  check render --library lib.json --cell "$cell" --out "$cell.svg"
  check roundtrip "$component"
done
check catalog "$PWD/examples/examples.catalog.json" --out catalog.csv
check list --library lib.json >/dev/null
# The same jobs on a library database.
check import "${components[@]}" --library lib.db --jobs 2
check import "${components[@]}" --library lib.db --update >/dev/null
check export --library lib.db --all --out exported-db >/dev/null
check render --library lib.db --all --out gallery-db >/dev/null
check list --library lib.db >/dev/null
check dump --library lib.db --out dumped.json
check info "${components[@]}" >/dev/null
echo "memcheck: $runs runs of the tool, 0 errors, 0 leaks"

#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 30) over its seed corpus, then replays the known
# reproducers. Prints executions and crashes per target; fails when a target found a crash.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: map import_map symbol_file catalog library_file
# Builds in $ORVEX_FUZZ_BUILD (default out/fuzz). Installs what it needs when run as root.
# With ORVEX_FUZZ_SEED set (CI), each target runs from that seed for at most a fixed number of
# inputs as well, so that a run repeats one already made: what passed here passes there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(map import_map symbol_file catalog library_file)
root=$PWD
build=$(realpath -m "${ORVEX_FUZZ_BUILD:-out/fuzz}")

orvex_need_packages "${orvex_native_packages[@]}" clang libclang-rt-14-dev

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$(orvex_jobs)" --target "${targets[@]/#/fuzz_}"

export MGC_HOME=$build/mgc_home ORVEX_EXAMPLES=$root/examples
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
# Fuzzing goes on past undefined behaviour already reported (fuzz/known-issues.supp); anything
# else stops the target like a crash.
fuzz_ubsan=halt_on_error=1:print_stacktrace=1:suppressions=$root/fuzz/known-issues.supp

# Inputs per target in a seeded run: about what each gets through in 30 s.
declare -A seeded_runs=([map]=15000 [import_map]=400 [symbol_file]=15000 [catalog]=30000
                        [library_file]=15000)

summary=()
failed=0
for target in "${targets[@]}"; do
  program=$build/bin/fuzz_$target
  work=$build/fuzz-work/$target          # the grown corpus; the seeds in fuzz/corpus stay as they are
  artifacts=$build/fuzz-artifacts/$target
  log=$build/fuzz-logs/$target.log
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  corpora=("$work" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && corpora+=("fuzz/regressions/$target")

  seeded=()
  if [ -n "${ORVEX_FUZZ_SEED:-}" ]; then
    seeded=(-seed="$ORVEX_FUZZ_SEED" -runs="${seeded_runs[$target]}")
    rm -rf "$work" && mkdir -p "$work"
  fi

  echo "=== fuzz_$target: $seconds s${seeded:+ (seeded)}"
  start=$SECONDS
  status=0
  UBSAN_OPTIONS=$fuzz_ubsan "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "${seeded[@]}" -artifact_prefix="$artifacts/" "${corpora[@]}" >"$log" 2>&1 || status=$?
  took=$((SECONDS - start))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$(find "$artifacts" -type f | wc -l)
  if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes=1; fi
  summary+=("$(printf '%-18s %12s %8s %6s s' "fuzz_$target" "${executions:-?}" "$crashes" "$took")")
  if [ "$crashes" -ne 0 ]; then
    failed=1
    echo "fuzz_$target: crash (log $log)"
    grep -E 'ERROR|runtime error|SUMMARY|fuzz_' "$log" | head -5 || true
    find "$artifacts" -type f -exec echo "  reproducer: {}" \;
  fi
done

# The reproducers of reported faults, without the suppressions: which still fail, which pass now.
for target in "${targets[@]}"; do
  [ -d "fuzz/regressions/$target" ] || continue
  for input in "fuzz/regressions/$target"/*; do
    [ -f "$input" ] || continue
    if UBSAN_OPTIONS=halt_on_error=1 "$build/bin/fuzz_$target" "$input" >/dev/null 2>&1; then
      echo "known fault, passes now: $input"
    else
      echo "known fault, still fails: $input"
    fi
  done
done

echo
printf '%-18s %12s %8s %8s\n' target executions crashes time
printf '%s\n' "${summary[@]}"
exit "$failed"

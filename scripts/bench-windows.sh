#!/usr/bin/env bash
# The Windows figures of docs/performance.md: the tool's jobs over a generated library, the
# release build under Wine against the native build, and against the Debug build under Wine.
# Whole commands in fresh processes, in turn, the ratio run by run (bench/whole_runs.py). Against
# native, wall time: what a user waits, Wine's server and its file system included. Against the
# Debug build, user time: the program's own work, which optimising changes; the wall time of the
# jobs that write many files is the file system's, alike for both builds.
#   scripts/bench-windows.sh [RUNS]     (default 5)
# Checks each target below and exits 1 when one is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

runs=${1:-5}
# Targets, on the median of the ratios: the release build under Wine takes at most this share of
# the Debug build's user time, and at most this many times the native build's wall time.
release_of_debug=0.6
wine_of_native=8.0

orvex_need_i386 >/dev/null
orvex_need_packages "${orvex_win32_packages[@]}" python3 >/dev/null
for preset in native win32 win32-release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(orvex_jobs)" --target orvex mgc_ddp cfpi >/dev/null
done
[ -x out/native/bin/orvex_bench_gen ] || cmake --build --preset native --target orvex_bench_gen >/dev/null

root=$PWD
work=$root/out/win32-release/bench-windows
rm -rf "$work"
mkdir -p "$work"
# 300 components of 2 symbols of 14 pins: 8,400 pins, each job a few seconds under Wine.
out/native/bin/orvex_bench_gen "$work/lib" 300 2 14 2 6 >/dev/null
native=$PWD/out/native/bin/orvex
release="wine $PWD/out/win32-release/bin/orvex.exe"
debug="wine $PWD/out/win32/bin/orvex.exe"
export WINEPREFIX=$PWD/out/win32-release/wineprefix WINEDEBUG=-all
unset MGC_HOME ORVEX_EXAMPLES
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
cd "$work"
# Every tool imports once, so that each job after the import reads a library of its own build.
for tool in native release debug; do
  ${!tool} -q import lib --library "$tool.json" --name bench
done

# job LABEL ARGS: the tool's job as a command for whole_runs.py, its outputs removed first.
command_of() {
  local tool=$1 job=$2
  case $job in
    import) echo "sh -c 'rm -f $tool-i.json; exec ${!tool} -q import lib --library $tool-i.json --name bench'" ;;
    export) echo "sh -c 'rm -rf $tool-x; exec ${!tool} -q export --library $tool.json --all --out $tool-x'" ;;
    render) echo "sh -c 'rm -rf $tool-r; exec ${!tool} -q render --library $tool.json --all --out $tool-r'" ;;
    list) echo "${!tool} -q list --library $tool.json" ;;
    check) echo "${!tool} -q check lib" ;;
  esac
}

missed=0
ratio() {  # FILE FIGURE: the median of its A/B row
  awk -v figure="$2" '$1 == "A/B" && $2 == figure {print $4}' "$1"
}
for job in import export render list check; do
  echo "== $job: release under Wine (A) against native (B)"
  eval "python3 $root/bench/whole_runs.py --runs $runs --vs \"$(command_of native "$job")\" -- $(command_of release "$job")" |
    tee "$job-native.txt"
  echo "== $job: release under Wine (A) against Debug under Wine (B)"
  eval "python3 $root/bench/whole_runs.py --runs $runs --vs \"$(command_of debug "$job")\" -- $(command_of release "$job")" |
    tee "$job-debug.txt"
  of_native=$(ratio "$job-native.txt" wall)
  of_debug=$(ratio "$job-debug.txt" user)
  verdict() { awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t) ? "met" : "MISSED"}'; }
  printf '%-8s release/native wall %7s (target <= %s, %s)   release/Debug user %7s (target <= %s, %s)\n' \
    "$job" "$of_native" "$wine_of_native" "$(verdict "$of_native" "$wine_of_native")" \
    "$of_debug" "$release_of_debug" "$(verdict "$of_debug" "$release_of_debug")" | tee -a summary.txt
  if [ "$(verdict "$of_native" "$wine_of_native")" != met ] ||
     [ "$(verdict "$of_debug" "$release_of_debug")" != met ]; then
    missed=1
  fi
done
echo "== summary (medians of the run-by-run ratios)"
cat summary.txt
exit "$missed"

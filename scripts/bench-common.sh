# Sourced by the benchmark scripts: the processors they run on and their verdicts.
#
# Processors: $ORVEX_BENCH_CPUS (as taskset takes them: 0-7 or 2,4,6) or, without it, those this
# shell may run on. bench_cpus N prints the first N of them as a list for taskset, fewer when
# fewer are there; bench_cpu_count prints how many there are.
#
# Verdicts: bench_check LABEL COMMAND... runs a command that checks a target or an equality and
# exits non-zero when it fails; bench_same LABEL FILE FILE compares two outputs byte for byte.
# Every check is printed as it is made; bench_finish prints those that failed and exits 1 when
# there was one, so that a run shows all its figures and still fails.

bench_failed=()

bench_cpu_list() {
  local given=${ORVEX_BENCH_CPUS:-}
  python3 - "$given" <<'PY'
import os, sys
given = sys.argv[1]
if given:
    cpus = []
    for part in given.split(","):
        low, _, high = part.partition("-")
        cpus += range(int(low), int(high or low) + 1)
else:
    cpus = sorted(os.sched_getaffinity(0))
print(" ".join(str(cpu) for cpu in cpus))
PY
}

bench_cpus() {  # N
  local all
  read -ra all <<<"$(bench_cpu_list)"
  local IFS=,
  echo "${all[*]:0:$1}"
}

bench_cpu_count() {
  local all
  read -ra all <<<"$(bench_cpu_list)"
  echo "${#all[@]}"
}

# The eight-core figures run on the processors in eight_cpus, the first eight given; say so
# when there are fewer.
eight_cores_said() {
  local count
  count=$(bench_cpu_count)
  if [ "$count" -lt 8 ]; then
    echo "only $count processors given ($eight_cpus): the eight-core figures run on those"
  else
    echo "on processors $eight_cpus of the $count given"
  fi
}

# The components in DATA shared out in eighths as --jobs 8 shares them (in byte order of their
# names), each eighth linked into OUT/share0 .. OUT/share7.
bench_share_eighths() {  # DATA OUT
  local data=$1 out=$2 w i names
  mapfile -t names < <(LC_ALL=C ls "$data")
  for w in 0 1 2 3 4 5 6 7; do
    rm -rf "$out/share$w" && mkdir -p "$out/share$w"
    for ((i = w * ${#names[@]} / 8; i < (w + 1) * ${#names[@]} / 8; ++i)); do
      ln -s "$data/${names[i]}" "$out/share$w/${names[i]}"
    done
  done
}

bench_check() {  # LABEL COMMAND...
  local label=$1
  shift
  if "$@"; then
    echo "check passed: $label"
  else
    echo "check FAILED: $label"
    bench_failed+=("$label")
  fi
}

bench_same() {  # LABEL FILE FILE
  if cmp -s "$2" "$3"; then
    echo "check passed: $1: the same bytes"
  else
    echo "check FAILED: $1: $2 and $3 differ"
    bench_failed+=("$1")
  fi
}

bench_finish() {
  if [ ${#bench_failed[@]} -eq 0 ]; then
    echo "every check passed"
    return 0
  fi
  echo "checks failed (${#bench_failed[@]}):"
  printf '  %s\n' "${bench_failed[@]}"
  exit 1
}

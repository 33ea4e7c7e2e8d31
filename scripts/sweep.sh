#!/usr/bin/env bash
# Runs the sweep of generated components (tests/sweep) for longer than CI does: COUNT components
# (default 20000) from SEED (default: the time), in the native build. Each failing component is
# printed with its seed and kept under out/native/scratch/sweep/failed/<seed>/; a summary names
# every kind of failure with the first component it came on.
#   scripts/sweep.sh [COUNT] [SEED]
#   scripts/sweep.sh --component SEED      one component by the seed a failure printed, its files kept
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

if [ "${1:-}" = "--component" ]; then
  [ $# -eq 2 ] || { echo "usage: scripts/sweep.sh --component SEED" >&2; exit 2; }
  export ORVEX_SWEEP_COMPONENT=$2
else
  export ORVEX_SWEEP_COUNT=${1:-20000}
  export ORVEX_SWEEP_SEED=${2:-$(date +%s)}
  echo "sweep: $ORVEX_SWEEP_COUNT components from seed $ORVEX_SWEEP_SEED" >&2
fi

orvex_need_packages "${orvex_native_packages[@]}"
cmake --preset native >/dev/null
cmake --build --preset native -j"$(orvex_jobs)" --target orvex_sweep_tests

export MGC_HOME=$PWD/out/native/mgc_home
exec out/native/bin/orvex_sweep_tests --gtest_filter=Sweep.EveryGeneratedComponentHoldsTheInvariants

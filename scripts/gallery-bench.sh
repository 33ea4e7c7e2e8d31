#!/usr/bin/env bash
# Times the first screen of the gallery render --all writes, for made-up libraries of 10, 1,000 and
# 10,000 cells: each page in a fresh headless Chromium, the sizes alternating, min/median/max and
# the medians' ratios side by side. Exits non-zero when a first screen of 10,000 cells took 2 s or
# more. Usage: scripts/gallery-bench.sh [ROUNDS] (default 11). Builds out/native first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
orvex_need_packages "${orvex_native_packages[@]}"
rounds=${1:-11}
cmake --preset native >/dev/null
cmake --build --preset native -j"$(orvex_jobs)" --target orvex orvex_gallery_fixture >/dev/null
python3 tests/tools/gallery_browser_test.py --bench "$rounds" \
  --fixture out/native/bin/orvex_gallery_fixture --tool out/native/bin/orvex \
  --examples examples --scratch "$PWD/out/native/scratch/gallery-bench"

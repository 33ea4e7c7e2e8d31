#!/usr/bin/env bash
# Draws docs/gallery.png, the README's picture of the main job's gallery: runs the main job
# (scripts/run-examples.sh), then takes a screenshot of out/native/examples-out/gallery/index.html
# in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
orvex_need_packages "${orvex_native_packages[@]}"
bash scripts/run-examples.sh >/dev/null 2>&1 || { echo "scripts/run-examples.sh failed" >&2; exit 1; }
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # the sandbox cannot start as root
chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile" --hide-scrollbars --window-size=1100,520 \
  --screenshot="$PWD/docs/gallery.png" "file://$PWD/out/native/examples-out/gallery/index.html" \
  </dev/null >/dev/null 2>&1
echo "docs/gallery.png written"

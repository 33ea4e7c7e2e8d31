#!/usr/bin/env bash
# The pictures docs/cli.md shows: every example and one crowded fixture, drawn by the tool's
# render job and rasterised by rsvg-convert into docs/pictures/<cell>.png. Builds the tool in the
# native tree first (preset native, target orvex). Exits non-zero when a picture is not drawn, not
# rasterised, or is no PNG; a picture that failed leaves the earlier one in place.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages "${orvex_native_packages[@]}"

build=out/native
cmake --preset native >/dev/null
cmake --build --preset native --target orvex -j"$(orvex_jobs)" >/dev/null
tool=$build/bin/orvex
orvex() { "$tool" --mgc-home "$build/mgc_home" -q "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=docs/pictures
mkdir -p "$out"

examples=()
for dir in examples/*/; do
  examples+=("${dir%/}")
done
orvex import "${examples[@]}" --library "$work/examples.json"

failed=0
# draw LIBRARY CELL: the tool's SVG, then its PNG, written beside and moved into place whole.
draw() {
  local library=$1 cell=$2
  if ! orvex render --library "$library" --cell "$cell" --out "$work/$cell.svg" ||
     ! rsvg-convert -f png -o "$work/$cell.png" "$work/$cell.svg"; then
    echo "draw-doc-pictures: $cell: not drawn" >&2
    failed=1
    return
  fi
  if [ "$(head -c 8 "$work/$cell.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    echo "draw-doc-pictures: $cell: rsvg-convert wrote no PNG" >&2
    failed=1
    return
  fi
  mv "$work/$cell.png" "$out/$cell.png"
  echo "draw-doc-pictures: $out/$cell.png"
}

for dir in "${examples[@]}"; do
  draw "$work/examples.json" "$(basename "$dir")"
done
draw tests/data/tools/render/crowded.json buses
exit "$failed"

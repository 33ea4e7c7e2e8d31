#!/usr/bin/env bash
# The main job on the bundled stand-ins: builds the native tree (preset "native") and lists the
# symbols of every component under examples/ through the stand-in symbol library, bound from the
# build's MGC_HOME. Installs the Debian packages it needs when run as root; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages "${orvex_native_packages[@]}"

build=out/native
# The build's own output only when it fails: what this command shows is the job's.
mkdir -p "$build"
if ! { cmake --preset native && cmake --build --preset native -j"$(orvex_jobs)"; } >"$build/run-examples-build.log" 2>&1; then
  cat "$build/run-examples-build.log" >&2
  exit 1
fi

lister=$build/bin/orvex-list-symbols
if [ ! -x "$lister" ] || [ scripts/list-symbols.cpp -nt "$lister" ] || [ "$build/lib/liborvex_win32.a" -nt "$lister" ]; then
  c++ -std=c++17 -O1 -Wall -Wextra -Werror -Idll/Orvex/platform -o "$lister" \
    scripts/list-symbols.cpp "$build/lib/liborvex_win32.a" -ldl
fi

components=()
for dir in examples/*/; do
  components+=("${dir%/}")
done
if [ ${#components[@]} -eq 0 ]; then
  echo "orvex: no components under examples/" >&2
  exit 1
fi
export ORVEX_EXAMPLES="$PWD/examples"
MGC_HOME="$PWD/$build/mgc_home" "$lister" "${components[@]}"

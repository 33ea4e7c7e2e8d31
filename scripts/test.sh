#!/usr/bin/env bash
# Builds the project natively with warnings as errors and runs every test (preset "native").
# Installs the Debian packages it needs when run as root; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

orvex_need_packages "${orvex_native_packages[@]}"

cmake --preset native
cmake --build --preset native -j"$(orvex_jobs)"
ctest --preset native -j"$(orvex_jobs)"

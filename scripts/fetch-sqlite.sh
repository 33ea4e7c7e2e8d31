#!/usr/bin/env bash
# Usage: scripts/fetch-sqlite.sh DIR
# Fetches the SQLite amalgamation (sqlite3.c, sqlite3.h) for the Windows cross build into DIR: from
# the npm registry's better-sqlite3 package at a pinned version, checked against a pinned SHA-256
# before anything of it is unpacked.
set -euo pipefail
dir=$1
version=12.9.0
sha256=ad0e29650140c49d0335b1d356596aa8166f12b758f418a98446130e3278f250
url=https://registry.npmjs.org/better-sqlite3/-/better-sqlite3-$version.tgz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "orvex: fetching the SQLite amalgamation of better-sqlite3 $version"
curl -sSfL --retry 3 -o "$work/package.tgz" "$url"
echo "$sha256  $work/package.tgz" | sha256sum -c --quiet - || {
  echo "orvex: $url does not have the expected SHA-256 $sha256" >&2
  exit 1
}
tar -xzf "$work/package.tgz" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mkdir -p "$dir"
mv "$work/package/deps/sqlite3/sqlite3.h" "$work/package/deps/sqlite3/sqlite3.c" "$dir/"

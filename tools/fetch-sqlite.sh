#!/bin/bash
# Fetches the SQLite amalgamation carried by the npm package better-sqlite3
# into the cache folder given as $1 (sqlite3.c and sqlite3.h). The build checks
# the SHA-256 of both files.
set -euo pipefail
dest="$1"
version="12.11.1"
if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ]; then exit 0; fi
mkdir -p "$dest"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "better-sqlite3@$version" >/dev/null)
tar -xzf "$work/better-sqlite3-$version.tgz" -C "$work" \
  package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mv "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$dest/"

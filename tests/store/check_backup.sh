#!/bin/bash
# Checks the backup archives that store_copy_tests wrote, with Info-ZIP's unzip and the sqlite3
# shell as independent readers. Each folder FOLDER/<case>/ holds backup/ with exactly one
# archive and manifest.txt (entry, kind, source file per line, in archive order): the archive
# tests whole, holds exactly the listed entries in that order, a "raw" entry extracts to the
# bytes of its source, a "db" entry to a sound database with the same content as its source.
# Usage: check_backup.sh FOLDER
set -euo pipefail
export LC_ALL=C.UTF-8
dir="$1"
fail() { echo "check_backup: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cases=0
for manifest in "$dir"/*/manifest.txt; do
  [ -f "$manifest" ] || continue
  folder="$(dirname "$manifest")"
  name="$(basename "$folder")"
  mapfile -t archives < <(find "$folder/backup" -maxdepth 1 -type f -name '*.zip')
  [ "${#archives[@]}" -eq 1 ] || fail "$name: expected one archive, found ${#archives[@]}"
  archive="${archives[0]}"

  unzip -tq "$archive" >/dev/null || fail "$name: unzip -t reports errors"
  expected_names="$(cut -f1 "$manifest")"
  actual_names="$(unzip -Z1 "$archive")"
  [ "$expected_names" = "$actual_names" ] ||
    fail "$name: entries differ: expected [$expected_names], found [$actual_names]"

  while IFS=$'\t' read -r entry kind source; do
    [ -f "$folder/$source" ] || fail "$name: no source $source"
    # unzip reads the name argument as a pattern; ours have no wildcard characters.
    unzip -p "$archive" "$entry" >"$work/entry"
    case "$kind" in
      raw)
        cmp -s "$work/entry" "$folder/$source" || fail "$name: $entry differs from $source"
        ;;
      db)
        [ "$(sqlite3 -readonly "$work/entry" 'PRAGMA integrity_check;')" = "ok" ] ||
          fail "$name: $entry is not a sound database"
        [ "$(sqlite3 -readonly "$work/entry" .dump)" = "$(sqlite3 -readonly "$folder/$source" .dump)" ] ||
          fail "$name: $entry holds other rows than $source"
        ;;
      *) fail "$name: unknown kind $kind" ;;
    esac
  done <"$manifest"
  echo "check_backup: $name OK ($(wc -l <"$manifest") entries)"
  cases=$((cases + 1))
done
[ "$cases" -gt 0 ] || fail "no archives to check in $dir"

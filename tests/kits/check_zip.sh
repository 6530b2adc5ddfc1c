#!/bin/bash
# Checks the archive that kits_tests wrote with Info-ZIP's unzip, an independent reader:
# the archive tests whole, it holds exactly the entries of the manifest in its order, each
# entry is deflated and extracts to the bytes of its source file, and the time stamps given in
# the manifest match. Usage: check_zip.sh FOLDER
set -euo pipefail
export LC_ALL=C.UTF-8
dir="$1"
archive="$dir/archive.zip"
manifest="$dir/manifest.txt"
fail() { echo "check_zip: $*" >&2; exit 1; }
[ -f "$archive" ] || fail "no archive $archive"
[ -f "$manifest" ] || fail "no manifest $manifest"

unzip -tq "$archive" || fail "unzip -t reports errors"

expected_names="$(cut -f1 "$manifest")"
actual_names="$(unzip -Z1 "$archive")"
[ "$expected_names" = "$actual_names" ] ||
  fail "entries differ: expected [$expected_names], found [$actual_names]"

# One line per entry: method and time stamp (yyyymmdd.hhmmss) from zipinfo's long listing.
listing="$(zipinfo -T -l "$archive" | grep -a '^-')"

# The UTF-8 flag (bit 11) of each central directory entry: set exactly for non-ASCII names.
u16() { od -An -tu2 --endian=little -j "$1" -N 2 "$archive" | tr -d ' '; }
u32() { od -An -tu4 --endian=little -j "$1" -N 4 "$archive" | tr -d ' '; }
size=$(stat -c %s "$archive")
eocd=$((size - 22))
[ "$(u32 "$eocd")" = "$((0x06054b50))" ] || fail "no end of central directory record at the end"
entries=$(u16 $((eocd + 10)))
at=$(u32 $((eocd + 16)))
for ((i = 0; i < entries; i++)); do
  [ "$(u32 "$at")" = "$((0x02014b50))" ] || fail "no central directory header at $at"
  flags=$(u16 $((at + 8)))
  name_length=$(u16 $((at + 28)))
  skip=$((46 + name_length + $(u16 $((at + 30))) + $(u16 $((at + 32)))))
  name="$(dd if="$archive" bs=1 skip=$((at + 46)) count="$name_length" 2>/dev/null)"
  if LC_ALL=C grep -qa '[^ -~]' <<<"$name"; then
    ((flags & 0x800)) || fail "$name: UTF-8 flag missing"
  else
    ((flags & 0x800)) && fail "$name: UTF-8 flag on an ASCII name"
  fi
  at=$((at + skip))
done
count=0
while IFS=$'\t' read -r entry source stamp; do
  count=$((count + 1))
  [ -f "$dir/$source" ] || fail "no source $source"
  # unzip reads the name argument as a pattern; ours have no wildcard characters.
  unzip -p "$archive" "$entry" | cmp -s - "$dir/$source" || fail "$entry differs from $source"
  line="$(printf '%s\n' "$listing" | sed -n "${count}p")"
  case "$line" in
    *" defN "* | *" defX "* | *" defF "* | *" defS "*) ;;
    *) fail "$entry is not deflated: $line" ;;
  esac
  if [ "$stamp" != "-" ]; then
    case "$line" in
      *" $stamp $entry") ;;
      *) fail "$entry: expected time $stamp in: $line" ;;
    esac
  fi
done <"$manifest"
[ "$count" -gt 0 ] || fail "empty manifest"
echo "check_zip: $count entries OK"

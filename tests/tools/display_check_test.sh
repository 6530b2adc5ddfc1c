#!/bin/bash
# The display check of run.sh (vb_check_display in tools/display.sh): a DISPLAY that no X
# server answers gives one line on stderr that names the display, and a non-zero status; a
# display that answers (the test bench's, when there is one) passes without a word.
set -uo pipefail
source "$1"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for dead in ':99xyz' ':4093' 'nohost.invalid:0'; do
  err="$(mktemp)"
  DISPLAY="$dead" vb_check_display run.sh 2>"$err"
  status=$?
  message="$(cat "$err")"
  rm -f "$err"
  [ "$status" -ne 0 ] || fail "DISPLAY=$dead: status 0"
  [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "DISPLAY=$dead: not one line: $message"
  case "$message" in
  "run.sh: the X display \"$dead\" cannot be reached"*) ;;
  *) fail "DISPLAY=$dead: message: $message" ;;
  esac
done

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  err="$(mktemp)"
  vb_check_display run.sh 2>"$err" || fail "DISPLAY=$DISPLAY answers, yet the check failed"
  [ ! -s "$err" ] || fail "DISPLAY=$DISPLAY answers, yet the check said: $(cat "$err")"
  rm -f "$err"
else
  echo "no working display: only the dead displays were checked"
fi

[ "$failures" -eq 0 ] && echo "display check: all cases passed"
exit $((failures != 0))

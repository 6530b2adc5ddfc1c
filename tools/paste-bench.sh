#!/bin/bash
# Runs bench/paste_bench in the set-up of test.sh (its Wine prefix, registry settings and a
# display of its own): ./tools/paste-bench.sh [runs] prints the load and each run's figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1}"
"$root/tools/wine-prefix.sh"
source "$root/tools/wine-env.sh"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v ShowSystray /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
source "$root/tools/display.sh"
trap 'wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
vb_start_display
bench="$VB_BUILD_ROOT/i686/bench"
work="$(mktemp -d)"
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs; $(uptime)"
  wine "$bench/paste_bench.exe" "$VB_BUILD_ROOT/i686/verbantine.exe" "$(winepath -w "$work")"
done
rm -rf "$work"

#!/bin/bash
# Runs bench/confwnd_bench in the set-up of test.sh (its Wine prefix, registry settings and a
# display of its own): ./tools/confwnd-bench.sh [runs] [sizes...] prints each run's figures;
# without sizes it measures 1,000, 10,000 and 100,000 strings.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1}"
shift || true
"$root/tools/wine-prefix.sh"
source "$root/tools/wine-env.sh"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v ShowSystray /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
source "$root/tools/display.sh"
trap 'wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
vb_start_display
bench="$VB_BUILD_ROOT/i686/bench"
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs on display $DISPLAY; $(uptime)"
  wine "$bench/confwnd_bench.exe" "$@"
done

#!/bin/bash
# Runs bench/copy_bench in the tests' Wine prefix: ./tools/copy-bench.sh [runs] prints the load
# and each run's figures. The bench opens no window; its databases go to Wine's temp folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1}"
"$root/tools/wine-prefix.sh"
source "$root/tools/wine-env.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs; $(uptime)"
  wine "$VB_BUILD_ROOT/i686/bench/copy_bench.exe"
done

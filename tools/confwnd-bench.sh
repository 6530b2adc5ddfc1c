#!/bin/bash
# Runs bench/confwnd_bench in the set-up of test.sh (its Wine prefix, registry settings and a
# display of its own): ./tools/confwnd-bench.sh [runs] [sizes...] prints each run's figures;
# without sizes it measures 1,000, 10,000 and 100,000 strings.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1}"
shift || true
source "$root/tools/bench-setup.sh"
vb_bench_setup
bench="$VB_BUILD_ROOT/i686/bench"
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs on display $DISPLAY; $(uptime)"
  wine "$bench/confwnd_bench.exe" "$@"
done

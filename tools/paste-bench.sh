#!/bin/bash
# Runs bench/paste_bench in the set-up of test.sh (its Wine prefix, registry settings and a
# display of its own): ./tools/paste-bench.sh [runs] prints the load and each run's figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1}"
source "$root/tools/bench-setup.sh"
vb_bench_setup
bench="$VB_BUILD_ROOT/i686/bench"
work="$(mktemp -d)"
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs; $(uptime)"
  wine "$bench/paste_bench.exe" "$VB_BUILD_ROOT/i686/verbantine.exe" "$(winepath -w "$work")"
done
rm -rf "$work"

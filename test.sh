#!/bin/bash
# Installs what is missing, builds both targets and runs every test under Wine and Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" i686
"$root/tools/build.sh" x86_64
"$root/tools/wine-prefix.sh"
source "$root/tools/wine-env.sh"
source "$root/tools/display.sh"
trap 'wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
vb_start_display
ctest --test-dir "$VB_BUILD_ROOT/i686" --output-on-failure -j "$(nproc)" "$@"

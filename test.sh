#!/bin/bash
# Installs what is missing, builds both targets and runs every test under Wine and Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" i686
"$root/tools/build.sh" x86_64
"$root/tools/wine-prefix.sh"
source "$root/tools/wine-env.sh"
# Wine's tray-icon windows take the focus when an icon is added (Windows' notification area
# does not), so the tests run without them; tray clicks are tested through the icon's messages.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v ShowSystray /t REG_SZ /d N /f >/dev/null 2>&1
source "$root/tools/display.sh"
trap 'wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
vb_start_display
ctest --test-dir "$VB_BUILD_ROOT/i686" --output-on-failure -j "$(nproc)" "$@"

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
# Windows that Wine manages itself get the focus when a program activates them, as on Windows;
# through the window manager, Wine 8 moves no X focus on SetForegroundWindow.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w  # the server and Wine's desktop started without a display must end first
source "$root/tools/display.sh"
trap 'exec 4>&-; wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
vb_start_display
# One Wine server and desktop for the whole run, started here with no pipe of ctest's: the
# first test would otherwise start them, and ctest would wait for them as for its own output.
# The keeper holds them up until its input closes.
keeper_out="$(mktemp)"
exec 4> >(wine "$VB_BUILD_ROOT/i686/tests/e2e/vbprobe.exe" hold >"$keeper_out" 2>/dev/null)
for _ in $(seq 1 300); do
  grep -q ready "$keeper_out" && break
  sleep 0.1
done
rm -f "$keeper_out"
# Wine's services (services.exe, plugplay, winedevice) start with the first program that needs
# them and would keep that test's output pipe open: start them here too.
wineboot >/dev/null 2>&1 || true
export VB_WINE_KEPT_UP=1
ctest --test-dir "$VB_BUILD_ROOT/i686" --output-on-failure -j "$(nproc)" "$@"

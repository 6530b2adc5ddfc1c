#!/bin/bash
# Runs an end-to-end test script in the set-up that run.sh gives a user, not the test bench's:
# a Wine prefix of its own in which neither `Managed` nor `ShowSystray` is set (Wine's windows
# are managed by the window manager and the tray icon has its window), its own display with
# openbox and its own Wine server. Arguments: the command to run (python3 script ...).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VB_WINEPREFIX="${VB_BUILD_ROOT:-$here/../../build}/wineprefix-user"
source "$here/../../tools/wine-env.sh"
"$here/../../tools/wine-prefix.sh"
unset VB_WINE_KEPT_UP DISPLAY
export VB_E2E_USER_SETUP=1
key='HKCU\Software\Wine\X11 Driver'
wine reg delete "$key" /v ShowSystray /f >/dev/null 2>&1 || true
wine reg delete "$key" /v Managed /f >/dev/null 2>&1 || true
wineserver -w  # the server started without a display must end before the display's
source "$here/../../tools/display.sh"
trap 'wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
vb_start_display
"$@"

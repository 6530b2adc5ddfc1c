#!/bin/bash
# Installs what is missing, builds the program and starts it under Wine (on the current
# display, or on an Xvfb started for it when there is none). Arguments go to the program.
# A display that no X server answers ends it at once, with a message and status 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/install-deps.sh"
source "$root/tools/display.sh"
if [ -n "${DISPLAY:-}" ] && ! vb_check_display run.sh; then
  exit 1
fi
"$root/tools/build.sh" i686
"$root/tools/wine-prefix.sh"
source "$root/tools/wine-env.sh"
# Wine's defaults, not the test bench's (test.sh): the tray icon in Wine's tray window, and the
# windows managed by the window manager.
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v ShowSystray /f >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
wineserver -w
if [ -z "${DISPLAY:-}" ]; then
  trap 'vb_stop_display' EXIT
  vb_start_display
  echo "Started on the Xvfb display $DISPLAY"
elif ! vb_check_display run.sh; then
  exit 1 # the display went away while the program was built
fi
wine "$VB_BUILD_ROOT/i686/verbantine.exe" "$@"

#!/bin/bash
# Creates the build tree's Wine prefix once, with the fonts that Debian's Wine ships.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ ! -f "$WINEPREFIX/.vb-ready" ]; then
  mkdir -p "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  for f in $(dpkg -L fonts-wine | grep -i '\.ttf$'); do cp -f "$f" "$fonts/"; done
  touch "$WINEPREFIX/.vb-ready"
fi

# Sourced by the scripts that run Windows programs: the Wine prefix of the build tree and the
# settings that keep Wine quiet and from asking for downloads.
VB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VB_BUILD_ROOT="${VB_BUILD_ROOT:-$VB_ROOT/build}"
export VB_BUILD_ROOT
export WINEPREFIX="${VB_WINEPREFIX:-$VB_BUILD_ROOT/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8

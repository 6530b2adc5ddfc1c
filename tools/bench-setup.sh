# Sourced by the benchmark scripts: vb_bench_setup gives them the set-up of test.sh (its Wine
# prefix, the registry settings of the tests and a display of its own, ended on exit).
vb_bench_setup() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  "$root/tools/wine-prefix.sh"
  source "$root/tools/wine-env.sh"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v ShowSystray /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  source "$root/tools/display.sh"
  trap 'wineserver -k 2>/dev/null || true; vb_stop_display' EXIT
  vb_start_display
}

# Sourced: starts an Xvfb display with the openbox window manager and exports DISPLAY.
# vb_stop_display ends both by their pids. vb_check_display tells whether DISPLAY answers.
VB_XVFB_PID=""
VB_WM_PID=""
vb_start_display() {
  # Xvfb picks a free display number itself and writes it to the given descriptor, so two
  # test runs started at once never share a display.
  local numberFile
  numberFile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  VB_XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$numberFile" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
  rm -f "$numberFile"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  openbox >/dev/null 2>&1 &
  VB_WM_PID=$!
  # On a busy machine openbox can take well over ten seconds to come up.
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
vb_stop_display() {
  if [ -n "$VB_WM_PID" ]; then kill "$VB_WM_PID" 2>/dev/null || true; wait "$VB_WM_PID" 2>/dev/null || true; fi
  if [ -n "$VB_XVFB_PID" ]; then kill "$VB_XVFB_PID" 2>/dev/null || true; wait "$VB_XVFB_PID" 2>/dev/null || true; fi
  VB_WM_PID=""
  VB_XVFB_PID=""
}
# Whether an X server answers on DISPLAY (within 10 s, so that an address nobody answers does
# not hang the caller). When none does, one line on stderr says so, naming the caller ($1).
vb_check_display() {
  if timeout 10 xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  echo "${1:-verbantine}: the X display \"${DISPLAY:-}\" cannot be reached; start its X server, or unset DISPLAY to run on an Xvfb display of its own" >&2
  return 1
}

# Starts a private Xvfb display for tests that open windows, unless one is usable already.
# Usage: source scripts/lib/xvfb.sh && start_xvfb
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":${n}"
      local i
      for i in $(seq 1 50); do
        if xdpyinfo >/dev/null 2>&1; then
          trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
          return 0
        fi
        sleep 0.1
      done
      kill "$XVFB_PID" 2>/dev/null || true
    fi
  done
  echo "Could not start Xvfb" >&2
  return 1
}

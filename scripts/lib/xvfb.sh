# Starts a private Xvfb display for tests that open windows.
# Usage: source scripts/lib/xvfb.sh && start_xvfb
# Xvfb picks and locks a free display number itself (-displayfd): choosing a number here and
# starting Xvfb on it races with other runs on the same machine, and the loser would go on
# using the winner's display, which vanishes when that run ends.
# -noreset: by default the server resets when its last client leaves, and a game started as
# that happens (a test quits the game and starts it again) can lose its window to the reset.
start_xvfb() {
  local numfile i n=""
  numfile=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 1 100); do
    n=$(tr -dc '0-9' <"$numfile")
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  if [ -n "$n" ]; then
    export DISPLAY=":${n}"
    for i in $(seq 1 50); do
      if kill -0 "$XVFB_PID" 2>/dev/null && xdpyinfo >/dev/null 2>&1; then
        trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
        return 0
      fi
      sleep 0.1
    done
  fi
  kill "$XVFB_PID" 2>/dev/null || true
  echo "Could not start Xvfb" >&2
  return 1
}

# Shared by the end-to-end scripts that drive the real game with xdotool on an Xvfb display
# of their own: starting and quitting the game, clicks and typing, screenshots and the
# judging of their regions, and the way from a new account into the world.
# The sourcing script sets game, source_dir and work (a folder for screenshots and game
# folders) first; screenshots are "$work/NAME.png".
# shellcheck shell=bash

pids=()
window=""
game_pid=""

e2e_cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  if [ "${KEEP_E2E:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*/game.log "$work"/*/server.log; do
    [ -e "$log" ] && { echo "--- $log" >&2; tail -5 "$log" >&2; }
  done
  exit 1
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# start_game DIR PORT SWITCHES...: starts the game in DIR and waits for its window.
start_game() {
  local dir=$1 port=$2
  shift 2
  (cd "$dir" && WENLOW_PORT=$port exec "$game" "$@" >>"$dir/game.log" 2>&1) &
  game_pid=$!
  pids+=("$game_pid")
  for _ in $(seq 1 300); do
    window=$(xdotool search --name '^Game$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start"
    sleep 0.1
  done
  [ -n "$window" ] || { xdotool search --name '.*' getwindowname %@ >&2 || true; fail "no game window within 30 s"; }
  sleep 1.5
}

stop_game() {
  xdotool key --window "$window" Escape
  sleep 0.5
  click 420 383  # Quit Game
  for _ in $(seq 1 100); do
    kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" || fail "game exit code $?"; return 0; }
    sleep 0.1
  done
  fail "the game did not quit within 10 s"
}

# hover X Y: the pointer there, moved once more so the game sees it for a frame
hover() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool mousemove --window "$window" $(($1 + 1)) "$2"
  sleep 0.15
}

click() {
  hover "$1" "$2"
  xdotool click 1
  sleep 0.4
}

# drag X1 Y1 X2 Y2: left button down at the first point (under the mouse for a frame first),
# moved in steps, up at the second.
drag() {
  hover "$1" "$2"
  xdotool mousedown 1
  sleep 0.3
  xdotool mousemove --window "$window" $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove --window "$window" "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.4
}

type_line() {
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 0.3
}

# shot NAME [X Y]: a screenshot with the pointer out of the way (or at X Y)
shot() {
  xdotool mousemove --window "$window" "${2:-300}" "${3:-90}"
  sleep 0.3
  import -window "$window" "$work/$1.png"
}

# mean SHOT X Y W H: mean brightness 0 .. 1 of the region
mean() { convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -format '%[fx:mean]' info:; }
# region SHOT X Y W H: the region cut out into its own file; prints the file's name
region() {
  local out="$work/$1-$2-$3.png"
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage "$out"
  echo "$out"
}
# same REGION-FILE REGION-FILE: the two look the same (a few pixels of a neighbouring picture
# may differ)
same() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [ "${differing%%.*}" -le 20 ] 2>/dev/null
}
# count_pixels SHOT X Y W H AWK-CONDITION-ON-r,g,b
count_pixels() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$6"') n++ } END { print n + 0 }'
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# dialog_open SHOT: a screenshot, and whether a dialog (guide, log-in, slot) shows in it
dialog_open() { shot "$1" && above "$(mean "$1" 120 470 580 25)" 0.85; }
# Continue on every guide message showing now.
dismiss_guide() {
  for n in 1 2 3; do
    dialog_open "guide-$n" || return 0
    click 400 420
  done
}

wait_for_file() {
  for _ in $(seq 1 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 did not appear"
}

# centroid TOP CONDITION: where the pixels of the farm area below TOP that meet it lie, now
# ("" if none). Pictures are searched at half size to keep up with a walking pet.
centroid() {
  import -window "$window" "$work/seek.png"
  convert "$work/seek.png" -crop "580x$((540 - $1))+0+$1" +repage -sample 50% -depth 8 txt:- |
    awk -v FS='[(),: ]+' -v top="$1" 'NR > 1 { r = $3; g = $4; b = $5; if ('"$2"') { x += $1; y += $2; n++ } }
      END { if (n > 20) printf "%d %d", 2 * x / n, top + 2 * y / n }'
}

# The starting pet's grey, the world's "Back To Farm" button and its green.
pet_grey='r > 40 && r < 110 && g < 110 && b < 120 && r - g < 10 && g - r < 10 && b - r < 15'
back_button=(2 567 138 31)
bright_green='g > 200 && r < 160'

# log_on NAME PASSWORD: in a started game, logs on (a new name makes the account) and
# answers the EULA with Yes.
log_on() {
  click 470 570       # Log On To Game
  click 300 356       # the name field
  for _ in $(seq 1 26); do xdotool key BackSpace; done
  type_line "$1"
  for _ in $(seq 1 9); do xdotool key BackSpace; done   # the remembered password
  type_line "$2"
  local shown=0
  for _ in $(seq 1 20); do
    sleep 0.5
    shot eula-wait
    if above "$(mean eula-wait 60 60 680 440)" 0.85; then shown=1; break; fi
  done
  [ "$shown" = 1 ] || fail "no EULA after logging on as $1"
  click 300 557       # Yes
  sleep 1
}

# into_world [CONDITION]: from the farm, answers the farm's tips, selects the farm pet whose
# colour meets the condition (the starting pet's grey unless told) and presses "Adventure";
# then the world's first tip. Leaves the world shown.
into_world() {
  local pet_colour=${1:-$pet_grey}
  for _ in 1 2; do click 400 420; done   # the farm's guide tips, if any
  # "Adventure" is found by its dark green edge; "Adopt Out" lies to its right.
  local adventure='r >= 64 && r < 80 && g >= 112 && g < 128 && b >= 64 && b < 80'
  local in_world=0 spot first second x1 y1 x2 y2
  for _ in $(seq 1 15); do
    spot=$(centroid 300 "$pet_colour")
    [ -n "$spot" ] || continue
    xdotool mousemove --window "$window" $spot click 1
    sleep 0.2
    first=$(centroid 0 "$adventure")
    second=$(centroid 0 "$adventure")
    [ -n "$first" ] && [ -n "$second" ] || continue
    read -r x1 y1 <<<"$first"
    read -r x2 y2 <<<"$second"
    xdotool mousemove --window "$window" $((x2 + (x2 - x1) - 15)) $((y2 + (y2 - y1)))
    sleep 0.1
    xdotool click 1
    sleep 1.5
    shot into-world
    if [ "$(count_pixels into-world "${back_button[@]}" "$bright_green")" -gt 500 ]; then in_world=1; break; fi
    # A near miss may have opened the adoption dialog: cancel it and try again.
    if above "$(mean into-world 120 470 580 25)" 0.85; then click 400 415; fi
  done
  [ "$in_world" = 1 ] || fail "Adventure does not open the world"
  click 400 420       # the world's first guide tip
  sleep 1
}

# design_body_and_two_eyes: in the designer, a body from the picker's second strip in the
# middle of the canvas, then two eyes from the fifth above it.
design_body_and_two_eyes() {
  click 114 110       # body
  shot picker 60 150
  drag 60 150 400 300
  click 50 238        # eye
  drag 60 240 372 262
  click 50 238
  drag 60 240 428 262
}

# make_administrator USER-FILE: with the player logged off, level 1 on the file's second line
make_administrator() { sed -i '2s/^\([0-9]*\) [0-9]*$/\1 1/' "$1"; }

# new_account_into_world NAME PASSWORD: a new account's log-on, then into the world.
new_account_into_world() {
  local dir
  dir=$(readlink -f "/proc/$game_pid/cwd")
  log_on "$1" "$2"
  [ -e "$dir/users/$1.usr" ] || fail "no user file for $1"
  into_world
}

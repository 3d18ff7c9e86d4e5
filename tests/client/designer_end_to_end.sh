#!/usr/bin/env bash
# The designer and the Rudoze Vizo with the real game, driven by xdotool on its own Xvfb
# display: a pet of a body and two eyes is built from the part picker and saved to slot 0
# (the user file holds it); publishing it without money brings the guide's refusal; an
# administrator's "/money 100" pays for it (the "-10", the book flag and the catalogue file);
# the book page shows it, and a watery brew on the ground plus "Create This Pet" gives a
# green pet on the farm. Screens are judged by regions of window screenshots (window pixels
# are game pixels), the server by its files.
# Usage: designer_end_to_end.sh GAME GAME_SERVER SOURCE_DIR   (KEEP_E2E=1 keeps the shots)
# The server runs inside "game -S"; GAME_SERVER is taken for the same command line as
# game_end_to_end.sh.
set -euo pipefail
game=$(realpath "$1")
source_dir=$(realpath "$3")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# shellcheck source=../../scripts/lib/xvfb.sh
source "$source_dir/scripts/lib/xvfb.sh"
start_xvfb

work=$(mktemp -d /tmp/wenlow-designer-e2e-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  if [ "${KEEP_E2E:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -e "$work/a/game.log" ] && { echo "--- game.log" >&2; tail -8 "$work/a/game.log" >&2; }
  exit 1
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

window=""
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
  [ -n "$window" ] || fail "no game window within 30 s"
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

# shot NAME [X Y]: a screenshot with the pointer out of the way (or at X Y).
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
# same REGION-FILE REGION-FILE: the two look the same (a few pixels may differ)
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

dialog_bottom=(120 470 580 25)  # inside the guide and slot dialogs, below their buttons
dialog_open() { shot "$1" && above "$(mean "$1" "${dialog_bottom[@]}")" 0.85; }
# Continue on every guide message showing now.
dismiss_guide() {
  for n in 1 2 3; do
    dialog_open "guide-$n" || return 0
    click 400 420
  done
}

# log_on NAME PASSWORD: from the farm through the EULA's Yes.
log_on() {
  click 470 570       # Log On To Game
  click 300 356       # the name field
  for _ in $(seq 1 12); do xdotool key BackSpace; done
  type_line "$1"
  type_line "$2"
  wait_for 10 test -e "$a/users/$1.usr" || fail "no user file for $1"
  sleep 1
  click 300 557       # the EULA's Yes
  sleep 1
}

money() { sed -n 6p "$user_file" | cut -d' ' -f1; }
# item_line K: the user file's line of inventory slot K (35 item lines end 5 lines before the end)
item_line() { local n; n=$(wc -l <"$user_file"); sed -n "$((n - 40 + $1))p" "$user_file"; }

user_file_parts() {  # the part types of the design saved by maker, in the user file
  python3 - "$user_file" <<'EOF'
import sys
lines = open(sys.argv[1]).read().split("\n")
for i, line in enumerate(lines):
    # a design block: owner, "marker A B C offset", the designer's name, parts, "0"
    if line == "maker" and lines[i - 1].startswith("0 ") and len(lines[i - 1].split()) == 5:
        types = []
        for part in lines[i + 1:]:
            if part.strip() == "0":
                break
            types.append(part.split()[0])
        print(" ".join(types))
        break
EOF
}

# ---- a fresh game with its own server ----
a="$work/a"
"$source_dir/scripts/setup-workdir" "$a" >/dev/null
port=$(free_port)
user_file="$a/users/maker.usr"
start_game "$a" "$port" -S -W
dismiss_guide
log_on maker pass1
dismiss_guide
click 350 584       # Design
sleep 0.5
dismiss_guide
shot g1
[ "$(count_pixels g1 213 440 427 20 'r > 200 && g < 60 && b > 200')" -gt 200 ] || fail "no magenta ground line"

# A body from the picker's second strip, then two eyes from the fifth.
click 114 110       # body
shot g2 60 150
drag 60 150 400 300
click 50 238        # eye
drag 60 240 372 262
click 50 238
drag 60 240 428 262
shot g3
[ "$(count_pixels g3 330 230 140 140 'r > 150 && g > 200 && b > 200')" -gt 1000 ] || fail "no pet on the canvas"
canvas=$(region g3 300 200 200 200)
click 650 573       # to the farm (and its tip about pets) and back: the design stays
sleep 0.5
dismiss_guide
click 350 584
sleep 0.5
dismiss_guide
shot g3b
same "$(region g3b 300 200 200 200)" "$canvas" || fail "the edited design did not stay in the designer"

# Save it to slot 0: the user file's slot block holds a body and two eyes.
click 344 35
dialog_open g4 || fail "no slot dialog"
click 400 175       # Save current pet design to this slot
wait_for 5 grep -qx maker "$user_file" || fail "the design was not saved"
sleep 0.5
[ "$(user_file_parts)" = "7 10 10" ] || fail "the saved slot holds: $(user_file_parts)"
[ "$(money)" = 0 ] || fail "the new player has money: $(money)"

# With $0, publishing brings the guide's refusal.
flag_area=(348 0 32 30)
shot g5
no_flag=$(region g5 "${flag_area[@]}")
click 344 35
click 400 311       # Add this design to the Rudoze Vizo ($10)
sleep 1
dialog_open g6 || fail "no refusal for publishing without money"
click 400 420
[ ! -s "$a/petTemplateLibrary.dat" ] || ! grep -q maker "$a/petTemplateLibrary.dat" || fail "published without money"
stop_game

# ---- the same player made an administrator while logged off ----
sed -i '2s/^\([0-9]*\) [0-9]*$/\1 1/' "$user_file"
start_game "$a" "$port" -S -W
log_on maker pass1
dismiss_guide
type_line "/money 100"
sleep 0.5
shot h0
# "+100" in green, gliding in over the sky (the server writes the amount with the next change)
[ "$(count_pixels h0 0 0 420 230 'g > 220 && r < 60 && b < 60')" -gt 40 ] || fail "no green +100 after /money 100"
sleep 3             # the "+100" glides away
click 350 584       # Design
sleep 0.5
dismiss_guide
click 344 35
click 400 311       # Add this design to the Rudoze Vizo ($10)
sleep 0.8
shot h2
# "-10" in red, still gliding towards (203, 283)-(403, 323)
[ "$(count_pixels h2 0 0 420 330 'r > 200 && g < 50 && b < 50')" -gt 40 ] || fail "no red -10"
wait_for 5 grep -q maker "$a/petTemplateLibrary.dat" || fail "the design is not in petTemplateLibrary.dat"
money_is() { [ "$(money)" = "$1" ]; }
wait_for 5 money_is 90 || fail "publishing did not cost 10: $(money)"
sleep 3
shot h3
! same "$(region h3 "${flag_area[@]}")" "$no_flag" || fail "no book flag at (364, 15)"
[ "$(count_pixels h3 0 0 420 330 'r > 200 && g < 50 && b < 50')" -lt 10 ] || fail "the -10 did not go away"

# The book page labels the own design "maker 1 ($0)".
click 650 573       # Return to farm
sleep 0.5
dismiss_guide
click 515 584       # the Rudoze Vizo
sleep 1
dismiss_guide
shot i1
label=(30 115 120 20)
empty_label=(135 127 120 20)
[ "$(count_pixels i1 "${label[@]}" 'r > 230 && g > 230 && b > 230')" -gt 40 ] || fail "no label under the design"
[ "$(count_pixels i1 "${empty_label[@]}" 'r > 230 && g > 230 && b > 230')" -lt 10 ] || fail "a label without a design"
# The entries are drawn grey, over the page's bluish cards.
grey='r > 60 && r < 220 && r - g < 12 && g - r < 12 && g - b < 12 && b - g < 12'
[ "$(count_pixels i1 75 85 30 30 "$grey")" -gt 50 ] || fail "no design at the first place"
[ "$(count_pixels i1 180 85 30 30 "$grey")" -lt 5 ] || fail "a design at the second place"

# A watery brew (slot 0) dragged to the first ground slot, then "Create This Pet".
[ "$(item_line 0)" = "1 0 0" ] || fail "slot 0 does not hold the watery brew: $(item_line 0)"
drag 606 82 608 276
sleep 0.5
dismiss_guide       # the tip about the ground
shot i2
potion_green='g > 170 && r < 170 && b < 170'
[ "$(count_pixels i2 586 62 40 40 "$potion_green")" -eq 0 ] || fail "slot 0 still holds the brew"
[ "$(count_pixels i2 588 256 40 40 "$potion_green")" -gt 20 ] || fail "the brew is not on the first ground slot"
click 90 100
shot i3
above "$(mean i3 120 505 560 30)" 0.85 || fail "no dialog for the design"
click 400 376       # Create This Pet
green='g > 200 && r < 80 && b < 80'  # brighter than the grass
# The new pet may start behind the chat panel; it wanders out.
seen=0
for _ in $(seq 1 20); do
  shot i4
  [ "$(count_pixels i4 0 300 576 250 "$green")" -gt 200 ] && { seen=1; break; }
  sleep 0.5
done
[ "$seen" = 1 ] || fail "no green pet on the farm"
stop_game
[ "$(item_line 0)" = "0 0 0" ] && [ "$(item_line 20)" = "0 0 0" ] || fail "the brew was not used up"
echo "designer end to end: all checks passed"

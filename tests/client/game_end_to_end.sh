#!/usr/bin/env bash
# The real game driven by xdotool on its own Xvfb display: the guide on a fresh start, a new
# account, the EULA's Yes and No, a chat line, the farm's pet and potions, the world, a server
# that cannot be reached, and a separate game-server that goes away. The screen is checked by
# regions of window screenshots (window pixels are game pixels), the server by its files.
# Usage: game_end_to_end.sh GAME GAME_SERVER SOURCE_DIR
set -euo pipefail
game=$(realpath "$1")
game_server=$(realpath "$2")
source_dir=$(realpath "$3")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# shellcheck source=../../scripts/lib/xvfb.sh
source "$source_dir/scripts/lib/xvfb.sh"
start_xvfb

work=$(mktemp -d /tmp/wenlow-e2e-XXXXXX)
# shellcheck source=e2e_lib.sh
source "$source_dir/tests/client/e2e_lib.sh"
trap e2e_cleanup EXIT

# The regions.
dialog_bottom=(120 470 580 25)   # inside the guide and log-in dialogs, below their buttons
eula_area=(60 60 680 440)
status_line=(60 5 440 16)
log_on_button=(400 562 140 22)
chat_lines=(608 500 180 60)
yellow='r > 200 && g > 200 && b < 80'
dark='r < 110 && g < 110 && b < 110'

# ---- A: game -S -W on a fresh folder ----
a="$work/a"
"$source_dir/scripts/setup-workdir" "$a" >/dev/null
port_a=$(free_port)
start_game "$a" "$port_a" -S -W
shot a1
above "$(mean a1 "${dialog_bottom[@]}")" 0.85 || fail "no guide dialog at start"
first_text=$(region a1 260 140 420 250)
click 400 420
shot a2
above "$(mean a2 "${dialog_bottom[@]}")" 0.85 || fail "the second guide message is not shown"
! same "$(region a2 260 140 420 250)" "$first_text" || fail "the second message shows the first text"
click 400 420
shot a3
above 0.85 "$(mean a3 "${dialog_bottom[@]}")" || fail "a dialog is still open after two Continues"
[ "$(head -c 1 "$a/tutorialState.dat")" = i ] || fail "tutorial flag 0 not written"
log_on_look=$(region a3 "${log_on_button[@]}")
version_status=$(region a3 "${status_line[@]}")
[ "$(count_pixels a3 "${status_line[@]}" "$yellow")" -gt 20 ] || fail "no version text"

click 470 570       # Log On To Game
click 300 356       # the name field
type_line newbie
type_line pass1
wait_for_file "$a/users/newbie.usr"
sleep 1
shot a4
above "$(mean a4 "${eula_area[@]}")" 0.85 || fail "no EULA after a new account"
click 300 557       # Yes
sleep 1
shot a5
[ "$(count_pixels a5 "${chat_lines[@]}" "$dark")" -gt 30 ] || fail "no chat line after Yes"
before_chat=$(region a5 "${chat_lines[@]}")
type_line "hello there"
for _ in $(seq 1 50); do
  grep -q '\^newbie\^hello there\^' "$a/chatlog.txt" 2>/dev/null && break
  sleep 0.1
done
grep -q '\^newbie\^hello there\^' "$a/chatlog.txt" || fail "the chat line is not in chatlog.txt"
sleep 0.5
shot a6
! same "$(region a6 "${chat_lines[@]}")" "$before_chat" || fail "the chat line is not shown"

# The farm: the starting pet wanders, the two starting potions (slots 0 and 11) name
# themselves on hover and move by dragging.
user_file="$a/users/newbie.usr"
# item_line K: the user file's line of inventory slot K (35 item lines end 5 lines before the end)
item_line() { local n; n=$(wc -l <"$user_file"); sed -n "$((n - 40 + $1))p" "$user_file"; }
[ "$(item_line 0)" = "1 0 0" ] || fail "slot 0 does not hold the starting brew: $(item_line 0)"
pet_at() { count_pixels "$1" 0 300 560 250 "$pet_grey"; }
shot d1
[ "$(pet_at d1)" -gt 300 ] || fail "no pet on the farm"
sleep 1
shot d2
! same "$(region d1 0 300 560 250)" "$(region d2 0 300 560 250)" || fail "the pet does not move"
potion_green='g > 170 && r < 170 && b < 170'
[ "$(count_pixels d2 586 62 40 40 "$potion_green")" -gt 20 ] || fail "no brew drawn in slot 0"
[ "$(count_pixels d2 586 102 40 40 "$potion_green")" -eq 0 ] || fail "slot 1 is not empty at the start"
tag_area=(440 52 200 40)
xdotool mousemove --window "$window" 606 82
sleep 0.5
shot d3
brew_tag=$(region d3 "${tag_area[@]}")
[ "$(count_pixels d3 "${tag_area[@]}" 'r < 90 && g < 90 && b < 90')" -gt 15 ] || fail "no name tag on the brew"
xdotool mousemove --window "$window" 684 202
sleep 0.5
shot d4
[ "$(count_pixels d4 604 172 200 40 'r < 90 && g < 90 && b < 90')" -gt 15 ] || fail "no name tag on the tonic"
# Drag the brew from slot 0 to slot 1.
xdotool mousemove --window "$window" 606 82
sleep 0.3
xdotool mousedown 1
sleep 0.3
xdotool mousemove --window "$window" 606 110
sleep 0.2
xdotool mousemove --window "$window" 606 122
sleep 0.3
xdotool mouseup 1
sleep 1
xdotool mousemove --window "$window" 300 200
sleep 0.5
shot d5
[ "$(count_pixels d5 586 62 40 40 "$potion_green")" -eq 0 ] || fail "slot 0 is not empty after the drag"
[ "$(count_pixels d5 586 102 40 40 "$potion_green")" -gt 20 ] || fail "the brew did not land in slot 1"

# Select the pet and press its "Adopt Out": the pet keeps walking, so each try finds the pet
# by its colour, clicks it, finds the button on its panel and clicks that, until the
# adoption dialog (its green "Confirm") opens. "Adventure" lies just left of the button:
# a try that lands there, when the pet turned, opens the world, and is walked back.
adopt='r >= 208 && r < 224 && g >= 80 && g < 96 && b >= 128 && b < 144'
confirm_green='g > 120 && r < 120 && b < 120'
opened=0
for _ in $(seq 1 15); do
  spot=$(centroid 300 "$pet_grey")
  [ -n "$spot" ] || continue
  xdotool mousemove --window "$window" $spot click 1
  sleep 0.2
  first=$(centroid 0 "$adopt")
  second=$(centroid 0 "$adopt")
  [ -n "$first" ] && [ -n "$second" ] || continue
  # Aim where the button will be (it walks with the pet), right of its middle; half the
  # last step ahead, as the press comes sooner after the second look than that did after
  # the first.
  read -r x1 y1 <<<"$first"
  read -r x2 y2 <<<"$second"
  xdotool mousemove --window "$window" $((x2 + (x2 - x1) / 2 + 20)) $((y2 + (y2 - y1) / 2))
  sleep 0.1  # the button must be under the pointer for a frame before the press counts
  xdotool click 1
  sleep 0.5
  shot d7
  if [ "$(count_pixels d7 300 355 200 25 "$confirm_green")" -gt 2500 ]; then opened=1; break; fi
  if [ "$(count_pixels d7 "${back_button[@]}" "$bright_green")" -gt 500 ]; then
    dismiss_guide
    click 71 582  # Back To Farm
    sleep 1
    dismiss_guide
  fi
done
[ "$opened" = 1 ] || fail "no adoption dialog after selecting the pet"
empty_pets=$(grep -o -- "-1.000000" "$user_file" | wc -l)
# Confirm. On a loaded machine a frame can outlast the pointer's hover, and a press on a
# button that was not yet under the pointer does not count: while the dialog still shows,
# the press is tried again.
released=0
for attempt in 1 2 3; do
  click 400 367
  for _ in $(seq 1 50); do
    [ "$(grep -o -- "-1.000000" "$user_file" | wc -l)" -gt "$empty_pets" ] && { released=1; break; }
    sleep 0.1
  done
  [ "$released" = 1 ] && break
  shot "d7-confirm-$attempt"
  [ "$(count_pixels "d7-confirm-$attempt" 300 355 200 25 "$confirm_green")" -gt 2500 ] || break
done
[ "$released" = 1 ] || fail "the pet's slot is not empty in the user file (Confirm pressed $attempt times)"
shot d8
[ "$(pet_at d8)" -lt 50 ] || fail "the pet is still on the farm after its adoption"
stop_game
# Logging off wrote the move.
[ "$(item_line 0)" = "0 0 0" ] && [ "$(item_line 1)" = "1 0 0" ] || fail "the user file does not show the move"

# EULA No, on a second start (no guide now).
start_game "$a" "$port_a" -S -W
shot a7
above 0.85 "$(mean a7 "${dialog_bottom[@]}")" || fail "the guide came back on the second start"
click 470 570
click 300 356
for _ in $(seq 1 10); do xdotool key BackSpace; done  # the remembered name
type_line second
type_line pass2
wait_for_file "$a/users/second.usr"
sleep 1
click 500 557       # No
sleep 0.5
shot a8
same "$(region a8 "${log_on_button[@]}")" "$log_on_look" || fail "no Log On button after No"
disconnected_status=$(region a8 "${status_line[@]}")
! same "$disconnected_status" "$version_status" || fail "no status after No"
[ "$(count_pixels a8 "${status_line[@]}" "$yellow")" -gt 20 ] || fail "the status after No is empty"
stop_game

# ---- E: the world, on a third start ----
start_game "$a" "$port_a" -S -W
new_account_into_world walker pass4
sleep 1
shot e2
own_pet=(220 150 160 400)   # the view keeps the own pet 100 units left of the middle
[ "$(count_pixels e2 "${own_pet[@]}" "$pet_grey")" -gt 300 ] || fail "the own pet is not standing in the world"
world_view=$(region e2 0 0 560 520)
xdotool keydown Right
sleep 1
xdotool keyup Right
sleep 0.5
shot e3
! same "$(region e3 0 0 560 520)" "$world_view" || fail "the world does not scroll when the pet walks"
[ "$(count_pixels e3 "${own_pet[@]}" "$pet_grey")" -gt 300 ] || fail "the walking pet left its place on the screen"
# grass_y: the middle height of the platforms' grass left of the pet, now. The view follows
# the pet up and down too, so a jump shows as the world moving down.
grass_y() {
  import -window "$window" "$work/seek.png"
  convert "$work/seek.png" -crop 200x480+0+40 +repage -depth 8 txt:- |
    awk -v FS='[(),: ]+' 'NR > 1 { r = $3; g = $4; b = $5; if (g > 180 && r < 150 && b < 120) { y += $2; n++ } }
      END { if (n > 20) printf "%d", 40 + y / n; else print 0 }'
}
standing=$(grass_y)
xdotool keydown Up
sleep 0.1
xdotool keyup Up
sleep 0.25
rising=$(grass_y)
[ "$rising" -gt "$((standing + 10))" ] || fail "Up does not make the pet jump (grass at $standing, then $rising)"
sleep 2
click 71 582        # Back To Farm
sleep 1
shot e4
[ "$(count_pixels e4 "${back_button[@]}" "$bright_green")" -lt 500 ] || fail "Back To Farm does not lead home"
for _ in 1 2; do click 400 420; done   # the farm's tips about selecting pets and potions
stop_game

# ---- B: game -W with localIP.txt and no server ----
b="$work/b"
"$source_dir/scripts/setup-workdir" "$b" >/dev/null
cp "$a/tutorialState.dat" "$b/"
port_b=$(free_port)
start_game "$b" "$port_b" -W
click 470 570
click 300 356
type_line nobody
type_line pass3
sleep 2
shot b1
same "$(region b1 "${status_line[@]}")" "$version_status" || fail "the status changed before the time-out"
sleep 4
shot b2
failed_status=$(region b2 "${status_line[@]}")
! same "$failed_status" "$version_status" || fail "no 'Failed to connect' after 5 s"
! same "$failed_status" "$disconnected_status" || fail "the failure shows the wrong text"
same "$(region b2 "${log_on_button[@]}")" "$log_on_look" || fail "no Log On button after the failure"
click 470 570
click 250 420       # Log In with the fields kept
sleep 6
shot b3
same "$(region b3 "${status_line[@]}")" "$failed_status" || fail "the second try did not fail the same way"
stop_game

# ---- C: game -W against a separate game-server that goes away ----
c="$work/c"
"$source_dir/scripts/setup-workdir" "$c" >/dev/null
port_c=$(free_port)
"$game_server" --port "$port_c" --bind 127.0.0.1 --data "$c" >"$c/server.log" 2>&1 &
server_pid=$!
pids+=("$server_pid")
sleep 1
start_game "$b" "$port_c" -W
click 470 570
click 300 356
type_line nobody
type_line pass3
wait_for_file "$c/users/nobody.usr"
sleep 1
click 300 557       # Yes
sleep 1
shot c1
[ "$(count_pixels c1 "${chat_lines[@]}" "$dark")" -gt 30 ] || fail "not playing against game-server"
kill -9 "$server_pid"
sleep 1.5
shot c2
same "$(region c2 "${log_on_button[@]}")" "$log_on_look" || fail "no Log On button after the server went away"
lost_status=$(region c2 "${status_line[@]}")
! same "$lost_status" "$version_status" && ! same "$lost_status" "$failed_status" &&
  ! same "$lost_status" "$disconnected_status" || fail "the status does not say the server disconnected"
stop_game
echo "game end to end: all checks passed"

#!/usr/bin/env bash
# Minigames in the real game: a new player walks onto a SquareFall flag, presses "Play
# Minigame", sees the board and the score, and presses Escape; the world comes back with the
# pointer. Then on along the platform to a Concentration, a Serpent, an Altitude, a Der Arev,
# a Pinball, a 3D Bounce and a Vidaze Vovovi flag, each played and given up the same way.
# The server's totals count the fails once the game has quit.
# The game runs in a folder whose world map has the flags on the lowest row, joined by
# platforms, the first beside the start.
# Usage: minigame_end_to_end.sh GAME SOURCE_DIR
set -euo pipefail
game=$(realpath "$1")
source_dir=$(realpath "$2")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# shellcheck source=../../scripts/lib/xvfb.sh
source "$source_dir/scripts/lib/xvfb.sh"
start_xvfb

work=$(mktemp -d /tmp/wenlow-e2e-XXXXXX)
# shellcheck source=e2e_lib.sh
source "$source_dir/tests/client/e2e_lib.sh"
trap e2e_cleanup EXIT

m="$work/m"
"$source_dir/scripts/setup-workdir" "$m" >/dev/null
# The game's data with a map of its own: on the lowest row SquareFall (x 81), Concentration
# (x 570), Serpent (x 1059), Altitude (x 1548), Der Arev (x 2037), Pinball (x 2526), 3D
# Bounce (x 3015) and Vidaze Vovovi (x 3341), all of level 1; the new pet, starting at x 0,
# lands beside the first.
rm "$m/dat"
mkdir "$m/dat"
ln -s "$source_dir"/dat/* "$m/dat/"
rm "$m/dat/worldmap.dat"
{
  for _ in $(seq 1 14); do echo "......................"; done
  echo "20-70-50-10-00-40-6030"
} >"$m/dat/worldmap.dat"

port=$(free_port)
start_game "$m" "$port" -S -W
for _ in 1 2; do click 400 420; done   # the guide's welcome on a fresh folder
new_account_into_world player pass5

play_button=(428 567 138 31)
# Step right until the flag's "Play Minigame" shows (the pet is at the flag within 50 units).
near=0
for _ in $(seq 1 20); do
  shot w1
  if [ "$(count_pixels w1 "${play_button[@]}" "$bright_green")" -gt 500 ]; then near=1; break; fi
  xdotool keydown Right
  sleep 0.06
  xdotool keyup Right
  sleep 0.3
done
[ "$near" = 1 ] || fail "no \"Play Minigame\" at the SquareFall flag"
# The flag's title banner, in its pink white, across the pet's place.
banner='r > 250 && g >= 230 && g <= 240 && b > 250'
[ "$(count_pixels w1 150 290 300 50 "$banner")" -gt 100 ] || fail "no title banner at the flag"

click 497 582       # Play Minigame
sleep 1
shot g1
white='r > 230 && g > 230 && b > 230'
[ "$(count_pixels g1 540 20 260 220 "$white")" -gt 300 ] || fail "no instructions: the game did not start"
[ "$(count_pixels g1 120 505 60 40 "$white")" -gt 20 ] || fail "no score in the game"
[ "$(count_pixels g1 "${back_button[@]}" "$bright_green")" -lt 100 ] || fail "the world's buttons show in the game"
board=$(region g1 24 22 480 480)
pointer_white='r > 230 && g > 230 && b > 230'
[ "$(count_pixels g1 295 85 40 50 "$pointer_white")" -gt 30 ] || fail "no pointer in SquareFall"
sleep 1
shot g2
! same "$(region g2 24 22 480 480)" "$board" || fail "the board does not change (no falling block)"

xdotool key --window "$window" Escape
sleep 1
shot w2
[ "$(count_pixels w2 "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "the world did not come back after Escape"
above 0.85 "$(mean w2 120 470 580 25)" || fail "Escape in the game opened a dialog"
# The pointer is drawn again: it follows the mouse.
pointer_area=(300 90 70 70)
xdotool mousemove --window "$window" 300 300
sleep 0.3
import -window "$window" "$work/w3.png"
! same "$(region w2 "${pointer_area[@]}")" "$(region w3 "${pointer_area[@]}")" || fail "no pointer after the game"

# walk_to_next_flag: holds Right past the flag the pet is at until the next one's "Play
# Minigame" shows, stepping back when it ran past.
walk_to_next_flag() {
  local state=leaving
  xdotool keydown Right
  for _ in $(seq 1 80); do
    import -window "$window" "$work/walk.png"
    local lit
    lit=$(count_pixels walk "${play_button[@]}" "$bright_green")
    if [ "$state" = leaving ] && [ "$lit" -lt 100 ]; then state=walking; fi
    if [ "$state" = walking ] && [ "$lit" -gt 500 ]; then state=there; break; fi
  done
  xdotool keyup Right
  [ "$state" = there ] || fail "the next flag was not reached"
  for _ in $(seq 1 10); do
    sleep 0.3
    shot at-flag
    [ "$(count_pixels at-flag "${play_button[@]}" "$bright_green")" -gt 500 ] && return 0
    xdotool keydown Left; sleep 0.05; xdotool keyup Left
  done
  fail "the pet did not stop at the flag"
}
# play_and_give_up NAME CONDITION MINIMUM: starts the flag's game, finds at least MINIMUM
# pixels of the condition on the board, and gives up with Escape.
play_and_give_up() {
  click 497 582
  sleep 1
  shot "$1"
  xdotool key --window "$window" Escape  # before the judging, which is slow on a busy machine
  [ "$(count_pixels "$1" 24 22 480 480 "$2")" -gt "$3" ] || fail "no $1 board"
  [ "$(count_pixels "$1" "${back_button[@]}" "$bright_green")" -lt 100 ] || fail "the world's buttons show in $1"
  sleep 1
  shot "$1-after"
  [ "$(count_pixels "$1-after" "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "no world after $1"
}

walk_to_next_flag
card_berry='r > 190 && g < 130 && b > 100 && b < 200'
play_and_give_up concentration "$card_berry" 2000
walk_to_next_flag
snake_blue='b > 200 && r < 60 && g < 60'
click 497 582
# Crawling up, the serpent meets the wall about 4 s after the start and the game ends 2.5 s
# later; an Escape after that would reach the world. It is turned right (a few seconds more),
# and the screenshot is judged after the Escape.
xdotool keydown --window "$window" Right
sleep 0.3
xdotool keyup --window "$window" Right
sleep 0.7
shot serpent
xdotool key --window "$window" Escape
[ "$(count_pixels serpent 24 22 480 480 "$snake_blue")" -gt 50 ] || fail "no serpent"
[ "$(count_pixels serpent 295 85 40 50 "$pointer_white")" -lt 10 ] || fail "the pointer shows in Serpent"
sleep 1
shot serpent-after
[ "$(count_pixels serpent-after "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "no world after Serpent"
[ "$(count_pixels serpent-after 295 85 40 50 "$pointer_white")" -gt 30 ] || fail "no pointer after Serpent"
walk_to_next_flag
tinted_block='(r > 200 || g > 200 || b > 200) && (r < 80 || g < 80 || b < 80)'
play_and_give_up altitude "$tinted_block" 500
walk_to_next_flag
# Der Arev: the own pet on the floor and, once the intro is over, the first green and blue gems.
click 497 582
sleep 4.5
shot derarev
gem_colours='(g > 200 && r < 80 && b < 80) || (b > 200 && r < 80 && g < 80)'
[ "$(count_pixels derarev 24 300 480 200 "$pet_grey")" -gt 300 ] || fail "no pet in Der Arev"
[ "$(count_pixels derarev 24 22 480 480 "$gem_colours")" -gt 100 ] || fail "no gems in Der Arev"
xdotool key --window "$window" Escape
sleep 1
shot derarev-after
[ "$(count_pixels derarev-after "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "no world after Der Arev"
walk_to_next_flag
click 497 582
sleep 1
shot pinball
xdotool key --window "$window" Escape  # before the judging, which is slow on a busy machine
flipper_coral='r > 200 && g > 90 && g < 180 && b > 70 && b < 170'
[ "$(count_pixels pinball 170 545 185 45 "$flipper_coral")" -gt 300 ] || fail "no pinball flippers"
[ "$(count_pixels pinball "${back_button[@]}" "$bright_green")" -lt 100 ] || fail "the world's buttons show in Pinball"
sleep 1
shot pinball-after
[ "$(count_pixels pinball-after "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "no world after Pinball"
walk_to_next_flag
# 3D Bounce: the lit ship low in the middle of its scene, no pointer, and both bars.
click 497 582
sleep 1
shot bounce
xdotool key --window "$window" Escape  # before the judging, which is slow on a busy machine
ship_red='r > 60 && r > g + 25 && r > b + 25'
[ "$(count_pixels bounce 330 380 140 110 "$ship_red")" -gt 500 ] || fail "no ship in 3D Bounce"
bar_purple='b > 60 && b > r + 20 && b > g + 20 && r < 120'
[ "$(count_pixels bounce 0 0 800 20 "$bar_purple")" -gt 5000 ] || fail "no top bar in 3D Bounce"
[ "$(count_pixels bounce 0 572 800 28 "$bar_purple")" -gt 5000 ] || fail "no bottom bar in 3D Bounce"
[ "$(count_pixels bounce 295 85 40 50 "$pointer_white")" -lt 10 ] || fail "the pointer shows in 3D Bounce"
sleep 1
shot bounce-after
[ "$(count_pixels bounce-after "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "no world after 3D Bounce"
[ "$(count_pixels bounce-after 295 85 40 50 "$pointer_white")" -gt 30 ] || fail "no pointer after 3D Bounce"
walk_to_next_flag
# Vidaze Vovovi: the own pet at the bottom and, once the intro is over, the pink enemies of
# level 1 flying in from the top.
click 497 582
enemy_pink='r > 200 && g > 60 && g < 150 && b > 80 && b < 170'
seen=0
for _ in $(seq 1 20); do
  sleep 0.5
  shot shooter
  if [ "$(count_pixels shooter 24 22 480 300 "$enemy_pink")" -gt 150 ]; then seen=1; break; fi
done
xdotool key --window "$window" Escape  # before the judging, which is slow on a busy machine
[ "$seen" = 1 ] || fail "no enemies in Vidaze Vovovi"
[ "$(count_pixels shooter 24 440 480 62 "$pet_grey")" -gt 120 ] || fail "no pet in Vidaze Vovovi"
[ "$(count_pixels shooter "${back_button[@]}" "$bright_green")" -lt 100 ] || fail "the world's buttons show in Vidaze Vovovi"
sleep 1
shot shooter-after
[ "$(count_pixels shooter-after "${back_button[@]}" "$bright_green")" -gt 500 ] || fail "no world after Vidaze Vovovi"

stop_game
totals="$m/log/totals.txt"
wait_for_file "$totals"
for fail_line in "SquareFall  Level 1 FAIL" "Concentration 1 FAIL" "Serpent 1 FAIL" "Altitude  Level 1 FAIL" \
  "Der Arev  Level 1 FAIL" "Wenlow Pinball 1 FAIL" "3D Bounce 1 FAIL" "Vidaze Vovovi 1 FAIL"; do
  grep -q "^1 $fail_line\$" "$totals" || fail "the totals do not count \"$fail_line\": $(cat "$totals")"
done
echo "minigame end to end: passed"

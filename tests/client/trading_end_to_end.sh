#!/usr/bin/env bash
# Two players on two displays against one game-server: they see each other in the world,
# trade one potion and some money with "Trade With" and "Agree To Trade", and one of them
# converts three equal potions at the store into one better potion. Money and potions are
# given by editing the user files while the players are logged off; the exchange is judged
# by the user files after the next log-off.
# The server and the players use a map of their own: the store at the left end of the lowest row with a
# long platform to its right, where both pets land.
# Usage: trading_end_to_end.sh GAME GAME_SERVER SOURCE_DIR
set -euo pipefail
game=$(realpath "$1")
game_server=$(realpath "$2")
source_dir=$(realpath "$3")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# shellcheck source=../../scripts/lib/xvfb.sh
source "$source_dir/scripts/lib/xvfb.sh"

work=$(mktemp -d /tmp/wenlow-e2e-XXXXXX)
# shellcheck source=e2e_lib.sh
source "$source_dir/tests/client/e2e_lib.sh"

# Two displays, one for each player (start_xvfb sets a trap of its own: ours comes after).
start_xvfb
display_a=$DISPLAY
pids+=("$XVFB_PID")
start_xvfb
display_b=$DISPLAY
trap e2e_cleanup EXIT
declare -A client_window client_pid
# use a|b: the following commands drive that player's display and game
use() {
  export DISPLAY
  if [ "$1" = a ]; then DISPLAY=$display_a; else DISPLAY=$display_b; fi
  window=${client_window[$1]:-}
  game_pid=${client_pid[$1]:-}
  player=$1
}
start_client() {
  start_game "$work/$player" "$port" -W
  client_window[$player]=$window
  client_pid[$player]=$game_pid
}
quit_client() {
  stop_game
  client_window[$player]=""
}

s="$work/server"
"$source_dir/scripts/setup-workdir" "$s" >/dev/null
rm "$s/dat"
mkdir "$s/dat"
ln -s "$source_dir"/dat/* "$s/dat/"
rm "$s/dat/worldmap.dat"
{
  for _ in $(seq 1 14); do echo "......................"; done
  echo "A0-------............."
} >"$s/dat/worldmap.dat"
port=$(free_port)
"$game_server" --port "$port" --bind 127.0.0.1 --data "$s" >"$s/server.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do grep -q "listening" "$s/server.log" 2>/dev/null && break; sleep 0.1; done

for p in a b; do
  "$source_dir/scripts/setup-workdir" "$work/$p" >/dev/null
  ln -sfn "$s/dat" "$work/$p/dat"   # the players' map is the server's
  printf '%0.si' $(seq 1 200) >"$work/$p/tutorialState.dat"   # every guide tip already shown
done

# user_line NAME N: line N of the account's user file; item NAME K: inventory slot K's line
user_file() { echo "$s/users/$1.usr"; }
item() { local f n; f=$(user_file "$1"); n=$(wc -l <"$f"); sed -n "$((n - 40 + $2))p" "$f"; }
# set_line NAME N TEXT: replaces line N of the account's user file
set_line() { sed -i "$2s/.*/$3/" "$(user_file "$1")"; }
set_item() { local f n; f=$(user_file "$1"); n=$(wc -l <"$f"); set_line "$1" $((n - 40 + $2)) "$3"; }

# ---- the accounts, then money and potions given while logged off ----
use a; start_client; log_on alice pass6; quit_client
use b; start_client; log_on bob pass7; quit_client
sleep 1
[ -e "$(user_file alice)" ] && [ -e "$(user_file bob)" ] || fail "the accounts were not made"
set_line alice 6 "100 0"
set_item alice 0 "1 0 0"
set_line bob 6 "5 0"
for k in 0 1 2 3; do set_item bob $k "2 0 0"; done
for k in 11 12 13 14 15 16 17 18 19; do set_item bob $k "0 0 0"; done

# ---- both in the world; bob stays at the store, alice walks on along the platform ----
use a; start_client; log_on alice pass6; into_world
# Alice's game waits, stopped, while bob's finds its wandering pet (two games drawing at
# once on two cores slow the search down).
kill -STOP "${client_pid[a]}"
use b; start_client; log_on bob pass7; into_world
kill -CONT "${client_pid[a]}"

use a
shot t0
view_before=$(region t0 0 0 560 520)
# Dododuz walks out of view: his arrow, tinted with his grey, lies on the ring 200 pixels
# round the own pet's place, pointing toward him.
arrow=$(convert "$work/t0.png" -depth 8 txt:- | awk -v FS='[(),: ]+' 'NR > 1 {
  x = $1; y = $2; r = $3; g = $4; b = $5; d = (x - 300) ^ 2 + (y - 300) ^ 2
  if (d >= 180 ^ 2 && d <= 220 ^ 2 && r >= 130 && r <= 200 && g - r < 10 && r - g < 10 && b - r < 10 && r - b < 12) n++
} END { print n + 0 }')
[ "$arrow" -gt 100 ] || fail "no arrow toward Dododuz ($arrow pixels)"
xdotool keydown Right
sleep 2
xdotool keyup Right
sleep 0.5

use b
convert_button=(586 310 200 35)
at_store=0
for _ in $(seq 1 20); do
  shot t1
  if [ "$(count_pixels t1 "${convert_button[@]}" "$bright_green")" -gt 500 ]; then at_store=1; break; fi
  xdotool keydown Right; sleep 0.06; xdotool keyup Right; sleep 0.3
done
[ "$at_store" = 1 ] || fail "bob does not reach the store's Convert"

# Alice sees bob's pet left of her own (kept at x 300).
use a
sleep 0.5
shot t2
! same "$(region t2 0 0 560 520)" "$view_before" || fail "alice's world did not move"
import -window "$window" "$work/seek.png"
bob_spot=$(convert "$work/seek.png" -crop 200x300+20+150 +repage -depth 8 txt:- |
  awk -v FS='[(),: ]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$pet_grey"') { x += $1; y += $2; n++ } }
    END { if (n > 150) printf "%d %d", 20 + x / n, 150 + y / n }')
[ -n "$bob_spot" ] || fail "alice does not see bob's pet"

# ---- alice asks bob to trade, offers her potion and 30 money; both agree ----
trade_with=(286 532 138 31)
xdotool mousemove --window "$window" $bob_spot click 1
sleep 0.5
shot t3
[ "$(count_pixels t3 "${trade_with[@]}" "$bright_green")" -gt 500 ] || fail "no \"Trade With\" after selecting bob"
click 355 547       # Trade With
sleep 1
shot t4
# The potion from board slot 0 to alice's first offer slot.
xdotool mousemove --window "$window" 606 82
sleep 0.3
xdotool mousedown 1
sleep 0.3
for point in "500 200" "300 400" "170 490"; do
  xdotool mousemove --window "$window" $point
  sleep 0.2
done
xdotool mouseup 1
sleep 1
click 395 488       # the money field
xdotool type --delay 60 "30"
sleep 1
shot t5
potion_green='g > 170 && r < 170 && b < 170'
[ "$(count_pixels t5 150 470 40 40 "$potion_green")" -gt 20 ] || fail "the potion is not in alice's offer"

use b
sleep 0.5
shot t6
[ "$(count_pixels t6 150 420 40 40 "$potion_green")" -gt 20 ] || fail "bob does not see alice's offer"
click 71 547        # Agree To Trade
use a
click 71 547        # Agree To Trade
sleep 2
shot t7

# ---- bob converts three equal potions at the store ----
use b
for slot in 1 2 3; do
  from_x=606
  from_y=$((82 + 40 * slot))
  to_x=$((608 + 39 * (slot - 1)))
  xdotool mousemove --window "$window" $from_x $from_y
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mousemove --window "$window" $((to_x + 5)) 250
  sleep 0.2
  xdotool mousemove --window "$window" $to_x 276
  sleep 0.3
  xdotool mouseup 1
  sleep 0.8
done
shot t8
click 686 327       # Convert
sleep 1
shot t9

use a; quit_client
use b; quit_client
sleep 1
alice_money=$(sed -n 6p "$(user_file alice)" | cut -d' ' -f1)
bob_money=$(sed -n 6p "$(user_file bob)" | cut -d' ' -f1)
[ "$alice_money" = 70 ] || fail "alice has $alice_money money after giving 30 of 100"
[ "$bob_money" = 35 ] || fail "bob has $bob_money money after getting 30 to his 5"
[ "$(item alice 0)" = "0 0 0" ] || fail "alice still has her potion: $(item alice 0)"
bob_items=$(for k in $(seq 0 34); do item bob "$k"; done)
[ "$(grep -c '^1 0 ' <<<"$bob_items")" = 1 ] || fail "bob did not get alice's potion"
[ "$(grep -c '^2 1 ' <<<"$bob_items")" = 1 ] || fail "the three potions did not become one better potion"
[ "$(grep -c '^2 0 ' <<<"$bob_items")" = 1 ] || fail "bob should keep his fourth potion unconverted"
echo "trading end to end: passed"

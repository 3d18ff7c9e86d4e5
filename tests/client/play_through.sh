#!/usr/bin/env bash
# A new player's first hour with the real game -S -W, unattended: the guide's two messages, a
# new account, the EULA, the Gazette summary (a Gazette is seeded), a pet of three parts
# designed and saved, the player made an administrator while logged off, "/money 100", the
# design published and bought in the Rudoze Vizo with a brew on the ground, the new pet taken
# into the world and walked to a flag, a chat line and "/who", a Gazette article posted, back
# to the farm, and "Quit Game" from the main menu (exit code 0). Each step is judged by regions
# of its screenshot and by the server's files; the screenshots stay in OUTPUT-DIR.
# Usage: play_through.sh GAME SOURCE_DIR OUTPUT-DIR
set -euo pipefail
game=$(realpath "$1")
source_dir=$(realpath "$2")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# shellcheck source=../../scripts/lib/xvfb.sh
source "$source_dir/scripts/lib/xvfb.sh"
start_xvfb

work=$3
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=e2e_lib.sh
source "$source_dir/tests/client/e2e_lib.sh"
KEEP_E2E=1
trap 'e2e_cleanup; echo "the play-through screenshots are in $work"' EXIT

p="$work/game"
"$source_dir/scripts/setup-workdir" "$p" >/dev/null
# The data with a map of its own (SquareFall beside the start on the lowest row), and a
# Gazette with one article.
rm "$p/dat"
mkdir "$p/dat"
ln -s "$source_dir"/dat/* "$p/dat/"
rm "$p/dat/worldmap.dat"
{
  for _ in $(seq 1 14); do echo "......................"; done
  echo "20--70--50............"
} >"$p/dat/worldmap.dat"
printf '0.340000\n2\nVaduv\n12/14/26\nWelcome to Wenlow! The fair opens on Sunday at the big tree.\n1000\n' >"$p/gazette.dat"
user_file="$p/users/newcomer.usr"
money() { sed -n 6p "$user_file" | cut -d' ' -f1; }
port=$(free_port)
step() { echo "---- $*"; }

step "01 start: the guide's two messages"
start_game "$p" "$port" -S -W
dialog_open 01-guide || fail "no guide at start"
first_text=$(region 01-guide 260 140 420 250)
click 400 420
dialog_open 02-guide || fail "no second guide message"
! same "$(region 02-guide 260 140 420 250)" "$first_text" || fail "the second message shows the first text"
click 400 420

step "03 a new account, the EULA's Yes, the Gazette summary"
log_on newcomer pass8
[ -e "$user_file" ] || fail "no user file for the new account"
sleep 1
shot 03-gazette-summary
[ "$(count_pixels 03-gazette-summary 160 140 180 40 'r > 200 && g > 200 && b > 200')" -gt 500 ] || fail "no Gazette summary"
click 525 485       # Close
dismiss_guide

step "04 a pet of a body and two eyes, saved in slot 0"
click 350 584       # Design
sleep 0.5
dismiss_guide
design_body_and_two_eyes
shot 04-designed
[ "$(count_pixels 04-designed 330 230 140 140 'r > 150 && g > 200 && b > 200')" -gt 1000 ] || fail "no pet on the canvas"
click 344 35
click 400 175       # Save current pet design to this slot
wait_for 5 grep -qx newcomer "$user_file" || fail "the design was not saved"
click 650 573       # back to the farm
sleep 0.5
dismiss_guide
stop_game

step "05 made an administrator while logged off; /money 100"
make_administrator "$user_file"
start_game "$p" "$port" -S -W
log_on newcomer pass8
click 525 485       # the Gazette summary's Close
dismiss_guide
type_line "/money 100"
sleep 0.5
shot 05-money
[ "$(count_pixels 05-money 0 0 420 230 'g > 220 && r < 60 && b < 60')" -gt 40 ] || fail "no green +100"
sleep 3

step "06 the design published in the Rudoze Vizo"
click 350 584       # Design
sleep 0.5
dismiss_guide
click 344 35
click 400 311       # Add this design to the Rudoze Vizo ($10)
sleep 1
shot 06-published
wait_for 5 grep -q newcomer "$p/petTemplateLibrary.dat" || fail "the design is not in petTemplateLibrary.dat"
click 650 573
sleep 0.5
dismiss_guide

step "07 bought in the Rudoze Vizo with a brew on the ground"
click 515 584       # New Pet: the Rudoze Vizo
sleep 1
dismiss_guide
drag 606 82 608 276
sleep 0.5
dismiss_guide
click 90 100        # the first design
click 400 376       # Create This Pet
green='g > 200 && r < 80 && b < 80'
seen=0
for _ in $(seq 1 20); do
  shot 07-new-pet
  [ "$(count_pixels 07-new-pet 0 300 576 250 "$green")" -gt 200 ] && { seen=1; break; }
  sleep 0.5
done
[ "$seen" = 1 ] || fail "no green pet on the farm"

step "08 the new pet into the world and to a flag"
into_world "$green"
play_button=(428 567 138 31)
near=0
for _ in $(seq 1 20); do
  shot 08-world
  if [ "$(count_pixels 08-world "${play_button[@]}" "$bright_green")" -gt 500 ]; then near=1; break; fi
  xdotool keydown Right; sleep 0.06; xdotool keyup Right; sleep 0.3
done
[ "$near" = 1 ] || fail "no flag reached"
[ "$(count_pixels 08-world 220 150 160 400 "$green")" -gt 200 ] || fail "the new pet is not the one in the world"

step "09 a chat line and /who"
type_line "hello from the play-through"
wait_for 5 grep -q 'hello from the play-through' "$p/chatlog.txt" || fail "the chat line is not in chatlog.txt"
shot 09-chat
before_who=$(region 09-chat 588 470 200 80)
type_line "/who"
sleep 1
shot 10-who
! same "$(region 10-who 588 470 200 80)" "$before_who" || fail "/who showed nothing"

step "11 a Gazette article posted"
xdotool key --window "$window" Escape
sleep 0.5
click 400 304       # the main menu's Gazette
sleep 1
dismiss_guide
shot 11-gazette
click 500 25        # Post New Message
click 400 314       # the article field
xdotool type --delay 30 "Posted by the play-through"
sleep 0.3
shot 12-article
click 300 417       # Send
wait_for 5 grep -q 'Posted by the play-through' "$p/gazette.dat" || fail "the article is not in gazette.dat"
sleep 1
shot 13-gazette-after
click 740 573       # back: to the world, where the Gazette was opened
sleep 1
click 71 582        # Back To Farm
sleep 1
dismiss_guide
shot 14-farm
[ "$(count_pixels 14-farm "${back_button[@]}" "$bright_green")" -lt 500 ] || fail "not back on the farm"

step "15 Quit Game from the main menu"
stop_game
[ "$(money)" = 90 ] || fail "the user file's money is $(money), not 100 - 10"
echo "play-through: passed"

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

work=$(mktemp -d /tmp/wenlow-e2e-XXXXXX)
# shellcheck source=e2e_lib.sh
source "$source_dir/tests/client/e2e_lib.sh"
trap e2e_cleanup EXIT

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

design_body_and_two_eyes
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
make_administrator "$user_file"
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

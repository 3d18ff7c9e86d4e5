#!/usr/bin/env bash
# minigame-check plays SquareFall from a script that wins it: headless the result is three
# stars, and in a window the last frame shows the three stars while an early frame shows none.
# Usage: minigame_check_test.sh MINIGAME-CHECK SOURCE-DIR  (needs DISPLAY for the window run)
set -euo pipefail
check=$1
source_dir=$2
script="$source_dir/tests/minigames/squarefall-win.script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$check" --kind squarefall --seed 1 --script "$script" --game-dir "$source_dir" 2>/dev/null)
echo "$out"
grep -q '^miniGameStop 4 ' <<<"$out" || fail "headless: the scripted game did not win three stars"

out=$("$check" --kind squarefall --seed 1 --script "$script" --game-dir "$source_dir" --window \
  --shot "300=$work/early.png" --shot-last "$work/last.png" 2>/dev/null)
grep -q '^miniGameStop 4 ' <<<"$out" || fail "window: the scripted game did not win three stars"

# count SHOT X Y W H AWK-CONDITION-ON-r,g,b: pixels of the region that meet the condition
count() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$6"') n++ } END { print n + 0 }'
}
bronze='r > 170 && r - b > 60 && g > 100 && g < r - 20'
silver='r > 170 && g > 170 && b > 180 && b - r < 60 && r - b < 30'
gold='r > 200 && g > 160 && b < 130'
for shot in early last; do
  b=$(count $shot 312 527 50 50 "$bronze")
  s=$(count $shot 386 549 50 50 "$silver")
  g=$(count $shot 457 525 50 50 "$gold")
  echo "$shot: bronze $b, silver $s, gold $g pixels"
  if [ $shot = early ]; then
    [ "$b" -lt 30 ] && [ "$s" -lt 30 ] && [ "$g" -lt 30 ] || fail "stars show before any were won"
  else
    [ "$b" -ge 200 ] || fail "no bronze star at the end"
    [ "$s" -ge 200 ] || fail "no silver star at the end"
    [ "$g" -ge 200 ] || fail "no gold star at the end"
  fi
done
echo "minigame-check: the scripted SquareFall game shows its three stars"

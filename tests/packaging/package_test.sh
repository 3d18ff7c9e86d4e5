#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch root and checks it:
# the files it installs, its control data, the installed game-server and the service's start
# script (prepared data folder, the configuration used only when present, SIGTERM ends it with
# status 0), the unit and the desktop entries where their checkers are installed, and the
# player's game folder that /usr/games/wenlow prepares.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR CPACK
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
cpack=$3

work=$(mktemp -d /tmp/wenlow-package-XXXXXX)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -KILL "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- the package ----
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
debs=("$work"/out/wenlow_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one wenlow_*.deb, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
root="$work/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"

# ---- what it installs ----
for program in usr/games/game usr/games/game-server usr/games/VuxiLauncher usr/games/wenlow \
               usr/lib/wenlow/wenlow-server-start; do
  if [ ! -f "$root/$program" ] || [ ! -x "$root/$program" ]; then fail "$program is missing or not executable"; fi
done
for file in lib/systemd/system/wenlow-server.service etc/wenlow/server.conf \
            usr/share/applications/wenlow.desktop usr/share/applications/wenlow-launcher.desktop \
            usr/share/icons/hicolor/32x32/apps/wenlow.png usr/share/icons/hicolor/32x32/apps/wenlow-launcher.png \
            usr/share/doc/wenlow/copyright; do
  [ -f "$root/$file" ] || fail "$file is missing"
done
# Every data file of the checkout, the same bytes (art, sounds, fonts, tables, server seeds).
if ! diff -r "$source_dir/dat" "$root/usr/share/wenlow/dat" > "$work/dat.diff"; then
  head -20 "$work/dat.diff" >&2
  fail "usr/share/wenlow/dat differs from dat/"
fi
for licence in "SIL OPEN FONT LICENSE Version 1.1" "GNU LESSER GENERAL PUBLIC LICENSE"; do
  grep -q "$licence" "$root/usr/share/doc/wenlow/copyright" || fail "copyright lacks the text of $licence"
done
# Each desktop entry starts an installed command and names an installed icon.
for entry in "$root"/usr/share/applications/*.desktop; do
  command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | sort -u)
  for c in $command; do
    [ -x "$root$c" ] || fail "$(basename "$entry") starts $c, which the package does not install"
  done
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/usr/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "$(basename "$entry") names icon '$icon', not installed"
done

# ---- control data ----
depends=$(sed -n 's/^Depends: //p' "$work/control/control")
for needed in libc6 libstdc++6 libsdl2-2.0-0 libgtk-3-0 libcurl4 libsodium23 adduser; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed (found: $depends)"
done
grep -qx "/etc/wenlow/server.conf" "$work/control/conffiles" || fail "server.conf is not a conffile"
for script in postinst prerm postrm; do
  [ -x "$work/control/$script" ] || fail "maintainer script $script is missing or not executable"
done
grep -q "adduser --system" "$work/control/postinst" || fail "postinst does not create the service's user"

# ---- the installed game-server ----
"$root/usr/games/game-server" --help > "$work/help.txt" || fail "game-server --help ended with status $?"
grep -q "^Usage: game-server" "$work/help.txt" || fail "game-server --help printed no usage"

# Starts the service's start script on a fresh data folder with CONFIG on a free port; waits for
# the server to listen, stops it with SIGTERM and checks it ended with status 0.
start_and_stop() {  # NAME CONFIG
  local name=$1 config=$2 data="$work/data-$1" log="$work/server-$1.log"
  "$root/usr/lib/wenlow/wenlow-server-start" "$data" "$config" --port 0 2> "$log" &
  server_pid=$!
  local port=""
  for _ in $(seq 200); do
    port=$(sed -n 's/.*game-server: listening on .* port \([0-9]*\)$/\1/p' "$log")
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$port" ] || [ "$port" = 0 ]; then
    fail "$name: the server did not start"; tail -5 "$log" >&2
    kill -KILL "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; server_pid=""
    return
  fi
  # The data folder as the service prepares it: the installed data linked, the seeds copied.
  [ "$(readlink "$data/dat")" = "$root/usr/share/wenlow/dat" ] || fail "$name: dat/ is not linked to the installed data"
  for seed in startingPet.dat dododuzPet.dat markov-data0.dat; do
    [ -s "$data/$seed" ] || fail "$name: seed $seed not copied"
  done
  kill -TERM "$server_pid"
  local status=0
  wait "$server_pid" || status=$?
  server_pid=""
  [ "$status" -eq 0 ] || { fail "$name: SIGTERM ended the server with status $status"; tail -5 "$log" >&2; }
  grep -q "game-server: stopped" "$log" || fail "$name: no clean stop in the log"
}

shipped="$root/etc/wenlow/server.conf"
# Every setting it documents, made active: each key must be one the server takes, with a valid value.
sed -n 's/^#\([a-z_]* = .*\)$/\1/p' "$shipped" > "$work/all-keys.conf"
for key in port bind tick_report_seconds chat_lines messages_per_second flood_close_seconds backup_minutes \
    backup_keep metrics_port metrics_bind; do
  grep -q "^$key = " "$work/all-keys.conf" || fail "server.conf does not document $key"
done
start_and_stop shipped "$shipped"
ls "$work/data-shipped/backups/"wenlow-*.tar.gz > /dev/null 2>&1 || fail "no backup written at shutdown"
for seed in startingPet.dat dododuzPet.dat markov-data0.dat; do
  cmp -s "$work/data-shipped/$seed" "$root/usr/share/wenlow/dat/server/$seed" || fail "seed $seed differs from the installed one"
done
start_and_stop all-keys "$work/all-keys.conf"
start_and_stop no-config "$work/missing.conf"
# A bad configuration file is read, not skipped: the start stops with status 2.
printf 'chat_lines = many\n' > "$work/bad.conf"
status=0
"$root/usr/lib/wenlow/wenlow-server-start" "$work/data-bad" "$work/bad.conf" --port 0 2> "$work/server-bad.log" || status=$?
[ "$status" -eq 2 ] || fail "a bad configuration file gave status $status, not 2"
grep -q "bad.conf:1:" "$work/server-bad.log" || fail "the bad configuration line is not named"

# A second start keeps what the first made and what the operator put in the folder.
echo "kept" > "$work/data-shipped/markov-data0.dat"
start_and_stop shipped "$shipped"
[ "$(cat "$work/data-shipped/markov-data0.dat")" = kept ] || fail "a restart replaced a file of the data folder"

# ---- checkers, where installed ----
unit="$root/lib/systemd/system/wenlow-server.service"
if command -v systemd-analyze > /dev/null; then
  # Verified as installed, but starting the unpacked start script (verify checks it exists).
  sed "s|/usr/lib/wenlow/|$root/usr/lib/wenlow/|" "$unit" > "$work/wenlow-server.service"
  systemd-analyze verify --man=no "$work/wenlow-server.service" > "$work/verify.log" 2>&1 || {
    cat "$work/verify.log" >&2; fail "systemd-analyze verify refused the unit"; }
else
  echo "systemd-analyze not installed: unit not verified"
fi
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate refused an entry"
else
  echo "desktop-file-validate not installed: desktop entries not validated"
fi

# ---- the player's game folder (/usr/games/wenlow), with stand-ins for the programs ----
prefix="$work/prefix"
mkdir -p "$prefix/games" "$prefix/share"
cp "$root/usr/games/wenlow" "$prefix/games/"
cp -r "$root/usr/share/wenlow" "$prefix/share/"
for program in game VuxiLauncher; do
  # shellcheck disable=SC2016  # expanded when the stand-in runs
  printf '#!/bin/sh\necho "%s $(pwd) $*" >> "$WENLOW_TEST_RUNS"\n' "$program" > "$prefix/games/$program"
  chmod +x "$prefix/games/$program"
done
home="$work/home"
export WENLOW_HOME="$home" WENLOW_TEST_RUNS="$work/runs"
"$prefix/games/wenlow" -W
[ "$(tail -1 "$work/runs")" = "game $home -W" ] || fail "wenlow ran: $(tail -1 "$work/runs")"
diff -r "$prefix/share/wenlow/dat" "$home/dat" > /dev/null || fail "the first start did not copy the whole data"
[ "$(readlink "$home/game")" = "$prefix/games/game" ] || fail "the game folder has no ./game for the launcher"
[ -f "$home/startingPet.dat" ] || fail "the game folder lacks the server's seed files"

# The player's (or the launcher's) files stay; a missing file comes back; an upgraded package
# refreshes the files the folder still holds as it got them.
echo "mine" > "$home/dat/help0.txt"
echo "port = 4430" > "$home/game.cfg"
rm "$home/dat/eula.dat"
echo "newer credits" > "$prefix/share/wenlow/dat/credits.dat"
echo "newer help" > "$prefix/share/wenlow/dat/help0.txt"
echo "new file" > "$prefix/share/wenlow/dat/added.txt"
"$prefix/games/wenlow" --launcher --no-window
[ "$(tail -1 "$work/runs")" = "VuxiLauncher $home --no-window" ] || fail "wenlow --launcher ran: $(tail -1 "$work/runs")"
[ "$(cat "$home/dat/help0.txt")" = mine ] || fail "an upgrade replaced a file the player changed"
[ "$(cat "$home/game.cfg")" = "port = 4430" ] || fail "game.cfg was touched"
cmp -s "$home/dat/eula.dat" "$prefix/share/wenlow/dat/eula.dat" || fail "a missing data file was not copied again"
[ "$(cat "$home/dat/credits.dat")" = "newer credits" ] || fail "an upgrade did not refresh an untouched data file"
[ -f "$home/dat/added.txt" ] || fail "an upgrade's new data file was not copied"
# Without an upgrade, a start changes nothing the player made.
echo "mine again" > "$home/dat/credits.dat"
"$prefix/games/wenlow"
[ "$(cat "$home/dat/credits.dat")" = "mine again" ] || fail "a start replaced a changed file"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"

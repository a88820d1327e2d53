#!/usr/bin/env bash
# The online ghost battle end to end, as separate processes on the loopback: the room server
# and three game clients at wall-clock pace on the battle's debug start, each played by the
# driver through the controllers. A designers' settings folder (the spreadsheet reader's
# source in every client's data folder) makes a round BATTLE_ROUND_SECONDS long (default 10);
# each player object reads it as it starts. Once the three are in, the first client (the
# master) starts the round with its non-dominant button one; every client shoots ghosts with
# the wand until the round's time is up, and the round ends with the same results everywhere,
# a player besides the master among the scorers.
# Then the master resets and starts again and is ended by its PID during the countdown: the
# next actor (either of the others, by the order they joined in) takes over ("MC切り替え処理")
# and both remaining clients reach Play.
#
#   tools/online_battle.sh [BROOM] [ROOM_SERVER]   (default: build/release/app/broom and
#                                                   build/release/app/broom-room-server)
#   BATTLE_KEEP=DIR tools/online_battle.sh          (the logs, plans and saves are copied to DIR)
#
# Every wait is generous (a busy machine slows the clients, not the checks), and the results
# are read from the logs. Exit status 0 when every expected line was logged; 1 otherwise (the
# logs are printed).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/broom}
server=${2:-build/release/app/broom-room-server}
round=${BATTLE_ROUND_SECONDS:-10}
for exe in "$game" "$server"; do
  [ -x "$exe" ] || { echo "online_battle.sh: $exe is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/broom-battle.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "${BATTLE_KEEP:-}" ]; then mkdir -p "$BATTLE_KEEP" && cp -r "$work"/. "$BATTLE_KEEP"/; fi
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  for f in server one two three; do
    echo "--- $f ---"
    tail -n 60 "$work/$f.log" 2>/dev/null || true
  done
}
fail() {
  echo "online_battle.sh: $*" >&2
  show_logs >&2
  exit 1
}

# count FILE TEXT: lines containing TEXT.
count() { grep -cF -- "$2" "$1" 2>/dev/null || true; }
# wait_count FILE TEXT N SECONDS: until FILE has N lines containing TEXT.
wait_count() {
  local file=$1 text=$2 n=$3 seconds=$4 i
  for ((i = 0; i < seconds * 10; i++)); do
    [ "$(count "$file" "$text")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "fewer than $n \"$text\" in $(basename "$file") within ${seconds} s"
}
# wait_for FILE TEXT SECONDS: until FILE has a line containing TEXT.
wait_for() { wait_count "$1" "$2" 1 "$3"; }

"$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --max-seconds 300 > "$work/server.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the room server wrote no port"
address="127.0.0.1:$(cat "$work/port")"

# The designers' folder with a short round, and every client's reader pointed at it.
mkdir -p "$work/sheets"
sed "s/^MultiBattleSettings,[^,]*,/MultiBattleSettings,$round,/" assets/data/PARAM_MultiBattleSettings.csv \
  > "$work/sheets/PARAM_MultiBattleSettings.csv"
grep -q "^MultiBattleSettings,$round," "$work/sheets/PARAM_MultiBattleSettings.csv" || fail "the settings row was not shortened"
for name in one two three; do
  mkdir -p "$work/$name"
  printf '{ "source": "%s" }\n' "$work/sheets" > "$work/$name/SpreadsheetSettings.json"
done

shoot=$((round > 4 ? round - 2 : 2))
printf '%s\n' "battle players 3 120" "wait 2" "battle start" "battle wait Play 60" "battle shoot $shoot" \
  "battle wait End 120" "battle reset" "battle wait Wait 60" "wait 1" "battle start" "battle wait Start 60" "wait 60" \
  > "$work/master.plan"
printf '%s\n' "battle wait Play 180" "battle shoot $shoot" "battle wait End 120" "battle wait Start 120" \
  "battle wait Play 60" "wait 20" > "$work/player.plan"

client() {
  local name=$1 plan=$2
  "$game" --realtime --online-server "$address" --master-scene MS_MultiPlayer_Gameplay_ja_JP --child-scene SC_MultiBattle_Map_01 \
    --data-dir "$work/$name" --plan "$plan" --seconds 240 > "$work/$name.log" 2>&1 &
  pids+=($!)
}

client one "$work/master.plan"
one=${pids[-1]}
wait_for "$work/one.log" "InitMasterClient()" 90
client two "$work/player.plan"
client three "$work/player.plan"
for f in one two three; do wait_for "$work/$f.log" "SyncGameState = Start" 180; done
for f in one two three; do wait_for "$work/$f.log" "SyncGameState = Play" 60; done
# The master counts the kills: its total rises above 0 as ghosts die.
for ((i = 0; i < 10 * (round + 60); i++)); do grep -qE "Total Score = [1-9]" "$work/one.log" && break; sleep 0.1; done
grep -qE "Total Score = [1-9]" "$work/one.log" || fail "no ghost died"
for f in one two three; do wait_for "$work/$f.log" "SyncGameState = End" $((round + 120)); done
# The result rows agree: the master's last result text is what every client shows.
result=$(grep -F "result = " "$work/one.log" | tail -n 1 | sed 's/.*result = //')
[ -n "$result" ] || fail "the master shows no result"
for f in two three; do wait_for "$work/$f.log" "result = $result" 30; done
# A kill is the shooter's: someone besides the master (Player_1) scored with their own shots.
others=$(printf '%s' "$result" | awk -F, -v RS=/ '$1 != "Player_1" && NF >= 6 && $5 > 0 { n++ } END { print n + 0 }')
[ "$others" -ge 1 ] || fail "only the master scored: $result"
# The second round's countdown: the master is ended by its PID while it runs, once the others
# have heard it start (ended in the frame it logged the start, its message may never leave).
wait_count "$work/one.log" "SyncGameState = Start" 2 120
for f in two three; do wait_count "$work/$f.log" "SyncGameState = Start" 2 60; done
kill "$one"
# The next actor takes over: whichever of the two joined first.
for ((i = 0; i < 600; i++)); do
  [ "$(count "$work/two.log" "MC切り替え処理")$(count "$work/three.log" "MC切り替え処理")" != "00" ] && break
  sleep 0.1
done
[ "$(count "$work/two.log" "MC切り替え処理")$(count "$work/three.log" "MC切り替え処理")" != "00" ] || fail "nobody took the master's place"
[ "$(count "$work/two.log" "MC切り替え処理")$(count "$work/three.log" "MC切り替え処理")" != "11" ] || fail "both took the master's place"
for f in two three; do wait_count "$work/$f.log" "SyncGameState = Play" 2 60; done
echo "online_battle.sh: 1 passed, 0 failed"

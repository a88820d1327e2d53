#!/usr/bin/env bash
# The online ghost battle end to end, as separate processes on the loopback: the room server
# and three game clients at wall-clock pace on the battle's debug start, each played by the
# driver through the controllers. The first client (the master) starts the round with its
# non-dominant button one; every client shoots ghosts with the wand until the round's time is
# up. Then the master resets and starts again and is ended by its PID during the countdown:
# the next actor takes over ("MC切り替え処理") and both remaining clients reach Play.
#
#   tools/online_battle.sh [BROOM] [ROOM_SERVER]   (default: build/release/app/broom and
#                                                   build/release/app/broom-room-server)
#
# Exit status 0 when every expected line was logged; 1 otherwise (the logs are printed).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/broom}
server=${2:-build/release/app/broom-room-server}
for exe in "$game" "$server"; do
  [ -x "$exe" ] || { echo "online_battle.sh: $exe is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/broom-battle.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  for f in server one two three; do
    echo "--- $f ---"
    tail -n 60 "$work/$f.log" 2>/dev/null || true
  done
}

# wait_for FILE TEXT SECONDS: until FILE has a line containing TEXT.
wait_for() {
  local file=$1 text=$2 seconds=$3 i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "online_battle.sh: no \"$text\" in $(basename "$file") within ${seconds} s" >&2
  show_logs >&2
  exit 1
}
# count FILE TEXT: lines containing TEXT.
count() { grep -cF -- "$2" "$1" 2>/dev/null || true; }

"$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --max-seconds 600 > "$work/server.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "online_battle.sh: the room server wrote no port" >&2; show_logs >&2; exit 1; }
address="127.0.0.1:$(cat "$work/port")"

cat > "$work/master.plan" <<'EOF'
battle wait Wait 60
wait 25
battle start
battle wait Play 30
battle shoot 40
battle wait End 240
battle reset
battle wait Wait 30
wait 2
battle start
battle wait Start 30
wait 60
EOF
cat > "$work/player.plan" <<'EOF'
battle wait Wait 60
battle wait Play 60
battle shoot 40
battle wait End 240
battle wait Start 120
battle wait Play 60
wait 10
EOF

client() {
  local name=$1 plan=$2
  "$game" --realtime --online-server "$address" --master-scene MS_MultiPlayer_Gameplay_ja_JP --child-scene SC_MultiBattle_Map_01 \
    --data-dir "$work/$name" --plan "$plan" --seconds 500 > "$work/$name.log" 2>&1 &
  pids+=($!)
}

client one "$work/master.plan"
one=${pids[-1]}
wait_for "$work/one.log" "InitMasterClient()" 60
client two "$work/player.plan"
client three "$work/player.plan"
for f in one two three; do wait_for "$work/$f.log" "SyncGameState = Start" 90; done
for f in one two three; do wait_for "$work/$f.log" "SyncGameState = Play" 30; done
# The master counts the kills: its total rises above 0 as ghosts die.
for ((i = 0; i < 1800; i++)); do grep -qE "Total Score = [1-9]" "$work/one.log" && break; sleep 0.1; done
grep -qE "Total Score = [1-9]" "$work/one.log" || { echo "online_battle.sh: no ghost died" >&2; show_logs >&2; exit 1; }
for f in one two three; do wait_for "$work/$f.log" "SyncGameState = End" 240; done
# The result rows agree: the master's last result text is what every client shows.
result=$(grep -F "result = " "$work/one.log" | tail -n 1 | sed 's/.*result = //')
for f in two three; do
  grep -F "result = $result" "$work/$f.log" > /dev/null || { echo "online_battle.sh: $f shows another result" >&2; show_logs >&2; exit 1; }
done
# The second round's countdown: the master is ended by its PID while it runs.
for ((i = 0; i < 600; i++)); do [ "$(count "$work/one.log" "SyncGameState = Start")" -ge 2 ] && break; sleep 0.1; done
kill "$one"
wait_for "$work/two.log" "MC切り替え処理" 30
for f in two three; do
  for ((i = 0; i < 300; i++)); do [ "$(count "$work/$f.log" "SyncGameState = Play")" -ge 2 ] && break; sleep 0.1; done
  [ "$(count "$work/$f.log" "SyncGameState = Play")" -ge 2 ] || { echo "online_battle.sh: $f did not reach the second Play" >&2; show_logs >&2; exit 1; }
done
echo "online_battle.sh: 1 passed, 0 failed"

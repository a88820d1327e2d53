#!/usr/bin/env bash
# Online play end to end, as separate processes on the loopback: the room server and two game
# clients at wall-clock pace (--realtime) on the network test's development way in. The first
# client joins (creating the test room) and sees the second arrive; the second counts two
# players, then its input timeline releases F12, which drops its connection and takes it back
# to the title; the first sees it leave. Every process is ended by its own PID.
#
#   scripts/online.sh [BROOM] [ROOM_SERVER]   (default: build/release/app/broom and
#                                              build/release/app/broom-room-server)
#
# Exit status 0 when every expected line was logged; 1 otherwise (the logs are printed).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/broom}
server=${2:-build/release/app/broom-room-server}
for exe in "$game" "$server"; do
  [ -x "$exe" ] || { echo "online.sh: $exe is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/broom-online.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  for f in server one two; do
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
  echo "online.sh: no \"$text\" in $(basename "$file") within ${seconds} s" >&2
  show_logs >&2
  exit 1
}

"$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --max-seconds 240 > "$work/server.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "online.sh: the room server wrote no port" >&2; show_logs >&2; exit 1; }
address="127.0.0.1:$(cat "$work/port")"

client() {
  local name=$1
  shift
  "$game" --realtime --online-server "$address" --master-scene NetworkTestEntry --data-dir "$work/$name" "$@" \
    > "$work/$name.log" 2>&1 &
  pids+=($!)
}

client one --seconds 200
wait_for "$work/one.log" "JoinedRoom" 60
wait_for "$work/one.log" "@@@@ Player Number : 1" 60

# The second client lets go of F12 once it has had time to join and count the players.
cat > "$work/two.timeline" <<'EOF'
12.0 key down F12
12.2 key up F12
EOF
client two --seconds 200 --input "$work/two.timeline"
wait_for "$work/two.log" "@@@@ Player Number : 2" 60
wait_for "$work/one.log" "@@@@ other player name : " 30
wait_for "$work/two.log" "Disconnected" 60
wait_for "$work/two.log" "=> MS_TitleScreen_" 60
wait_for "$work/one.log" "PlayerLeftRoom" 30
grep -q "refused" "$work/server.log" && { echo "online.sh: the server refused a client" >&2; show_logs >&2; exit 1; }
echo "online.sh: 1 passed, 0 failed"

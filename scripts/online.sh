#!/usr/bin/env bash
# Online play end to end, as separate processes on the loopback, every one ended by its own PID.
#
# 1. The network test: the room server and two game clients at wall-clock pace (--realtime) on
#    the network test's development way in. The first client joins (creating the test room)
#    and sees the second arrive; the second counts two players, then its input timeline
#    releases F12, which drops its connection and takes it back to the title; the first sees
#    it leave.
# 2. The free-flight room: PLAYERS driven clients (default 3) start in the private room, pick
#    nicknames and land in one room; each sends an emote, sees every other player's, shoots a
#    practice target down and, once the players after it have gone, goes home by the hand
#    menu. Meanwhile a hostile client joins and breaks the server's rules; the server refuses
#    and drops it each time, and the players' logs show no error.
#
#   scripts/online.sh [BROOM] [ROOM_SERVER]   (default: build/release/app/broom and
#                                              build/release/app/broom-room-server)
#   ONLINE_PLAYERS=10 ONLINE_SECONDS=60 scripts/online.sh
#                                             (ten players staying 60 s; the server's CPU time
#                                              and the bytes per client are printed)
#   ONLINE_PARTS=2 scripts/online.sh          (the free-flight part only)
#   ONLINE_KEEP=DIR scripts/online.sh         (the logs, plans and saves are copied to DIR)
#
# Exit status 0 when every expected line was logged; 1 otherwise (the logs are printed).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/broom}
server=${2:-build/release/app/broom-room-server}
hostile=$(dirname "$server")/broom-hostile-client
save_edit=$(dirname "$game")/../tools/save_edit
players=${ONLINE_PLAYERS:-3}
stay=${ONLINE_SECONDS:-3}
parts=${ONLINE_PARTS:-12}
for exe in "$game" "$server" "$hostile" "$save_edit"; do
  [ -x "$exe" ] || { echo "online.sh: $exe is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/broom-online.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "${ONLINE_KEEP:-}" ]; then mkdir -p "$ONLINE_KEEP" && cp -r "$work"/. "$ONLINE_KEEP"/; fi
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  for f in "$work"/*.log; do
    echo "--- $(basename "$f") ---"
    tail -n 60 "$f" 2>/dev/null || true
  done
}
fail() {
  echo "online.sh: $*" >&2
  show_logs >&2
  exit 1
}

# wait_for FILE TEXT SECONDS: until FILE has a line containing TEXT.
wait_for() {
  local file=$1 text=$2 seconds=$3 i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no \"$text\" in $(basename "$file") within ${seconds} s"
}

# start_server NAME: a room server logging to NAME.log; sets address and server_pid.
start_server() {
  rm -f "$work/port"
  "$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --max-seconds 900 > "$work/$1.log" 2>&1 &
  server_pid=$!
  pids+=("$server_pid")
  for ((i = 0; i < 100; i++)); do [ -s "$work/port" ] && break; sleep 0.1; done
  [ -s "$work/port" ] || fail "the room server wrote no port"
  address="127.0.0.1:$(cat "$work/port")"
}

stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}

passed=0

# ---- 1. the network test ----
if [[ $parts == *1* ]]; then
  start_server server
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
  if grep -q "refused" "$work/server.log"; then fail "the server refused a client"; fi
  stop_server
  passed=$((passed + 1))
fi

# ---- 2. the free-flight room ----
if [[ $parts == *2* ]]; then
  start_server ffserver

  # A player who may go online (four stages cleared), has made an avatar and has seen the
  # private room's first-visit dialogs.
  prepare_save() {
    mkdir -p "$1"
    "$save_edit" new | python3 -c '
import json, sys
d = json.load(sys.stdin)
n = int(sys.argv[1])
d["isExistAvatarData"] = True
d["myRoomTutorialClear"] = [True] * len(d["myRoomTutorialClear"])
counts = d["stageRecord"]["stageClearCountArray"]
d["stageRecord"]["stageClearCountArray"] = [1] * 4 + counts[4:]
d["bodyID"] = n % 3
d["hairID"] = n % 4
print(json.dumps(d))' "$2" | "$save_edit" write "$1/data.bin" > /dev/null
  }

  ffpids=()
  for ((p = 1; p <= players; p++)); do
    prepare_save "$work/ff$p" "$p"
    # Each waits for everyone, greets, watches the others' emotes, shoots, stays, then leaves
    # once the players after it have gone (the last first), so it sees the later ones leave.
    cat > "$work/ff$p.plan" <<EOF
room open online
online name $(((p - 1) % 6 + 1)) $(((p * 2) % 6 + 1))
freeflight ok
freeflight players $players
emote $(((p - 1) % 4))
freeflight emotes $((players - 1))
shoot
wait $stay
freeflight players $p
freeflight leave
EOF
    "$game" --realtime --language en --online-server "$address" --master-scene MS_MyRoom_ja_JP \
      --child-scene SC_MyRoom_LIGHTING_02_Noon --data-dir "$work/ff$p" --plan "$work/ff$p.plan" > "$work/ff$p.log" 2>&1 &
    ffpids+=($!)
    pids+=($!)
  done
  for ((p = 1; p <= players; p++)); do wait_for "$work/ff$p.log" "driver: freeflight $players players" 180; done
  # A full room (ten) has no place for the hostile client.
  if ((players < 10)); then
    "$hostile" --server "$address" > "$work/hostile.log" 2>&1 || fail "a misdeed of the hostile client was not refused"
  fi
  for pid in "${ffpids[@]}"; do
    wait "$pid" || fail "a driven client failed its plan"
  done
  stop_server

  count() { grep -cF -- "$2" "$1" || true; }
  for ((p = 1; p <= players; p++)); do
    log="$work/ff$p.log"
    grep -qF "JoinedRoom" "$log" || fail "ff$p: no JoinedRoom"
    [ "$(count "$log" "listAdd:")" -eq $((players - 1)) ] || fail "ff$p: not $((players - 1)) listAdd: lines"
    [ "$(count "$log" "driver: saw emote")" -eq $((players - 1)) ] || fail "ff$p: not $((players - 1)) emotes seen"
    grep -qF "target down: " "$log" || fail "ff$p: no target down"
    grep -qF "driver: shot Target_" "$log" || fail "ff$p: the driver shot nothing down"
    [ "$(count "$log" "Return NamePlate")" -ge $((players - p)) ] || fail "ff$p: fewer than $((players - p)) plates returned"
    grep -qF "LeftRoom" "$log" || fail "ff$p: no LeftRoom"
    grep -qF "driver: freeflight left: back in the private room" "$log" || fail "ff$p: not back in the private room"
    # Errors other than the name list's own lines (which it writes at error level).
    if grep -F " error " "$log" | grep -vF -e "listAdd:" -e "ListNum: " > "$work/ff$p.errors"; then
      fail "ff$p logged errors: $(head -n 3 "$work/ff$p.errors")"
    fi
    saved=$("$save_edit" show "$work/ff$p/data.bin")
    grep -qF '"isMultiPlayTutorialClear": true' <<< "$saved" || fail "ff$p: the save lacks the online-play tutorial flag"
  done
  if ((players < 10)); then
    for misdeed in "malformed" "over 16 KiB" "forged" "stream of view" "destroy of view" "room object" "is not allowed" \
      "buffered flood" "flood:"; do
      grep -F "refused client" "$work/ffserver.log" | grep -qF -- "$misdeed" || fail "the server logged no refusal for \"$misdeed\""
    done
  fi
  stats=$(grep -F "stopped after" "$work/ffserver.log" || true)
  if [ -n "$stats" ]; then
    echo "online.sh: $players players: ${stats#\[room-server\] }"
    echo "$stats" | awk -v n="$players" '{
      for (i = 1; i <= NF; i++) {
        if ($i == "after") wall = $(i + 1)
        if ($i == "cpu") cpu = $(i + 1)
        if ($(i + 1) == "bytes" && $(i + 2) == "sent,") sent = $i
        if ($(i + 1) == "bytes" && $(i + 2) == "received") recv = $i
      }
      printf "online.sh: server cpu %.1f ms per second of play; per client %.0f B/s down, %.0f B/s up\n",
             cpu * 1000 / wall, sent / n / wall, recv / n / wall }'
  fi
  passed=$((passed + 1))
fi
echo "online.sh: $passed passed, 0 failed"

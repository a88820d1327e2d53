#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it headless, with the developer log on
# stdout. Without options it plays stage 1: start-up, the scene change into the race, the
# pre-race sequence and countdown, and the whole race flown by the driver (--autopilot) through
# the simulated controllers, to the rewards. Options given to play.sh replace these defaults and
# go to the game as they are (see --help).
#
# JOBS (default: the number of cores) sets the build's parallel jobs. The set-up's and the
# build's output go to build/play.log; only a progress line per step is shown, and on a failure
# the log's last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
mkdir -p build
log=build/play.log
: >"$log"

step() {
  local what=$1
  shift
  printf 'play.sh: %s ... ' "$what"
  local start=$SECONDS
  if "$@" >>"$log" 2>&1; then
    printf 'done (%ds)\n' $((SECONDS - start))
  else
    printf 'failed\nplay.sh: the last lines of %s:\n' "$log"
    tail -n 25 "$log"
    exit 1
  fi
}

step "checking the packages (scripts/setup.sh)" ./scripts/setup.sh
step "configuring build/release" cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "building the game with $JOBS jobs (log: $log)" cmake --build build/release -j "$JOBS" --target broom
if [ $# -eq 0 ]; then
  set -- --master-scene MS_SinglePlayer_Gameplay_en_US --child-scene SC_SinglePlayer_Map_01 --autopilot --seconds 200
fi
echo "play.sh: ./build/release/app/broom $*"
echo
exec ./build/release/app/broom "$@"

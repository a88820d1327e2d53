#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it headless, with the developer log on
# stdout. Without options it plays stage 1: start-up, the scene change into the race, the
# pre-race sequence and countdown, and the whole race flown by the driver (--autopilot) through
# the simulated controllers, to the rewards. Options are passed on to the game instead (see
# --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target broom
if [ $# -eq 0 ]; then
  set -- --master-scene MS_SinglePlayer_Gameplay_en_US --child-scene SC_SinglePlayer_Map_01 --autopilot --seconds 200
fi
exec ./build/release/app/broom "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it headless, with the developer log on
# stdout. Without options it plays the scripted demo: start-up, the scene change into the
# flight test scene, and a flight driven by an input timeline (speed rising, a turn each
# way, a brake and a stop). Options are passed on to the game instead (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target broom
if [ $# -eq 0 ]; then
  set -- --master-scene FlightTest --input assets/input/flight_demo.txt --seconds 26
fi
exec ./build/release/app/broom "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Without a display it runs the
# headless session: start-up, the first scene change, and a few seconds of play, with the
# developer log on stdout. Options are passed on to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target broom
exec ./build/release/app/broom "$@"

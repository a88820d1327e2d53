#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and benchmarks with.
# Safe to run again: packages already present are skipped.
set -euo pipefail
packages=(
  g++ cmake ninja-build git pkg-config
  libgtest-dev libgmock-dev googletest   # unit tests
  libbenchmark-dev                       # bench/
  nlohmann-json3-dev                     # scene documents and templates
  libcpp-httplib-dev                     # worksheet refresh over http
  libbullet-dev                          # physics broad phase (bounding-volume tree)
  libenet-dev                            # online play's transport (net/)
  clang libclang-rt-14-dev               # libFuzzer target and sanitizer runtime
  libsdl2-dev libepoxy-dev               # window and OpenGL 3.3 renderer (platform/)
  libfreetype-dev libharfbuzz-dev        # text glyphs and shaping
  fonts-ipafont-gothic                   # a face with Japanese glyphs for the texts
  fonts-dejavu-core                      # a Latin face with kerning for the texts' Latin runs
  libassimp-dev                          # glTF meshes
  libpng-dev                             # PNG pictures: render textures saved by the engine, screenshots
  libopenal-dev libsndfile1-dev          # sound output and clip files (platform/)
  libopenxr-dev                          # the headset through the OpenXR loader (platform/)
  xvfb xauth                             # a virtual X display for the headset's GLX test (xvfb-run)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

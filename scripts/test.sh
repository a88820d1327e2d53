#!/usr/bin/env bash
# Builds and runs every test: once in an optimised build (each test on its own in parallel,
# then each test program whole with its tests shuffled, then a short run of every fuzz
# target), once under the address and undefined-behaviour sanitizers. This is what CI runs.
#
#   JOBS=n          parallel jobs (default: the number of cores)
#   SHUFFLE_SEED=n  the order of the shuffled runs, 1 to 99999 (default: a new one, printed)
#
# The output of every step goes to build/test.log; the screen shows one line per step, the
# tests' summary, and on a failure the log's tail.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
seed=${SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
mkdir -p build
log=build/test.log
: > "$log"

fail() {
  echo "--- the last lines of $log ---"
  tail -n 80 "$log"
  echo "--- the whole output is in $log ---"
  exit 1
}

# step "what" command...: runs the command with its output in the log.
step() {
  local what=$1 start=$SECONDS
  shift
  printf '%s ... ' "$what"
  echo "=== $what" >> "$log"
  if "$@" >> "$log" 2>&1; then
    printf 'done (%ds)\n' $((SECONDS - start))
  else
    printf 'FAILED\n'
    fail
  fi
}

# tests "what" build-dir ctest-options...: runs tests with GoogleTest's brief output and shows
# CTest's summary; a failure shows the failed tests' own output again.
tests() {
  local what=$1 dir=$2 start=$SECONDS out
  shift 2
  printf '%s ... ' "$what"
  echo "=== $what" >> "$log"
  out=$(mktemp)
  if GTEST_BRIEF=1 ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" > "$out" 2>&1; then
    cat "$out" >> "$log"
    printf 'done (%ds): %s\n' $((SECONDS - start)) "$(grep -m1 'tests passed' "$out" || echo 'no tests')"
    rm -f "$out"
  else
    cat "$out" >> "$log"
    printf 'FAILED\n'
    sed -n '/tests passed/,$p' "$out"
    echo "--- the failed tests' output ---"
    GTEST_BRIEF=1 ctest --test-dir "$dir" --rerun-failed --output-on-failure "$@" 2>&1 | tail -n 150 || true
    rm -f "$out"
    echo "--- the whole output is in $log ---"
    exit 1
  fi
}

echo "jobs: $jobs, shuffle seed: $seed (SHUFFLE_SEED=$seed repeats the order), log: $log"
step "packages" ./scripts/setup.sh

step "configure (release)" cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "build (release)" cmake --build build/release -j "$jobs"
tests "tests (release)" build/release
export BROOM_CTEST_ALL=1 GTEST_RANDOM_SEED=$seed
tests "whole programs, shuffled (seed $seed)" build/release -L whole
tests "fuzz targets, short runs" build/release -L fuzz
unset BROOM_CTEST_ALL GTEST_RANDOM_SEED

step "configure (sanitizers)" cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBROOM_SANITIZE=ON \
  -DBROOM_BUILD_BENCH=OFF -DBROOM_BUILD_FUZZ=OFF
step "build (sanitizers)" cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tests "tests (sanitizers)" build/sanitize
echo "all tests passed"

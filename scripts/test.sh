#!/usr/bin/env bash
# Builds the game twice, normally and with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test of both builds, the end-to-end ones included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test

jobs=$(nproc)
for build in build build-asan; do
    sanitize=OFF
    [[ $build == build-asan ]] && sanitize=ON
    cmake -S . -B "$build" -DICERUNNER_SANITIZE=$sanitize >/dev/null
    cmake --build "$build" -j"$jobs"
done

status=0
for build in build build-asan; do
    echo "== tests of $build"
    ctest --test-dir "$build" --output-on-failure -j"$jobs" || status=1
done
exit $status

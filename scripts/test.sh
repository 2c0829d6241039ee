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

# The normal build's unit tests get a window too, so the tests that compare drawing on a real
# display run; under the sanitizers the GL driver's own leaks would drown them, so they skip there.
# The end-to-end tests start their own X server and sound server either way.
status=0
echo "== tests of build"
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
    ctest --test-dir build --output-on-failure -j"$jobs" || status=1
echo "== tests of build-asan"
env -u DISPLAY ctest --test-dir build-asan --output-on-failure -j"$jobs" || status=1
exit $status

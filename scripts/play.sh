#!/usr/bin/env bash
# Builds a release build and starts the game with the repository root as its working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release --target icerunner -j"$(nproc)" >/dev/null
exec build-release/icerunner

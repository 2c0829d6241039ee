#!/usr/bin/env bash
# Rebuilds every picture under img/, every sound under audio/ and the menu icons under
# packaging/icons/ with the project's own generator.
# The output is deterministic: running this twice gives the same files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-assets"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target assetgen -j2
mkdir -p "$root/img" "$root/audio"
"$build/tools/assetgen" "$root"
echo "Assets written to $root/img, $root/audio and $root/packaging/icons"

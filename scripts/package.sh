#!/usr/bin/env bash
# Builds a release of the game with Debian's hardening flags and packs it as a Debian package:
# BUILD_DIR/icerunner_<version>_<arch>.deb. Installs nothing: scripts/setup.sh --package does.
#   scripts/package.sh [BUILD_DIR]    (default: build-package)
set -euo pipefail
build=$(realpath -m "${1:-$(dirname "$0")/../build-package}")
cd "$(dirname "$0")/.."
scripts/setup.sh --package --check

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The package holds only the game, so only the game is built: installing must not build the
# tests and benchmarks first.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target icerunner packaging_files -j"$(nproc)"
rm -f "$build"/icerunner_*.deb
(cd "$build" && cpack >/dev/null)
echo "Package written:" "$build"/icerunner_*.deb

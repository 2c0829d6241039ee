#!/usr/bin/env bash
# Builds the game's Debian packages the way a distribution does, from a copy of this tree made as
# the source package holds it (without what debian/source/options leaves out), in
# BUILD_DIR/icerunner-<version>. Everything lands in BUILD_DIR, nothing in the tree or beside it:
# the source package (icerunner_<version>.dsc and .tar.xz), the game's package
# (icerunner_<version>_<arch>.deb), its debugging symbols (icerunner-dbgsym_...) and the build's
# .buildinfo and .changes. The build runs the tests unless DEB_BUILD_OPTIONS holds nocheck.
# Installs nothing: scripts/setup.sh --package does.
#   scripts/package.sh [BUILD_DIR]    (default: build-package)
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/../build-package}")
cd "$(dirname "$0")/.."
scripts/setup.sh --package --check

tree=$PWD
version=$(dpkg-parsechangelog -S Version)
mkdir -p "$out"
cd "$out"
rm -rf icerunner[-_]*
# dpkg-source writes a source package where it runs; this one only carries the tree to its copy.
copy=$(mktemp -d source-copy.XXXXXX)
trap 'rm -rf "$out/$copy"' EXIT
(cd "$copy" && dpkg-source -q -b "$tree" && dpkg-source -q -x ./*.dsc "$out/icerunner-$version")
cd "icerunner-$version"
dpkg-buildpackage -us -uc --jobs-try=auto
echo "Packages written:" "$out"/*.deb

#!/usr/bin/env bash
# Installs the Debian packages the game needs (with --package, also what building its Debian
# package needs, the tests it runs included; with --test, that and what checking the package
# needs) and puts the font in place. As root it installs what is missing; otherwise, or with
# --check after the first option, it only prints the apt-get line and fails, and leaves the font
# alone.
#   scripts/setup.sh [--package|--test] [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_PACKAGES=(
    g++ cmake pkg-config
    liballegro5-dev liballegro-image5-dev liballegro-ttf5-dev liballegro-audio5-dev liballegro-acodec5-dev
    libvorbis-dev libasound2-dev libgl-dev
    fonts-dotgothic16
)
# With BUILD_PACKAGES, what building the Debian package needs, the tests it runs while building
# included: the Build-Depends of debian/control, and build-essential, which every package may
# build-depend on without naming it.
PACKAGE_PACKAGES=(
    build-essential dpkg-dev debhelper
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri openbox wmctrl
    pulseaudio pulseaudio-utils
    python3 python3-pil python3-numpy vorbis-tools
)
# What checking the built package needs.
TEST_PACKAGES=(
    lintian desktop-file-utils appstream autopkgtest
)
FONT_SOURCE=/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf

check_only=false
[[ ${2:-} == --check ]] && check_only=true

packages=("${BUILD_PACKAGES[@]}")
case "${1:-}" in
    --package) packages+=("${PACKAGE_PACKAGES[@]}") ;;
    --test) packages+=("${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    if [[ $(id -u) -ne 0 ]] || $check_only; then
        echo "Missing packages; install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if ! $check_only && ! cmp -s "$FONT_SOURCE" fp_default.ttf; then
    cp "$FONT_SOURCE" fp_default.ttf
fi

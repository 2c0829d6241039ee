#!/usr/bin/env bash
# What a frame costs in instructions, which, unlike times, a busy machine does not change: the
# run scene of frame_budget.sh against one full-screen picture per frame, in a 1280 x 720 window
# and then fullscreen on larger screens (under openbox, as F11 makes it), each counted by
# Valgrind over FEW and MANY frames drawn back to back (the difference leaves out the first
# frames' compiling of the renderer's shaders), with the software renderer in one thread.
# Only the frames' own instructions are counted, those run inside drawFramesBackToBack: the
# mixer's, the timer's and the X connection's threads work by the clock, and a busy machine
# stretches the clock under Valgrind. Mesa's shader cache is off so that every run compiles the
# same shaders, instead of a later run finding those an earlier one left on disk.
#   bench/frame_instructions.sh [BUILD_DIR [OTHER_BUILD_DIR]]    (default: build)
# With OTHER_BUILD_DIR (the build folder of another checkout that has frame_loop) its scene is
# counted too, in the 1280 x 720 window. FRAME_SCREENS lists the larger screens (default
# "2560x1440 1600x900": a whole scale and one that is not). INSTRUCTIONS_DISPLAY sets the X
# display number (default 57). Takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${1:-build}
other=${2:+$(realpath "$2")}
display=:${INSTRUCTIONS_DISPLAY:-57}
few=10
many=30

cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target frame_loop -j2 >/dev/null
if [[ -n $other ]]; then
    cmake --build "$other" --target frame_loop -j2 >/dev/null
fi

source bench/xvfb.sh
start_private_xvfb "$display" /dev/null INSTRUCTIONS_DISPLAY
trap 'kill "$xvfb"' EXIT

# instructions PROGRAM ARGUMENTS... FRAMES
instructions()
{
    DISPLAY=$display LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
        valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --collect-atstart=no --toggle-collect='*drawFramesBackToBack*' \
        "$@" 2>&1 | awk '/Collected :/ { print $4 }'
}

# Millions of instructions per frame: per_frame PROGRAM ARGUMENTS...
per_frame()
{
    local from to
    from=$(instructions "$@" "$few")
    to=$(instructions "$@" "$many")
    awk -v from="$from" -v to="$to" -v frames=$((many - few)) 'BEGIN { printf "%.1f", (to - from) / frames / 1e6 }'
}

layer=$(per_frame "$build/bench/frame_loop" layer)
scene=$(per_frame "$build/bench/frame_loop" scene)
echo "layer   $layer million instructions per frame"
echo "scene   $scene million instructions per frame  (scene / layer $(awk -v s="$scene" -v l="$layer" 'BEGIN { printf "%.2f", s / l }'))"
if [[ -n $other ]]; then
    other_scene=$(cd "$root" && per_frame "$other/bench/frame_loop" scene)
    echo "other   $other_scene million instructions per frame  (other / layer $(awk -v s="$other_scene" -v l="$layer" 'BEGIN { printf "%.2f", s / l }'))"
fi

# Fullscreen on the larger screens: the same frames, scaled into the window. Per window pixel
# against 1280 x 720, 1 or less is no more per pixel than at the world's own size.
# per_pixel LARGE SMALL PIXELS, PIXELS the larger screen's in 1280 x 720 windows
per_pixel()
{
    awk -v large="$1" -v small="$2" -v pixels="$3" 'BEGIN { printf "%.2f", large / pixels / small }'
}

scratch_home=$(mktemp -d)
openbox=
trap 'kill $openbox "$xvfb"; rm -rf "$scratch_home"' EXIT
for size in ${FRAME_SCREENS:-2560x1440 1600x900}; do
    kill $openbox "$xvfb"
    wait $openbox "$xvfb" 2>/dev/null || true
    start_private_xvfb "$display" /dev/null INSTRUCTIONS_DISPLAY "$size"
    DISPLAY=$display HOME=$scratch_home openbox --sm-disable >/dev/null 2>&1 &
    openbox=$!
    pixels=$(awk -v size="$size" 'BEGIN { split(size, side, "x"); print side[1] * side[2] / (1280 * 720) }')
    large_layer=$(per_frame "$build/bench/frame_loop" --fullscreen layer)
    large_scene=$(per_frame "$build/bench/frame_loop" --fullscreen scene)
    echo "layer   $large_layer million instructions per frame at ${size/x/ x }  (per window pixel, against 1280 x 720: $(per_pixel "$large_layer" "$layer" "$pixels"))"
    echo "scene   $large_scene million instructions per frame at ${size/x/ x }  (per window pixel, against 1280 x 720: $(per_pixel "$large_scene" "$scene" "$pixels"))"
done

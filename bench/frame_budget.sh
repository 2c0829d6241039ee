#!/usr/bin/env bash
# The frame budget: the run screen in a full scene (snow, the snowball, the ice spike, platforms
# and obstacles; bench/frame_loop.cpp) against the floor of a frame made of picture art, a loop
# drawing one full-screen layer picture with the default blending. Both use the game's window,
# 60 Hz timer, event loop and music, each under its own Xvfb with a private PulseAudio null sink,
# in the order scene, layer, scene, layer. For each run it prints the CPU milliseconds per drawn
# frame of the program (all its threads, from /proc) and of its X server, and the share of ticks
# drawn; then, for each round, the scene's CPU per drawn frame over the layer loop's.
#   bench/frame_budget.sh [BUILD_DIR [OTHER_BUILD_DIR]]    (default: build; brought up to date first)
# With OTHER_BUILD_DIR (the build folder of another checkout, say of main, that has frame_loop) its
# scene is measured too, in each round right after this build's, and compared with the same layer loop.
# BUDGET_LEGS adds legs to each round: "game" (the real game, played with key presses: runs,
# jumps and deaths, snowing only by chance) and "empty" (clear and flip only). BUDGET_SECONDS sets
# the measured time of each run (default 20), BUDGET_DISPLAY the X display number (default 59),
# BUDGET_DATA_DIR the folder holding img/, audio/ and fp_default.ttf (default: the repository root).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/xvfb.sh
root=$PWD
build=$root/${1:-build}
other=${2:+$(realpath "$2")}
seconds=${BUDGET_SECONDS:-20}
extra_legs=${BUDGET_LEGS:-}
display=:${BUDGET_DISPLAY:-59}
# The start of each program (and the game's start screen and first run) is left out of the measurement.
warmup=5
data=${BUDGET_DATA_DIR:-$root}

scripts/setup.sh --test >/dev/null
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target icerunner frame_loop frame_counter -j2 >/dev/null
if [[ -n $other ]]; then
    cmake --build "$other" --target frame_loop -j2 >/dev/null
fi

scratch=$(mktemp -d)
started=()
cleanup()
{
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The game and the empty loop read their pictures, sounds and font from the working folder; a
# scratch one keeps the game's score file out of the repository.
mkdir "$scratch/work"
ln -s "$data/img" "$data/audio" "$data/fp_default.ttf" "$scratch/work/"

export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
pulseaudio --system=false -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=budget" \
    >"$scratch/pulseaudio.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl set-default-sink budget

cpu_ticks()
{
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

start_xvfb()
{
    start_private_xvfb "$display" "$scratch/xvfb.log" BUDGET_DISPLAY
    started+=("$xvfb")
}

focus_window()
{
    local window
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    DISPLAY=$display xdotool windowfocus --sync "$window"
}

# Space and enter lead from the start screen into a run; then the runner jumps twice a second
# (held for 0.35 s) and space starts a new run whenever the last one has ended.
play()
{
    local presses=(key space sleep 0.3 key Return sleep 0.3)
    local i
    for ((i = 0; i < 2 * (warmup + seconds + 5); ++i)); do
        presses+=(keydown x sleep 0.35 keyup x sleep 0.15 key space)
    done
    DISPLAY=$display xdotool "${presses[@]}" 2>/dev/null &
    started+=($!)
}

measure()
{
    local label=$1 window=$2
    shift 2
    start_xvfb
    (cd "$scratch/work" && FRAME_COUNT_FILE=$scratch/counts LD_PRELOAD=$build/bench/libframe_counter.so \
        DISPLAY=$display exec "$@" >"$scratch/$label.log" 2>&1) &
    local pid=$!
    started+=("$pid")
    focus_window "$window"
    if [[ $label == game* ]]; then
        play
    fi
    sleep "$warmup"
    local cpu_before xvfb_before counts_before cpu_after xvfb_after counts_after
    cpu_before=$(cpu_ticks "$pid")
    xvfb_before=$(cpu_ticks "$xvfb")
    read -r -a counts_before <"$scratch/counts"
    sleep "$seconds"
    cpu_after=$(cpu_ticks "$pid")
    xvfb_after=$(cpu_ticks "$xvfb")
    read -r -a counts_after <"$scratch/counts"
    kill "$pid" "$xvfb"
    wait "$pid" "$xvfb" 2>/dev/null || true
    local ticks=$((counts_after[0] - counts_before[0]))
    local frames=$((counts_after[1] - counts_before[1]))
    echo "$label $((cpu_after - cpu_before)) $((xvfb_after - xvfb_before)) $ticks $frames" >>"$scratch/results"
}

# The game and the loops all open their window under the game's title.
title="Ice Runner"
hertz=$(getconf CLK_TCK)
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
for round in A B; do
    measure "scene-$round" "$title" "$build/bench/frame_loop" scene
    if [[ -n $other ]]; then
        measure "other-$round" "$title" "$other/bench/frame_loop" scene
    fi
    measure "layer-$round" "$title" "$build/bench/frame_loop" layer
    for leg in $extra_legs; do
        case $leg in
        game) measure "game-$round" "$title" "$build/icerunner" ;;
        empty) measure "empty-$round" "$title" "$build/bench/frame_loop" empty ;;
        *) echo "unknown leg $leg (game or empty)" >&2 && exit 2 ;;
        esac
    done
done

echo "load average (1, 5, 15 min) $load_before before, $(cut -d ' ' -f 1-3 /proc/loadavg) after; ${seconds} s per run"
awk -v hertz="$hertz" '
    {
        split($1, name, "-"); round = name[2]
        ms[$1] = 1000 * $2 / hertz / $5; xms[$1] = 1000 * $3 / hertz / $5
        printf "%-8s  CPU %6.2f ms per drawn frame  Xvfb %5.2f ms  ticks %5d  frames %5d  %6.2f %% of ticks drawn\n",
            $1, ms[$1], xms[$1], $4, $5, 100 * $5 / $4
        if (name[1] != "layer") legs[round] = legs[round] " " name[1]
    }
    END {
        for (r = 1; r <= 2; ++r) {
            round = r == 1 ? "A" : "B"
            n = split(legs[round], names, " ")
            for (i = 1; i <= n; ++i) {
                leg = names[i] "-" round; layer = "layer-" round
                printf "round %s: %-5s / layer CPU per drawn frame %.2f  (with each X server %.2f)\n", round, names[i],
                    ms[leg] / ms[layer], (ms[leg] + xms[leg]) / (ms[layer] + xms[layer])
            }
        }
    }' "$scratch/results"

#!/usr/bin/env bash
# The frame budget: the game, played with key presses, against the empty loop (the same window,
# 60 Hz timer, clear and flip, sound on), each under its own Xvfb and both with a private
# PulseAudio null sink, in the order game, empty, game, empty. For each run it prints the CPU
# time of the program (all its threads, from /proc) and of its X server over the measured
# seconds, the ticks it took and the frames it drew; then the ratios of game to empty loop.
#   bench/frame_budget.sh [BUILD_DIR]     (default: build; the build is brought up to date first)
# BUDGET_SECONDS sets the measured time of each run (default 30), BUDGET_DISPLAY the X display
# number (default 59), BUDGET_DATA_DIR the folder holding img/, audio/ and fp_default.ttf
# (default: the repository root).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${1:-build}
seconds=${BUDGET_SECONDS:-30}
display=:${BUDGET_DISPLAY:-59}
# The game's start screen and the first run are left out of the measurement.
warmup=5
data=${BUDGET_DATA_DIR:-$root}

scripts/setup.sh --test >/dev/null
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target icerunner empty_loop frame_counter -j2 >/dev/null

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
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    started+=("$xvfb")
    for _ in $(seq 100); do
        [[ -S /tmp/.X11-unix/X${display#:} ]] && return
        sleep 0.1
    done
    echo "Xvfb $display did not start" >&2
    exit 1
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
    local label=$1 program=$2 window=$3
    start_xvfb
    (cd "$scratch/work" && FRAME_COUNT_FILE=$scratch/counts LD_PRELOAD=$build/bench/libframe_counter.so \
        DISPLAY=$display exec "$program" >"$scratch/$label.log" 2>&1) &
    local pid=$!
    started+=("$pid")
    focus_window "$window"
    [[ $label == game* ]] && play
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

hertz=$(getconf CLK_TCK)
for round in A B; do
    measure "game-$round" "$build/icerunner" icerunner
    measure "empty-$round" "$build/bench/empty_loop" empty_loop
done

awk -v hertz="$hertz" -v seconds="$seconds" '
    {
        cpu[$1] = $2 / hertz; xcpu[$1] = $3 / hertz
        printf "%-8s  CPU %6.2f s (%5.1f %% of a core)  Xvfb %6.2f s  ticks %5d  frames %5d  (%.2f %% of ticks drawn)\n",
            $1, cpu[$1], 100 * cpu[$1] / seconds, xcpu[$1], $4, $5, 100 * $5 / $4
    }
    END {
        for (round = 1; round <= 2; ++round) {
            r = round == 1 ? "A" : "B"
            printf "round %s: game / empty loop CPU %.2f  (with each X server %.2f)\n", r,
                cpu["game-" r] / cpu["empty-" r],
                (cpu["game-" r] + xcpu["game-" r]) / (cpu["empty-" r] + xcpu["empty-" r])
        }
    }' "$scratch/results"

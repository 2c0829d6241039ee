#!/usr/bin/env bash
# Runs the run screen's benchmarks in a 1280 x 720 window under a private Xvfb and prints the
# median tick and frame times, the frame's cost against an empty frame and against a frame of one
# full-screen picture (the floor of a frame of picture art) of the same run, and what
# the background and each piece of the scene add to a frame.
#   bench/run.sh [BUILD_DIR]      (default: build; the build is brought up to date first)
# BENCH_DISPLAY picks the X display number (default 58); BENCH_REPETITIONS the repetitions (10).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
display=:${BENCH_DISPLAY:-58}
repetitions=${BENCH_REPETITIONS:-10}

scripts/setup.sh --test
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target scene_bench -j2 >/dev/null

source bench/xvfb.sh
start_private_xvfb "$display" /dev/null BENCH_DISPLAY
trap 'kill "$xvfb"' EXIT

results=$(mktemp)
DISPLAY=$display "$build/bench/scene_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$results" --benchmark_out_format=json

python3 - "$results" <<'PYTHON'
import json
import sys

with open(sys.argv[1]) as results:
    runs = json.load(results)["benchmarks"]
median = {run["run_name"].split("/")[0]: run for run in runs if run.get("aggregate_name") == "median"}
empty, layer, tick, frame, alone = (median[name] for name in ("BM_EmptyFrame", "BM_LayerFrame", "BM_SceneTick",
                                                               "BM_SceneFrame", "BM_BackgroundOnly"))
print(f"median tick             {tick['real_time']:9.1f} us")
print(f"median frame            {frame['real_time']:9.1f} us  ({frame['process_cpu_us']:.1f} us CPU, all threads)")
print(f"median empty frame      {empty['real_time']:9.1f} us  ({empty['process_cpu_us']:.1f} us CPU, all threads)")
print(f"median layer frame      {layer['real_time']:9.1f} us  ({layer['process_cpu_us']:.1f} us CPU, all threads)")
print(f"frame / layer frame     {frame['real_time'] / layer['real_time']:9.2f}  "
      f"(CPU {frame['process_cpu_us'] / layer['process_cpu_us']:.2f})")
print(f"frame / empty frame     {frame['real_time'] / empty['real_time']:9.2f}  "
      f"(CPU {frame['process_cpu_us'] / empty['process_cpu_us']:.2f})")
print(f"background alone        {alone['real_time'] - empty['real_time']:9.1f} us  "
      f"({alone['process_cpu_us'] - empty['process_cpu_us']:.1f} us CPU) more than an empty frame")
for piece in ("Platforms", "Obstacles", "Runner", "Snow", "Hazards", "Distance"):
    run = median["BM_With" + piece]
    print(f"{piece.lower():<12}            {run['real_time'] - alone['real_time']:9.1f} us  "
          f"({run['process_cpu_us'] - alone['process_cpu_us']:.1f} us CPU) more than the background alone")
PYTHON
rm -f "$results"

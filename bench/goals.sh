#!/usr/bin/env bash
# Every figure of the game's performance goals in one command, each beside its goal:
#   menu screens    idle CPU of each still screen, at most 2 % of a core (menu_idle.py)
#   start           first frame at most 0.1 s after the floor's, peak memory at most the floor's
#                   + 30 MB (startup.py, game and floor in turn)
#   run frame       CPU and instructions per frame at most 0.5 x the floor's (frame_budget.sh,
#                   frame_instructions.sh)
#   decisions       the slowest in-tick decision over the benchmarked situations and the slowest
#                   tick of seeded runs, at most 1 ms of CPU (jump_reach_bench, hazard_escape_bench)
#   bench/goals.sh [BUILD_DIR]    (default: build; brought up to date first). Takes about 15 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
python=/usr/bin/python3

scripts/setup.sh --test >/dev/null
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j2 >/dev/null

echo "== menu screens"
"$python" bench/menu_idle.py --game "$build/icerunner" --root .
echo "== start"
"$python" bench/startup.py --game "$build/icerunner" --floor "$build/bench/start_floor" --root .
echo "== run frame (goal: at most 0.50 x the layer loop, by CPU and by instructions)"
bench/frame_budget.sh "$build" | tail -n 7
bench/frame_instructions.sh "$build"
echo "== decisions"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for decision in jump_reach_bench hazard_escape_bench; do
    "$build/bench/$decision" . --benchmark_format=json >"$results.$decision" 2>/dev/null
done
"$python" - "$results".* <<'PYTHON'
import json
import sys

runs = [run for path in sys.argv[1:] for run in json.load(open(path))["benchmarks"]]


# A run of whole seeded runs counts with its slowest tick, every other benchmark with one decision.
def milliseconds(run):
    if "slowest_tick_ms" in run:
        return run["slowest_tick_ms"]
    return run["cpu_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[run["time_unit"]]


worst = max(runs, key=milliseconds)
print("slowest decision %s: %.2f ms CPU  (goal at most 1 ms)" % (worst["name"], milliseconds(worst)))
PYTHON
rm -f "$results".*

"""The game's start against its floor (bench/start_floor: the same library, window, font, timer
and sound set-up, then the start picture alone), started alternately, game then floor, in each
round: the time from starting the process to its first frame with a picture in it, and the peak
resident memory (VmHWM) on the start screen and, for the game, after some seconds of a run.
Prints the medians beside the goals: the first frame at most 0.1 s after the floor's, the peak at
most the floor's + 30 MB.

    /usr/bin/python3 bench/startup.py --game build/icerunner --floor build/bench/start_floor --root . [--rounds 5]

The first frame's time is the moment the program's flip of it returned, noted by the frame
counter preloaded into it (bench/frame_counter.cpp, beside the floor in the build), once a
screenshot has shown the start picture. A screenshot takes about a tenth of a second, so timing
by screenshots alone would blur the figure by as much; the screenshot time is printed beside it
for each round."""

import copy
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import harness  # noqa: E402
import screens  # noqa: E402
from harness import Sandbox  # noqa: E402

FIRST_FRAME_GOAL = 0.1
MEMORY_GOAL_MB = 30
# Time for the start screen's music and the rest of the start to settle before the peak is read.
SETTLE = 2.0
RUN_SECONDS = 5.0


def arguments(parser):
    parser.add_argument("--floor", required=True, help="the start_floor binary")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frame-counter", help="the preloaded frame counter (default: beside the floor)")


def peak_mb(process):
    with open("/proc/%d/status" % process.pid) as status:
        fields = dict(line.split(":", 1) for line in status)
    return int(fields["VmHWM"].split()[0]) / 1024


def screenshot_time(sandbox, start_picture):
    """The middle of the interval between the last screenshot begun before the start picture
    showed and the first one that showed it."""
    begun_before = sandbox.started_at
    while True:
        begun = time.monotonic()
        if start_picture(sandbox.screenshot()):
            return (begun_before + begun) / 2 - sandbox.started_at
        begun_before = begun
        sandbox.require_running()


def flip_time(sandbox, noted_in):
    with open(noted_in) as noted:
        return float(noted.read()) - sandbox.started_at


def measure(args, program, start_picture, play):
    """First frame time by its flip and by screenshots, peak on the start screen and, when play,
    peak after a run."""
    args = copy.copy(args)
    args.game = os.path.abspath(program)
    with tempfile.TemporaryDirectory(prefix="icerunner-startup-") as scratch:
        noted_in = os.path.join(scratch, "first-picture")
        with Sandbox(args, name="startup", preload=(args.frame_counter,), env={"FIRST_PICTURE_FILE": noted_in}) \
                as sandbox:
            return measure_in(sandbox, noted_in, start_picture, play)


def measure_in(sandbox, noted_in, start_picture, play):
    process = sandbox.start_game()
    sandbox.find_window()
    shot = screenshot_time(sandbox, start_picture)
    flipped = flip_time(sandbox, noted_in)
    time.sleep(SETTLE)
    on_start_screen = peak_mb(process)
    in_run = None
    if play:
        sandbox.press("space")
        sandbox.press("Return")
        time.sleep(RUN_SECONDS)
        in_run = peak_mb(process)
        sandbox.press("comma")
    sandbox.press("Escape")
    sandbox.wait_exit()
    return flipped, on_start_screen, in_run, shot


def main():
    args = harness.parse_arguments(arguments)
    args.frame_counter = os.path.abspath(args.frame_counter or os.path.join(os.path.dirname(args.floor),
                                                                             "libframe_counter.so"))
    start_picture = screens.is_showing(screens.load_picture(args.root, "startscreen.bmp"))
    game, floor = [], []
    for round_number in range(args.rounds):
        game.append(measure(args, args.game, start_picture, play=True))
        floor.append(measure(args, args.floor, start_picture, play=False))
        print("round %d: first frame game %.3f s, floor %.3f s (by screenshots %.2f s, %.2f s); peak game %.0f MB "
              "on the start screen, %.0f MB in a run, floor %.0f MB"
              % (round_number + 1, game[-1][0], floor[-1][0], game[-1][3], floor[-1][3], game[-1][1], game[-1][2],
                 floor[-1][1]), flush=True)
    median = lambda rows, column: statistics.median(row[column] for row in rows)  # noqa: E731
    shown_gap = median(game, 0) - median(floor, 0)
    peak_gap = max(median(game, 1), median(game, 2)) - median(floor, 1)
    print("first frame    game %.3f s, floor %.3f s: %+.3f s  (goal at most %+.2f s)"
          % (median(game, 0), median(floor, 0), shown_gap, FIRST_FRAME_GOAL))
    print("peak memory    game %.0f MB on the start screen, %.0f MB in a run, floor %.0f MB: %+.0f MB  "
          "(goal at most %+d MB)" % (median(game, 1), median(game, 2), median(floor, 1), peak_gap, MEMORY_GOAL_MB))


if __name__ == "__main__":
    main()

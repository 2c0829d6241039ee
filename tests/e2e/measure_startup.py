"""Measures the game's start-up, for the record (nothing is asserted): the time from starting the
process to its window (opened before the assets are loaded) and to the first screenshot that
shows the drawn start screen, and the peak resident memory (VmHWM) of the game while it shows
the start screen.

    /usr/bin/python3 tests/e2e/measure_startup.py --game build/icerunner --root . [--runs 5]

A screenshot takes about a tenth of a second, so each time is given as the interval between the
last screenshot begun before the start screen showed and the first one that showed it."""

import statistics
import time

import harness
import screens
from harness import Sandbox

SETTLE = 2.0


def arguments(parser):
    parser.add_argument("--runs", type=int, default=5)


def measure(args, start_picture):
    with Sandbox(args, name="measure") as sandbox:
        process = sandbox.start_game()
        sandbox.find_window()
        window = time.monotonic() - sandbox.started_at
        begun_before = sandbox.started_at
        while True:
            begun = time.monotonic()
            shot = sandbox.screenshot()
            if start_picture(shot):
                shown = (begun_before - sandbox.started_at, begun - sandbox.started_at)
                break
            begun_before = begun
            sandbox.require_running()
        time.sleep(SETTLE)
        with open("/proc/%d/status" % process.pid) as status:
            fields = dict(line.split(":", 1) for line in status)
        peak = int(fields["VmHWM"].split()[0])
        sandbox.press("Escape")
        sandbox.wait_exit()
    return window, shown, peak


def main():
    args = harness.parse_arguments(arguments)
    start_picture = screens.is_showing(screens.load_picture(args.root, "startscreen.bmp"))
    windows, times, peaks = [], [], []
    for run in range(args.runs):
        window, (earliest, latest), peak = measure(args, start_picture)
        windows.append(window)
        times.append((earliest + latest) / 2)
        peaks.append(peak)
        print("run %d: window after %.2f s, start screen drawn %.2f .. %.2f s after start; VmHWM %d kB"
              % (run + 1, window, earliest, latest, peak))
    print("median: window after %.2f s, start screen after %.2f s; VmHWM %d kB"
          % (statistics.median(windows), statistics.median(times), statistics.median(peaks)))


if __name__ == "__main__":
    main()

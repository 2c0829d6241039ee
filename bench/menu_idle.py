"""The CPU the game spends while a menu screen stands still, against the goal of at most 2 % of a
core: for the start, high-score, instructions and game-over screens in turn, the game's own CPU
time (all its threads, utime + stime from /proc) over a quiet spell, which a busy machine
inflates little. The game runs under the end-to-end tests' sandbox: its own Xvfb and PulseAudio
with a null sink, so the menu music plays as it does for a player.

    /usr/bin/python3 bench/menu_idle.py --game build/icerunner --root . [--seconds 10]"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import harness  # noqa: E402
import screens  # noqa: E402
from harness import Sandbox  # noqa: E402

GOAL_PERCENT = 2.0
# Time for a new screen's first frame and the music to settle before the measurement.
SETTLE = 1.0
HERTZ = os.sysconf("SC_CLK_TCK")


def arguments(parser):
    parser.add_argument("--seconds", type=float, default=10.0)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HERTZ


def percent_of_a_core(sandbox, seconds):
    time.sleep(SETTLE)
    pid = sandbox.game.pid
    cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - cpu_before) / (time.monotonic() - wall_before)


def main():
    args = harness.parse_arguments(arguments)
    picture = lambda name: screens.is_showing(screens.load_picture(args.root, name))  # noqa: E731
    # Each step: the key that leads there (none for the first), what shows it and its name.
    steps = [(None, picture("startscreen.bmp"), "start"),
             ("Tab", picture("highscoresscreen.bmp"), "high scores"),
             ("BackSpace", picture("startscreen.bmp"), None),
             ("space", picture("instructionsscreen.bmp"), "instructions"),
             ("Return", lambda shot: not picture("instructionsscreen.bmp")(shot), None),
             ("comma", screens.is_game_over_screen, "game over")]
    worst = 0.0
    with Sandbox(args, name="menu-idle") as sandbox:
        sandbox.start_game()
        sandbox.find_window()
        for key, is_shown, name in steps:
            if key:
                sandbox.press(key)
            sandbox.wait_for_screen(is_shown, name or "next screen")
            if name:
                share = percent_of_a_core(sandbox, args.seconds)
                worst = max(worst, share)
                print("%-13s idle %5.2f %% of a core over %.0f s  (goal at most %.0f %%)"
                      % (name, share, args.seconds, GOAL_PERCENT))
        sandbox.press("Escape")
        sandbox.wait_exit()
    print("worst menu screen idle %.2f %% of a core: goal %s" % (worst, "met" if worst <= GOAL_PERCENT else "missed"))


if __name__ == "__main__":
    main()

"""The game under a desktop's window manager (openbox): the title and icon the desktop reads, a
close request as the close button and a logout send it on every screen, and SIGTERM during a run.
Every way out saves the table, with a run in progress given up first so that its distance is in
it, prints nothing and exits with status 0; a table that cannot be written at quit is said in one
line on standard error and the status is 1."""

import os
import signal
import subprocess
import time

import numpy as np
from PIL import Image

import harness
import screens
from harness import Sandbox

FAILURE = "icerunner: could not save high scores to highscores.txt: Is a directory"
# Long enough to run some metres, too short for a hazard to reach the runner.
RUN_SECONDS = 1.0
TABLE_SIZE = 10
# Where the window is pushed to leave only its corner on the desktop, and the time a move takes.
DESKTOP_CORNER = (harness.DESKTOP_SIZE[0] - 100, harness.DESKTOP_SIZE[1] - 100)
MOVE_SETTLE = 0.5


class Quit:
    """How one start of the game ended and what it left."""

    def __init__(self, how, status, output, table):
        self.how, self.status, self.output, self.table = how, status, output, table


def table_path(sandbox):
    return os.path.join(sandbox.workdir, "highscores.txt")


def remove_table(sandbox):
    if os.path.isfile(table_path(sandbox)):
        os.remove(table_path(sandbox))


def start(sandbox, root):
    """Starts the game on an empty table and waits for the start screen."""
    remove_table(sandbox)
    sandbox.start_game()
    sandbox.find_window()
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "startscreen.bmp")), "start screen")


def to_instructions(sandbox, root):
    sandbox.press("space")
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "instructionsscreen.bmp")),
                            "instructions screen")


def to_run(sandbox, root):
    to_instructions(sandbox, root)
    sandbox.press("Return")
    instructions = screens.is_showing(screens.load_picture(root, "instructionsscreen.bmp"))
    sandbox.wait_for_screen(lambda shot: not instructions(shot), "run screen")
    time.sleep(RUN_SECONDS)


def to_game_over(sandbox, root):
    to_run(sandbox, root)
    sandbox.press("comma")
    sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen")


def shows_start_screen_again(sandbox, root, what):
    return sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "startscreen.bmp")), what)


def minimise_and_restore(sandbox, root):
    """Takes the window off the screen, which loses what it showed, brings it back in front and
    waits for the start screen to show again."""
    sandbox.minimise()
    sandbox.wmctrl("-i", "-a", sandbox.window)
    return shows_start_screen_again(sandbox, root, "restored start screen")


def push_off_and_back(sandbox, root):
    """Moves the window nearly off the desktop and back without changing the focus: only the
    window system's word that the window is uncovered tells the game to draw it again."""
    for corner in (DESKTOP_CORNER, (0, 0)):
        sandbox.wmctrl("-i", "-r", sandbox.window, "-e", "0,%d,%d,-1,-1" % corner)
        time.sleep(MOVE_SETTLE)
    return shows_start_screen_again(sandbox, root, "uncovered start screen")


def close_window(sandbox):
    sandbox.wmctrl("-i", "-c", sandbox.window)


def send_sigterm(sandbox):
    sandbox.game.send_signal(signal.SIGTERM)


def ended(sandbox, how):
    status = sandbox.wait_exit()
    table = sandbox.highscores() if os.path.isfile(table_path(sandbox)) else None
    return Quit(how, status, sandbox.output(), table)


def window_properties(sandbox):
    """WM_NAME and _NET_WM_ICON as numbers: width, height, then one ARGB word per pixel."""
    env = dict(os.environ, DISPLAY=sandbox.display)
    result = subprocess.run(["xprop", "-id", sandbox.window, "-notype", "-f", "_NET_WM_ICON", "32c",
                             "WM_NAME", "_NET_WM_ICON"], env=env, stdout=subprocess.PIPE, text=True, check=True)
    properties = {}
    for line in result.stdout.splitlines():
        name, _, value = line.partition(" = ")
        properties[name.strip()] = value.strip()
    return properties


def icon_words(root):
    """The game's icon picture as _NET_WM_ICON holds it."""
    with Image.open(os.path.join(root, "img", "icon.png")) as picture:
        rgba = np.asarray(picture.convert("RGBA")).astype(np.uint32)
    height, width = rgba.shape[:2]
    argb = (rgba[..., 3] << 24) | (rgba[..., 0] << 16) | (rgba[..., 1] << 8) | rgba[..., 2]
    return [width, height] + [int(word) for word in argb.ravel()]


def main():
    args = harness.parse_arguments()
    quits = []
    with Sandbox(args, sound=False, window_manager=True, name="desktop") as sandbox:
        start(sandbox, args.root)
        properties = window_properties(sandbox)
        restored = [minimise_and_restore(sandbox, args.root), push_off_and_back(sandbox, args.root)]
        close_window(sandbox)
        quits.append(ended(sandbox, "close on the start screen"))
        for how, reach, stop, runs in (("close on the instructions screen", to_instructions, close_window, 0),
                                       ("close during a run", to_run, close_window, 1),
                                       ("close on the game-over screen", to_game_over, close_window, 1),
                                       ("SIGTERM during a run", to_run, send_sigterm, 1)):
            start(sandbox, args.root)
            reach(sandbox, args.root)
            stop(sandbox)
            quit = ended(sandbox, how)
            quit.runs = runs
            quits.append(quit)
        quits[0].runs = 0

        remove_table(sandbox)
        os.mkdir(table_path(sandbox))
        start(sandbox, args.root)
        close_window(sandbox)
        unsaved = ended(sandbox, "close with a table that cannot be written")
        os.rmdir(table_path(sandbox))

        def title_and_icon_are_the_games():
            name = properties.get("WM_NAME")
            screens.require(name == '"Ice Runner"', "WM_NAME is %r" % name)
            icon = properties.get("_NET_WM_ICON")
            screens.require(icon is not None, "no _NET_WM_ICON: %r" % properties)
            words = [int(word) for word in icon.split(",")]
            expected = icon_words(args.root)
            screens.require(words[:2] == expected[:2],
                            "the icon is %d x %d, not %d x %d" % tuple(words[:2] + expected[:2]))
            differing = sum(1 for seen, drawn in zip(words[2:], expected[2:]) if seen != drawn)
            screens.require(len(words) == len(expected) and differing == 0,
                            "the icon is not img/icon.png: %d of %d pixels differ" % (differing, len(expected) - 2))

        def every_way_out_saves_the_table_and_exits_cleanly():
            for quit in quits:
                screens.require(quit.status == 0, "%s: exit status %d" % (quit.how, quit.status))
                screens.require(quit.output == "", "%s: printed %r" % (quit.how, quit.output))
                screens.require(quit.table is not None and len(quit.table) == TABLE_SIZE,
                                "%s: highscores.txt holds %r" % (quit.how, quit.table))
                scores = [int(line) for line in quit.table]
                recorded = [score for score in scores if score > 0]
                screens.require(len(recorded) == quit.runs and scores.count(0) == TABLE_SIZE - quit.runs,
                                "%s: highscores.txt holds %r, not %d run(s) and zeros"
                                % (quit.how, scores, quit.runs))
                print("   %s: %r" % (quit.how, recorded))

        def a_table_that_cannot_be_written_is_reported_at_close():
            screens.require(unsaved.status == 1, "exit status %d" % unsaved.status)
            screens.require(unsaved.output.splitlines() == [FAILURE], "printed %r" % unsaved.output)

        def a_restored_or_uncovered_window_shows_its_still_screen_again():
            for shot in restored:
                screens.check_start_screen(shot, args.root)

        harness.run_checks([title_and_icon_are_the_games, a_restored_or_uncovered_window_shows_its_still_screen_again, every_way_out_saves_the_table_and_exits_cleanly,
                            a_table_that_cannot_be_written_is_reported_at_close])


if __name__ == "__main__":
    main()

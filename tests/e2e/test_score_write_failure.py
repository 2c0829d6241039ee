"""A score file that cannot be written: the game says so in one line on standard error and plays
on with the table in memory, so the next run's end saves both scores once the folder is mended.
A table that cannot be written at quit is reported too, and the game exits with status 1."""

import os
import shutil
import time

import harness
import screens
from harness import Sandbox

FAILURE = "icerunner: could not save high scores to highscores.txt: Is a directory"
# Long enough to run some metres, too short for a hazard to reach the runner.
RUN_SECONDS = 1.5


class Observations:
    """What the game showed, gathered quickly and judged afterwards."""

    error_after_failed_run = running_after_failed_run = None
    table_after_mended_run = None
    status = error_at_exit = None


def play_run(sandbox, key, leaving):
    """Starts a run with `key`, waits until the screen `leaving` tells is gone, lets the run go
    on a moment and ends it with the comma key."""
    sandbox.press(key)
    sandbox.wait_for_screen(lambda shot: not leaving(shot), "run screen")
    time.sleep(RUN_SECONDS)
    sandbox.press("comma")
    sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen")


def main():
    args = harness.parse_arguments()
    seen = Observations()
    with Sandbox(args, name="score-write-failure") as sandbox:
        table = os.path.join(sandbox.workdir, "highscores.txt")
        os.mkdir(table)
        sandbox.start_game()
        sandbox.find_window()
        picture = lambda name: screens.is_showing(screens.load_picture(args.root, name))
        sandbox.wait_for_screen(picture("startscreen.bmp"), "start screen")
        sandbox.press("space")
        instructions = picture("instructionsscreen.bmp")
        sandbox.wait_for_screen(instructions, "instructions screen")
        play_run(sandbox, "Return", instructions)
        seen.error_after_failed_run = sandbox.stderr()
        seen.running_after_failed_run = sandbox.game.poll() is None

        os.rmdir(table)
        play_run(sandbox, "space", screens.is_game_over_screen)
        seen.table_after_mended_run = sandbox.highscores()

        os.remove(table)
        os.mkdir(table)
        sandbox.press("Escape")
        seen.status = sandbox.wait_exit()
        seen.error_at_exit = harness.without_unloaded_module_leaks(sandbox.stderr())
        shutil.rmtree(table)

        def failed_write_is_reported_and_the_game_goes_on():
            screens.require(seen.error_after_failed_run.splitlines() == [FAILURE],
                            "after the first run standard error holds %r" % seen.error_after_failed_run)
            screens.require(seen.running_after_failed_run, "the game ended after the failed write")

        def next_write_saves_both_runs():
            table = seen.table_after_mended_run
            screens.require(table is not None and len(table) == 10,
                            "highscores.txt after the second run: %r" % table)
            scores = [int(line) for line in table]
            screens.require(all(score > 0 for score in scores[:2]) and scores[2:] == [0] * 8,
                            "highscores.txt should hold the two runs and eight zeros, not %r" % scores)
            print("   saved %r" % scores[:2])

        def failed_write_at_quit_exits_with_status_one():
            screens.require(seen.status == 1, "the game exited with status %d" % seen.status)
            screens.require(seen.error_at_exit.splitlines() == [FAILURE, FAILURE],
                            "standard error at exit holds %r" % seen.error_at_exit)

        harness.run_checks([failed_write_is_reported_and_the_game_goes_on, next_write_saves_both_runs,
                            failed_write_at_quit_exits_with_status_one])


if __name__ == "__main__":
    main()

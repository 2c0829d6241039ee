"""A score file that cannot be written: the game says so in one line on standard error and on the
game-over screen, and plays on with the table in memory, so the next run's end saves both scores
once the folder is mended.
A table that cannot be written at quit is reported too, and the game exits with status 1."""

import os
import shutil
import time

import harness
import screens
from harness import Sandbox

FAILURE = "icerunner: could not save high scores to highscores.txt: Is a directory"
# The line centred at the foot of the game-over screen while the last write failed.
FAILURE_LINE = "COULD NOT SAVE THE SCORES: IS A DIRECTORY"
# Long enough to run some metres, too short for a hazard to reach the runner.
RUN_SECONDS = 1.5


class Observations:
    """What the game showed, gathered quickly and judged afterwards."""

    error_after_failed_run = running_after_failed_run = None
    over_after_failed_run = over_after_mended_run = None
    table_after_mended_run = None
    status = error_at_exit = None


def play_run(sandbox, key, leaving, over):
    """Starts a run with `key`, waits until the screen `leaving` tells is gone, lets the run go
    on a moment and ends it with the comma key; `over` names the game-over screen. Returns the
    game-over screen's lines of text."""
    sandbox.press(key)
    sandbox.wait_for_screen(lambda shot: not leaving(shot), "run screen")
    time.sleep(RUN_SECONDS)
    sandbox.press("comma")
    shot = sandbox.wait_for_screen(screens.is_game_over_screen, over)
    return screens.text_lines(shot.max(axis=2) > screens.SAME_COLOUR, shot)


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
        seen.over_after_failed_run = play_run(sandbox, "Return", instructions,
                                              "game-over screen after the failed write")
        seen.error_after_failed_run = sandbox.stderr()
        seen.running_after_failed_run = sandbox.game.poll() is None

        os.rmdir(table)
        seen.over_after_mended_run = play_run(sandbox, "space", screens.is_game_over_screen,
                                             "game-over screen after the mended write")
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

        def failed_write_is_shown_on_the_game_over_screen_until_a_write_succeeds():
            failed, mended = seen.over_after_failed_run, seen.over_after_mended_run
            screens.require_lines(failed, 5, "game-over screen after the failed write")
            line = failed[-1]
            screens.require(line.top > failed[-2].bottom and abs((line.left + line.right) / 2 - 640) <= 5,
                            "the failed-save line is not centred below the key lines: %s" % screens.describe(failed))
            # The game and the font library here round each glyph's advance of 12.5 px differently, so a
            # long line's widths may part by half a pixel a character; another reason differs by many.
            width, expected = line.right - line.left + 1, screens.text_width(args.root, FAILURE_LINE)
            screens.require(abs(width - expected) <= len(FAILURE_LINE) / 2,
                            "the failed-save line is %d px wide, not about the %d px of %r"
                            % (width, expected, FAILURE_LINE))
            screens.require_lines(mended, 4, "game-over screen after the mended write")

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

        harness.run_checks([failed_write_is_reported_and_the_game_goes_on,
                            failed_write_is_shown_on_the_game_over_screen_until_a_write_succeeds,
                            next_write_saves_both_runs,
                            failed_write_at_quit_exits_with_status_one])


if __name__ == "__main__":
    main()

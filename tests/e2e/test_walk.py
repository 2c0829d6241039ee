"""The walk through every screen, as a player would take it:
start -> tab -> high scores -> backspace -> space -> instructions -> enter -> run -> comma ->
game over -> space -> run -> comma -> game over -> backspace -> start -> escape.

Every screen is checked by its pixels; afterwards the exit status, the score file, the game's
output and (with sound) the recording of what it played. With --no-sound the same walk runs
with no sound device at all and must end the same way, the sound libraries printing nothing
either."""

import time

import harness
import screens
import sound
from harness import Sandbox
from screens import load_picture

# Slots 7 to 9 hold less than any run ended by comma lasts, so both runs enter the table.
TABLE_BEFORE = [500, 400, 300, 200, 100, 50, 30, 3, 2, 1]
FIRST_PLATFORM_TILES = 10
# A run ended this soon has run some metres, and far fewer than shortest_natural_distance().
COMMA_AFTER = 0.6
# Long enough on each screen for the recording to show what plays there.
DWELL = 1.5


def arguments(parser):
    parser.add_argument("--no-sound", action="store_true", help="run with no sound device at all")


class Walk:
    def __init__(self, sandbox, root):
        self.sandbox = sandbox
        self.root = root
        self.pictures = screens.RunPictures(root)

    def wait_for_picture(self, name, what):
        return self.sandbox.wait_for_screen(screens.is_showing(load_picture(self.root, name)), what)

    def start_screen(self):
        shot = self.wait_for_picture("startscreen.bmp", "start screen")
        return screens.check_start_screen(shot, self.root)

    def highscore_screen(self, layout):
        shot = self.wait_for_picture("highscoresscreen.bmp", "high-score screen")
        screens.check_highscore_screen(shot, self.root, layout, TABLE_BEFORE)

    def instructions_screen(self):
        screens.check_instructions_screen(self.wait_for_picture("instructionsscreen.bmp", "instructions screen"),
                                          self.root)

    def run_ended_by_comma(self, started, left):
        """The run that the key pressed at `started` began: a screenshot showing the runner at
        x = 80 (on the frame drawn before the run's first tick it still stands where it starts),
        the comma key at least COMMA_AFTER seconds into the run, then the screenshot's distance
        display is checked. The comma comes well before the runner could fall off the first
        platform."""
        menu = screens.is_showing(load_picture(self.root, left)) if left else screens.is_game_over_screen
        shot = self.sandbox.wait_for_screen(
            lambda s: not menu(s) and screens.find_runner(s, self.pictures) is not None, "run screen")
        time.sleep(max(0.0, started + COMMA_AFTER - time.monotonic()))
        self.sandbox.press("comma")
        screens.require(screens.distance_ink(shot, self.pictures.layers["third"]) is not None,
                        "run screen: no distance display in the top right corner")

    def game_over_screen(self):
        return self.sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen")


def walk(sandbox, root):
    """Walks the screens; returns the game-over screenshots for checking once the table is known."""
    w = Walk(sandbox, root)
    sandbox.start_game()
    sandbox.find_window()
    layout = w.start_screen()
    time.sleep(DWELL)
    sandbox.press("Tab")
    w.highscore_screen(layout)
    time.sleep(DWELL)
    sandbox.press("BackSpace")
    w.start_screen()
    sandbox.press("space")
    w.instructions_screen()
    time.sleep(DWELL)
    w.run_ended_by_comma(sandbox.press("Return"), "instructionsscreen.bmp")
    first_over = w.game_over_screen()
    time.sleep(DWELL)
    w.run_ended_by_comma(sandbox.press("space"), None)
    second_over = w.game_over_screen()
    time.sleep(DWELL)
    sandbox.press("BackSpace")
    w.start_screen()
    time.sleep(DWELL)
    sandbox.press("Escape")
    return layout, [first_over, second_over]


def shortest_natural_distance(root):
    """Metres a run lasts at least without the comma key: the runner stands on the ten tiles of
    the first platform, from x = 0, until their right end passes it at x = 80, and no hazard can
    reach it before (ten pixels make a metre)."""
    tile = screens.load_picture(root, "platform.png")
    return (FIRST_PLATFORM_TILES * tile.shape[1] - screens.RUNNER_X) // 10


def new_scores(before, after):
    """The scores in `after` that `before` did not hold (as multisets)."""
    remaining = list(before)
    added = []
    for score in after:
        if score in remaining:
            remaining.remove(score)
        else:
            added.append(score)
    return added


def check_table(after, root):
    screens.require(after is not None, "no highscores.txt after quitting")
    screens.require(len(after) == 10, "highscores.txt holds %d lines, not ten: %r" % (len(after), after))
    scores = [int(line) for line in after]
    runs = new_scores(TABLE_BEFORE, scores)
    screens.require(len(runs) == 2, "highscores.txt %r does not hold the two runs' distances (before: %r)"
                    % (scores, TABLE_BEFORE))
    screens.require(scores == sorted(TABLE_BEFORE + runs, reverse=True)[:10],
                    "highscores.txt %r is not the old table with the two runs inserted in order" % scores)
    screens.require(all(0 < run < shortest_natural_distance(root) for run in runs),
                    "the runs ran %r m: the comma key did not end them" % runs)
    return runs


def check_game_over_lines(shots, layout, runs, root):
    """Each game-over screen shows the distance of one of the runs, as the table holds it."""
    for shot in shots:
        screens.check_game_over_screen(shot, root, layout, runs)


def check_music(recording, root):
    """The menu music plays on the start, high-score and instructions screens without restarting,
    stops when a run starts, the game-over screen is silent after the death sound, and the menu
    music starts again from its beginning back on the start screen."""
    menu = sound.read_sound(root + "/audio/guilestheme.ogg")
    run_music = sound.read_sound(root + "/audio/mandrillstage.ogg")
    death = sound.read_sound(root + "/audio/xdeath.wav")
    starts = {}
    position = 0
    for name, piece in [("menu music", menu), ("first run", run_music), ("first death", death),
                        ("second run", run_music), ("second death", death), ("menu music again", menu)]:
        found = sound.find_start(recording, piece, position)
        screens.require(found is not None, "the recording has no %s after %.1f s" % (name, sound.seconds(position)))
        starts[name] = position = found
        print("   %s starts at %.2f s" % (name, sound.seconds(found)))
    menu_until_run = sound.follow(recording, menu, starts["menu music"], starts["first run"])
    print("   menu music on the menus: %s" % menu_until_run)
    screens.require(menu_until_run.played_fraction >= 0.8,
                    "the menu music does not play on through the menus: %s" % menu_until_run)
    after_run = sound.follow(recording, menu, starts["first run"], starts["menu music again"], lag=menu_until_run.lag)
    print("   menu music from the first run on: %s" % after_run)
    screens.require(after_run.played_fraction <= 0.1, "the menu music plays on in the run: %s" % after_run)
    back_on_start = sound.follow(recording, menu, starts["menu music again"], sound.last_sound(recording))
    print("   menu music back on the start screen: %s" % back_on_start)
    screens.require(back_on_start.played_fraction >= 0.8,
                    "the menu music does not play again on the start screen: %s" % back_on_start)
    for death_name, next_start in [("first death", "second run"), ("second death", "menu music again")]:
        game_over = sound.follow_once(recording, death, starts[death_name], starts[next_start])
        screens.require(game_over.heard > 0 and game_over.other_sounds == 0,
                        "the game-over screen after the %s plays more than the death sound: %s" % (death_name, game_over))


def main():
    args = harness.parse_arguments(arguments)
    with Sandbox(args, highscores="".join("%d\n" % s for s in TABLE_BEFORE), sound=not args.no_sound,
                 name="walk") as sandbox:
        layout, over_shots = walk(sandbox, args.root)
        status = sandbox.wait_exit()
        recording = sandbox.recording() if sandbox.sound else None
        after = sandbox.highscores()
        checks = []

        def exit_status_is_zero():
            screens.require(status == 0, "the game exited with status %d" % status)

        def score_file_holds_both_runs():
            runs = check_table(after, args.root)
            check_game_over_lines(over_shots, layout, runs, args.root)

        def nothing_printed():
            out = sandbox.stdout()
            err = harness.without_unloaded_module_leaks(sandbox.stderr())
            screens.require(out == "", "printed on stdout: %r" % out)
            screens.require(err == "", "printed on stderr: %r" % err)

        def menu_music_plays_on_menus_only():
            check_music(recording, args.root)

        checks = [exit_status_is_zero, score_file_holds_both_runs, nothing_printed]
        if sandbox.sound:
            checks.append(menu_music_plays_on_menus_only)
        harness.run_checks(checks)


if __name__ == "__main__":
    main()

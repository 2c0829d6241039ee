"""A run as the player sees it, in a seeded game: the runner on the platforms, the distance
counting up, a run left alone ending with its distance in the score file, and X held lifting
the runner."""

import time

import harness
import screens
from harness import Sandbox

# Found with find_seed: in this run no obstacle, snowball, ice spike or snow appears before the
# runner, left alone, falls out of the window on tick 422, 128 m out; that tick would have taken
# the distance past 129 m, so the run shows that the tick a runner falls in runs no metres.
SEED = 1700000196
DEATH_TICK = 422
DISTANCE = 128
TABLE_BEFORE = [90, 80, 70, 60, 50, 40, 20, 10, 5, 0]
# The runner lands on the first platform within a second (tick 50 at most) and stands on it for
# about five seconds more.
STANDING_AT = 2.0
# A jump lifts the runner's picture by at least this much while X is held.
LIFT = 40


class Observations:
    """What the game showed, gathered quickly and judged afterwards."""

    early_shot = standing_shot = over_shot = table_at_game_over = None
    standing_y = None
    heights_while_held = ()
    status = None


def wait_for_start(sandbox, root):
    sandbox.start_game()
    sandbox.find_window()
    start = screens.is_showing(screens.load_picture(root, "startscreen.bmp"))
    shot = sandbox.wait_for_screen(start, "start screen")
    layout = screens.check_start_screen(shot, root)
    sandbox.press("space")
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "instructionsscreen.bmp")),
                            "instructions screen")
    return layout


def run_left_alone(sandbox, seen, root):
    instructions = screens.is_showing(screens.load_picture(root, "instructionsscreen.bmp"))
    started = sandbox.press("Return")
    seen.early_shot = sandbox.wait_for_screen(lambda s: not instructions(s), "run screen")
    time.sleep(max(0.0, started + STANDING_AT - time.monotonic()))
    seen.standing_shot = sandbox.screenshot()
    seen.over_shot = sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen")
    seen.table_at_game_over = sandbox.highscores()


def standing_runner(sandbox, pictures):
    """Waits until the runner stands: a running frame at the same height in two screenshots."""
    previous = [None]

    def standing(shot):
        found = screens.find_runner(shot, pictures)
        stands = found is not None and found[1] in pictures.run_frames and previous[0] == found[0]
        previous[0] = found[0] if found else None
        return stands
    shot = sandbox.wait_for_screen(standing, "runner standing", timeout=10)
    return screens.find_runner(shot, pictures)[0]


def jump_with_x_held(sandbox, seen, pictures):
    sandbox.press("space")
    seen.standing_y = standing_runner(sandbox, pictures)
    sandbox.key_down("x")
    held_until = time.monotonic() + 0.6
    heights = []
    while time.monotonic() < held_until:
        heights.append(screens.find_runner(sandbox.screenshot(), pictures))
    sandbox.key_up("x")
    seen.heights_while_held = heights
    sandbox.press("comma")
    sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen")


def main():
    args = harness.parse_arguments()
    pictures = screens.RunPictures(args.root)
    seen = Observations()
    harness.confirm_seed(args, SEED, death_tick=DEATH_TICK, distance=DISTANCE, obstacle_tick=-1, spike_tick=-1,
                         snowball_tick=-1, snow_tick=-1)
    with Sandbox(args, highscores="".join("%d\n" % s for s in TABLE_BEFORE), seed=SEED, name="run") as sandbox:
        layout = wait_for_start(sandbox, args.root)
        run_left_alone(sandbox, seen, args.root)
        jump_with_x_held(sandbox, seen, pictures)
        sandbox.press("Escape")
        seen.status = sandbox.wait_exit()
        for name in ("early_shot", "standing_shot", "over_shot"):
            sandbox.save_screenshot(getattr(seen, name), name)
        sky = pictures.layers["third"]

        def runner_stands_on_platform_tiles():
            found = screens.find_runner(seen.standing_shot, pictures)
            screens.require(found is not None, "no runner at x = 80 %.1f s into the run" % STANDING_AT)
            y, frame = found
            screens.require(frame in pictures.run_frames, "the runner is not running on a platform (frame %d)" % frame)
            tiles = screens.platform_tiles_below(seen.standing_shot, pictures, y, pictures.runner[frame].shape[0])
            screens.require(len(tiles) >= 2, "no platform tiles under the runner's feet (found at x %r)" % tiles)

        def distance_display_grows():
            early = screens.distance_ink(seen.early_shot, sky)
            later = screens.distance_ink(seen.standing_shot, sky)
            for name, ink in (("early", early), ("later", later)):
                screens.require(ink is not None, "no distance display in the %s screenshot" % name)
                left, top, right, bottom, _ = ink
                screens.require(right >= screens.WIDTH - 8 and top <= 12,
                                "the %s distance display is not in the top right corner: x %d..%d, y %d..%d"
                                % (name, left, right, top, bottom))
            screens.require(early != later and later[2] - later[0] >= early[2] - early[0],
                            "the distance display did not grow: %r, then %r" % (early, later))

        def run_left_alone_records_its_distance():
            expected = sorted(TABLE_BEFORE + [DISTANCE], reverse=True)[:10]
            table = seen.table_at_game_over
            screens.require(table is not None, "no highscores.txt while the game-over screen shows")
            screens.require([int(line) for line in table] == expected,
                            "highscores.txt holds %r while the game-over screen shows, not %r" % (table, expected))

        def game_over_shows_the_distance():
            screens.check_game_over_screen(seen.over_shot, args.root, layout, [DISTANCE])

        def holding_x_lifts_the_runner():
            heights = [found for found in seen.heights_while_held if found is not None]
            screens.require(heights, "the runner was not seen while X was held")
            top = min(heights)
            screens.require(seen.standing_y - top[0] >= LIFT and top[1] in pictures.jump_frames,
                            "with X held the runner rose from y %d to %r (y, frame) at best"
                            % (seen.standing_y, top))
            print("   rose %d px above its standing height" % (seen.standing_y - top[0]))

        def quits_cleanly():
            screens.require(seen.status == 0, "the game exited with status %d" % seen.status)
            output = sandbox.output()
            screens.require(output == "", "the game printed %r" % output)

        harness.run_checks([runner_stands_on_platform_tiles, distance_display_grows,
                            run_left_alone_records_its_distance, game_over_shows_the_distance,
                            holding_x_lifts_the_runner, quits_cleanly])


if __name__ == "__main__":
    main()

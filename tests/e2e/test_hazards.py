"""Hazards and scenery in a seeded run left alone: the three background layers scrolling at their
rates, an obstacle coming in on a platform, and an ice spike announced by its warning picture at
the right edge and by the siren in the recording."""

import time

import harness
import screens
import sound
from harness import SAMPLE_RATE, Sandbox

# Found with find_seed: no snowball and no snow before the runner, left alone, falls on tick 440;
# on tick 50 an ice spike is announced (it is still beyond the right edge then), and on tick 95
# obstacle 4 comes in on a platform with its top at y 487.
SEED = 1700000482
DEATH_TICK = 440
SPIKE_TICK = 50
OBSTACLE_TICK = 95
OBSTACLE = 4
OBSTACLE_Y = 487
# Screenshots of the run this long after it starts: the obstacle has come in, the warning is shown.
SHOTS_AT = (2.8, 4.3)
# Rows where only that layer and those behind it are drawn, and the layer's speed as a share
# of the world speed.
LAYERS = [("third", screens.SKY_ROWS, 1 / 16), ("second", range(206, 454, 4), 1 / 8),
          ("first", range(458, 720, 4), 1 / 4)]
WARNING_X = screens.WIDTH - 40


def close(a, b, tolerance=3):
    """Whether two shifts agree, modulo the layer's width."""
    return min((a - b) % screens.WIDTH, (b - a) % screens.WIDTH) <= tolerance


def start_run(sandbox, root):
    """Starts the game and a run from its menus; returns when the run was started."""
    sandbox.start_game()
    sandbox.find_window()
    start = screens.is_showing(screens.load_picture(root, "startscreen.bmp"))
    sandbox.wait_for_screen(start, "start screen")
    sandbox.press("space")
    instructions = screens.is_showing(screens.load_picture(root, "instructionsscreen.bmp"))
    sandbox.wait_for_screen(instructions, "instructions screen")
    return sandbox.press("Return")


def quit_after_the_death_sound(sandbox, root, timeout=20):
    """Waits for the game-over screen, then quits once the death sound has played: quitting at
    once would cut short the sound that the recording is searched for."""
    sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen", timeout=timeout)
    time.sleep(len(sound.read_sound(root + "/audio/xdeath.wav")) / SAMPLE_RATE)
    sandbox.press("Escape")


def play(sandbox, root):
    started = start_run(sandbox, root)
    shots = []
    for at in SHOTS_AT:
        time.sleep(max(0.0, started + at - time.monotonic()))
        shots.append(sandbox.screenshot())
    quit_after_the_death_sound(sandbox, root)
    return shots


def main():
    args = harness.parse_arguments()
    pictures = screens.RunPictures(args.root)
    harness.confirm_seed(args, SEED, death_tick=DEATH_TICK, spike_tick=SPIKE_TICK, obstacle_tick=OBSTACLE_TICK,
                         obstacle_picture=OBSTACLE, obstacle_y=OBSTACLE_Y, snowball_tick=-1, snow_tick=-1)
    with Sandbox(args, seed=SEED, name="hazards") as sandbox:
        shots = play(sandbox, args.root)
        status = sandbox.wait_exit()
        recording = sandbox.recording()
        for i, shot in enumerate(shots):
            sandbox.save_screenshot(shot, "run-%d" % i)

        def three_layers_scroll_at_their_rates():
            shifts = []
            for shot in shots:
                found = {}
                for name, rows, _ in LAYERS:
                    shift, shown = screens.layer_shift(shot, pictures.layers[name], rows)
                    screens.require(shown >= 0.85, "the %s layer is not on screen (%.0f%% of its pixels at best)"
                                    % (name, 100 * shown))
                    found[name] = shift
                print("   layers scrolled by %r" % found)
                screens.require(close(found["second"], 2 * found["third"]) and close(found["first"], 2 * found["second"]),
                                "the layers are not scrolled by a sixteenth, an eighth and a quarter: %r" % found)
                shifts.append(found)
            for name, _, _ in LAYERS:
                moved = (shifts[1][name] - shifts[0][name]) % screens.WIDTH
                screens.require(0 < moved < screens.WIDTH // 2, "the %s layer did not move on" % name)

        def obstacle_comes_in_on_a_platform():
            places = [screens.places_along_row(shot, pictures.obstacles[OBSTACLE - 1], OBSTACLE_Y) for shot in shots]
            print("   obstacle %d at x %r" % (OBSTACLE, places))
            screens.require(all(len(p) == 1 for p in places), "obstacle %d is not shown with its top at y %d: %r"
                            % (OBSTACLE, OBSTACLE_Y, places))
            screens.require(places[1][0] < places[0][0], "the obstacle does not scroll left: %r" % places)

        def spike_announced_at_the_right_edge():
            warning = screens.load_picture(args.root, "icespike_warning.png")
            for shot in shots:
                fractions = screens.matches_down_column(shot, warning, WARNING_X)
                screens.require(fractions.max() >= screens.SHOWN,
                                "no warning picture at the right edge (best %.0f%%)" % (100 * fractions.max()))

        def siren_sounds_until_the_run_ends():
            siren = sound.read_sound(args.root + "/audio/nuclearwarning.wav")
            death = sound.read_sound(args.root + "/audio/xdeath.wav")
            siren_start = sound.find_start(recording, siren, threshold=0.4)
            screens.require(siren_start is not None, "the recording has no siren")
            death_start = sound.find_start(recording, death, siren_start)
            screens.require(death_start is not None, "the recording has no death sound after the siren")
            # Gaps from a mixer that fell behind lengthen the time between the two; they are
            # digital silence and are taken out. A game that falls behind its ticks plays a
            # sound late, by a few ticks on a busy machine.
            gaps = sound.gap_length(recording, siren_start, death_start)
            before_death = sound.seconds(death_start - siren_start - gaps)
            expected = (DEATH_TICK - SPIKE_TICK) / 60
            print("   siren from %.2f s, death sound from %.2f s, %.2f s of gaps between"
                  % (sound.seconds(siren_start), sound.seconds(death_start), sound.seconds(gaps)))
            screens.require(abs(before_death - expected) <= 0.4,
                            "the siren starts %.2f s before the death sound, not %.2f s (ticks %d and %d)"
                            % (before_death, expected, SPIKE_TICK, DEATH_TICK))
            announced = sound.follow(recording, siren, siren_start, death_start, threshold=0.4)
            screens.require(announced.played_fraction >= 0.8, "the siren does not loop until the run ends: %s" % announced)
            after = sound.follow(recording, siren, death_start, sound.last_sound(recording) + SAMPLE_RATE,
                                 lag=announced.lag, threshold=0.4)
            screens.require(after.heard == 0, "the siren goes on after the run has ended: %s" % after)

        def quits_cleanly():
            screens.require(status == 0, "the game exited with status %d" % status)
            output = sandbox.output()
            screens.require(output == "", "the game printed %r" % output)

        harness.run_checks([three_layers_scroll_at_their_rates, obstacle_comes_in_on_a_platform,
                            spike_announced_at_the_right_edge, siren_sounds_until_the_run_ends, quits_cleanly])


if __name__ == "__main__":
    main()

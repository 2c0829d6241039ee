"""The window on screens of other sizes, under openbox: on a 1280 x 720 screen it opens whole on
the screen; on a 2560 x 1440 screen F11 (and Alt+Enter) makes it fill the screen with every
game pixel a 2 x 2 block and brings the 1280 x 720 window back; resized, the scene fills it with
sharp pixels and black bars; a tiny or minimised window neither stops nor spins the game; and a
run played through resizes loses no tick, lands where its seed says and records its distance."""

import os
import signal
import subprocess
import time

import numpy as np
from PIL import Image

import harness
import screens
from harness import Sandbox
from test_run import DEATH_TICK, DISTANCE, SEED

SMALL_SCREEN = 1280, 720
LARGE_SCREEN = 2560, 1440
WORLD = harness.WIDTH, harness.HEIGHT
# Into the run before the game is held; the runner has landed and stands on the first platform.
HELD_AFTER = 1.5
# Sizes the window is given with wmctrl while the game is held, and while it runs.
WIDE = 1600, 900
TALL = 1600, 1000
TINY = 100, 56
RESIZES_WHILE_RUNNING = ((1600, 900), (1920, 1080), (1366, 768), (1280, 720))
RESIZE_PAUSE = 0.5
TICKS_PER_SECOND = 60
# Ticks the game may be behind the clock when a count is read, and the longest time it may
# go without drawing while it is resized.
TICK_SLACK = 12
LONGEST_FRAME_GAP = 0.5
MINIMISED_SECONDS = 1.5
# Frames the game may draw once the window is back before the test reads the counts: a tenth of
# a second's worth. Drawing on while minimised would give some ninety.
FRAMES_ON_RESTORE = 6
# Share of a screenshot that must match a picture scaled by the test's own nearest-neighbour
# scaling, which may pick the neighbouring pixel where the game's renderer rounds the other way.
NEAREST_MATCH = 0.9
# Drawn at 1600 x 900, the world is scaled by 5/4, so the edges between its pixels fall on four
# places between window pixel edges; its corner is moved by half their spacing, so that every
# window pixel's centre lies clearly inside one world pixel.
WIDE_SCALE = 1.25
WIDE_CORNER = 1 / 8
# A held game draws no frame of its own for this long before the test changes its window.
HELD_QUIET = 0.3


def window_geometry(sandbox):
    """(x, y, width, height) of the window's inside, and its frame's (left, right, top, bottom)."""
    env = dict(os.environ, DISPLAY=sandbox.display)
    info = subprocess.run(["xwininfo", "-id", sandbox.window], env=env, stdout=subprocess.PIPE, text=True,
                          check=True).stdout
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    inside = tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    extents = subprocess.run(["xprop", "-id", sandbox.window, "_NET_FRAME_EXTENTS"], env=env,
                             stdout=subprocess.PIPE, text=True, check=True).stdout
    frame = tuple(int(v) for v in extents.split("=")[1].split(",")) if "=" in extents else (0, 0, 0, 0)
    return inside, frame


def wait_for_size(sandbox, size, what):
    return harness.wait_until(lambda: window_geometry(sandbox)[0][2:] == tuple(size) or None, 10, what)


def scaled(shot, times):
    return np.repeat(np.repeat(shot, times, axis=0), times, axis=1)


def nearest(shot, size):
    return np.asarray(Image.fromarray(shot).resize(size, Image.NEAREST))


def under_centres(shot, size, scale, corner):
    """The picture of the given size whose every pixel is the shot's pixel under its centre, the
    shot scaled by `scale` from `corner`."""
    columns = np.floor((np.arange(size[0]) + 0.5 - corner) / scale).astype(int)
    rows = np.floor((np.arange(size[1]) + 0.5 - corner) / scale).astype(int)
    return shot[rows][:, columns]


def settled_screenshot(sandbox, name):
    """A screenshot once two in a row agree: the frame drawn after a resize has arrived."""
    previous = [None]

    def same_as_before(shot):
        agreed = previous[0] is not None and previous[0].shape == shot.shape and (previous[0] == shot).all()
        previous[0] = shot
        return agreed
    return sandbox.wait_for_screen(same_as_before, name)


def held_and_quiet(count_file):
    """The frames drawn so far, once a held game has drawn none for a moment."""
    def frames_after_a_quiet_moment():
        before = counts(count_file)[1]
        time.sleep(HELD_QUIET)
        after = counts(count_file)[1]
        return after if after == before else None
    return harness.wait_until(frames_after_a_quiet_moment, 10, "the held game to stop drawing")


def screenshot_after_a_frame(sandbox, count_file, frames_before, name):
    """A settled screenshot once the held game has drawn a frame since frames_before. Until it
    has, the window shows what the X server kept of it (its old picture, cut to its new size),
    which is as still as a held frame; the first frame after a change of size may take a second
    under the sanitizers, while the renderer compiles what drawing at that size needs."""
    harness.wait_until(lambda: counts(count_file)[1] > frames_before, 20, "a frame of " + name)
    return settled_screenshot(sandbox, name)


def shows_scaled(picture):
    """A test for wait_for_screen: the screenshot shows the picture scaled to its own size."""
    def shown(shot):
        return (~screens.differs(shot, nearest(picture, shot.shape[1::-1]))).mean() > NEAREST_MATCH
    return shown


def wait_for_start_screen(sandbox, root, name):
    sandbox.wait_for_screen(shows_scaled(screens.load_picture(root, "startscreen.bmp")[..., :3]), name)
    return settled_screenshot(sandbox, name)


def wait_for_exact(sandbox, expected, what):
    return sandbox.wait_for_screen(lambda shot: shot.shape == expected.shape and (shot == expected).all(), what)


def counts(path):
    """(ticks taken, frames drawn) as the frame counter last wrote them."""
    with open(path) as written:
        return tuple(int(field) for field in written.read().split())


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Seen:
    """What the game showed, gathered quickly and judged afterwards."""


def on_a_small_screen(args, seen):
    with Sandbox(args, sound=False, window_manager=True, screen=SMALL_SCREEN, name="window-small") as sandbox:
        sandbox.start_game()
        sandbox.find_window()
        # Judged afterwards, so that a window the screen cannot hold is told as such.
        sandbox.wait_for_screen(lambda shot: not screens.is_game_over_screen(shot), "a picture in the window")
        seen.small_start = settled_screenshot(sandbox, "start screen small")
        seen.small_geometry = window_geometry(sandbox)
        sandbox.press("Escape")
        seen.small_status = sandbox.wait_exit()
        seen.small_output = sandbox.output()


def go_fullscreen(sandbox, seen, root):
    seen.window_start = wait_for_start_screen(sandbox, root, "start screen window")
    seen.window_geometry = window_geometry(sandbox)
    sandbox.press("F11")
    wait_for_size(sandbox, LARGE_SCREEN, "the fullscreen window")
    seen.fullscreen_geometry = window_geometry(sandbox)
    seen.fullscreen_start = wait_for_exact(sandbox, scaled(seen.window_start, 2), "start screen doubled")


def hold_a_run_frame(sandbox, seen, root, count_file):
    sandbox.press("space")
    sandbox.wait_for_screen(shows_scaled(screens.load_picture(root, "instructionsscreen.bmp")[..., :3]),
                            "instructions screen doubled")
    sandbox.press("Return")
    time.sleep(HELD_AFTER)
    sandbox.game.send_signal(signal.SIGUSR1)
    frames = held_and_quiet(count_file)
    sandbox.press("F11")
    wait_for_size(sandbox, WORLD, "the window back")
    seen.back_geometry = window_geometry(sandbox)
    seen.held_window = screenshot_after_a_frame(sandbox, count_file, frames, "held run frame window")
    sandbox.press_keys("alt+Return")
    wait_for_size(sandbox, LARGE_SCREEN, "the fullscreen window on Alt+Enter")
    seen.held_fullscreen = wait_for_exact(sandbox, scaled(seen.held_window, 2), "held run frame doubled")
    sandbox.press_keys("alt+Return")
    wait_for_size(sandbox, WORLD, "the window back on Alt+Enter")


def resize_held(sandbox, seen, count_file):
    for name, size in (("wide", WIDE), ("tall", TALL), ("tiny", TINY)):
        frames = held_and_quiet(count_file)
        sandbox.wmctrl("-i", "-r", sandbox.window, "-e", "0,-1,-1,%d,%d" % size)
        wait_for_size(sandbox, size, "the %s window" % name)
        setattr(seen, name, screenshot_after_a_frame(sandbox, count_file, frames, "held run frame " + name))


def play_through_resizes(sandbox, seen, count_file):
    sandbox.wmctrl("-i", "-r", sandbox.window, "-e", "0,-1,-1,%d,%d" % WORLD)
    sandbox.game.send_signal(signal.SIGUSR2)
    time.sleep(RESIZE_PAUSE)
    samples = [(time.monotonic(), counts(count_file))]
    for size in RESIZES_WHILE_RUNNING:
        sandbox.wmctrl("-i", "-r", sandbox.window, "-e", "0,-1,-1,%d,%d" % size)
        until = time.monotonic() + RESIZE_PAUSE
        while time.monotonic() < until:
            samples.append((time.monotonic(), counts(count_file)))
            time.sleep(harness.POLL_INTERVAL / 2)
    seen.samples = samples
    sandbox.xdotool("windowminimize", "--sync", sandbox.window)
    time.sleep(RESIZE_PAUSE)
    before, cpu_before, at = counts(count_file), cpu_seconds(sandbox.game.pid), time.monotonic()
    time.sleep(MINIMISED_SECONDS)
    cpu = cpu_seconds(sandbox.game.pid) - cpu_before
    sandbox.wmctrl("-i", "-a", sandbox.window)
    # The counts are written on every frame drawn: the first one after the window is back
    # tells the ticks taken and the frames drawn while it was minimised.
    after = harness.wait_until(lambda: counts(count_file)[1] != before[1] and counts(count_file), 10,
                               "a frame after the window is back")
    seen.minimised = (after, before, cpu, time.monotonic() - at)
    # Activated through the window manager: the library takes keys again only once it is told
    # that the window has the focus back, which a bare focus change after a restore may not do.
    sandbox.find_window()
    sandbox.xdotool("windowactivate", "--sync", sandbox.window)
    # A window coming back is black for a moment, as the game-over screen mostly is; the table is
    # written before the game-over screen is drawn.
    seen.over_shot = sandbox.wait_for_screen(
        lambda shot: screens.is_game_over_screen(shot) and sandbox.highscores() is not None, "game-over screen")
    seen.table = sandbox.highscores()


def on_a_large_screen(args, seen):
    count_file_name = "counts"
    with Sandbox(args, sound=False, window_manager=True, screen=LARGE_SCREEN, seed=SEED, name="window-large",
                 preload=(args.frame_counter, args.hold_ticks)) as sandbox:
        count_file = os.path.join(sandbox.folder, count_file_name)
        sandbox.extra_env["FRAME_COUNT_FILE"] = count_file
        sandbox.start_game()
        sandbox.find_window()
        go_fullscreen(sandbox, seen, args.root)
        hold_a_run_frame(sandbox, seen, args.root, count_file)
        resize_held(sandbox, seen, count_file)
        play_through_resizes(sandbox, seen, count_file)
        sandbox.press("Escape")
        seen.large_status = sandbox.wait_exit()
        seen.large_output = sandbox.output()


def extra_arguments(parser):
    parser.add_argument("--hold-ticks", required=True, help="the library that holds the game on a tick")
    parser.add_argument("--frame-counter", required=True, help="the library that counts ticks and frames")


def main():
    args = harness.parse_arguments(extra_arguments)
    args.hold_ticks, args.frame_counter = os.path.abspath(args.hold_ticks), os.path.abspath(args.frame_counter)
    harness.confirm_seed(args, SEED, death_tick=DEATH_TICK, distance=DISTANCE, obstacle_tick=-1, spike_tick=-1,
                         snowball_tick=-1, snow_tick=-1)
    seen = Seen()
    on_a_small_screen(args, seen)
    on_a_large_screen(args, seen)
    start_picture = screens.load_picture(args.root, "startscreen.bmp")[..., :3]

    def opens_whole_on_a_small_screen():
        (x, y, width, height), (left, right, top, bottom) = seen.small_geometry
        screens.require(x - left >= 0 and y - top >= 0 and x + width + right <= SMALL_SCREEN[0]
                        and y + height + bottom <= SMALL_SCREEN[1],
                        "the framed window %r (frame %r) is not all on the %r screen"
                        % (seen.small_geometry + (SMALL_SCREEN,)))
        room = SMALL_SCREEN[0] - left - right, SMALL_SCREEN[1] - top - bottom
        screens.require(abs(width * WORLD[1] - height * WORLD[0]) < WORLD[0] and (width == room[0] or height == room[1]),
                        "the window is %d x %d, not the largest of the world's shape in %r" % (width, height, room))
        match = (~screens.differs(seen.small_start, nearest(start_picture, (width, height)))).mean()
        screens.require(match > NEAREST_MATCH, "the start screen does not fill the window: %.3f of it matches" % match)
        screens.require(seen.small_status == 0 and seen.small_output == "",
                        "status %d, printed %r" % (seen.small_status, seen.small_output))
        print("   opened at %d x %d inside a frame of %r" % (width, height, seen.small_geometry[1]))

    def fullscreen_doubles_every_pixel():
        screens.require(seen.window_geometry[0][2:] == WORLD, "opened at %r on the large screen" % (seen.window_geometry,))
        screens.require(seen.fullscreen_geometry[0] == (0, 0) + LARGE_SCREEN,
                        "fullscreen the window is %r" % (seen.fullscreen_geometry,))
        screens.require(seen.back_geometry[0][2:] == WORLD, "F11 again gave %r" % (seen.back_geometry,))
        for name, window, fullscreen in (("start screen", seen.window_start, seen.fullscreen_start),
                                         ("run frame", seen.held_window, seen.held_fullscreen)):
            screens.require(fullscreen.shape == LARGE_SCREEN[::-1] + (3,) and (fullscreen == scaled(window, 2)).all(),
                            "the fullscreen %s is not the window's doubled" % name)

    def resized_scene_fills_the_window_and_bars_are_black():
        width, height = WIDE
        screens.require(seen.wide.shape[:2] == (height, width), "the wide shot is %r" % (seen.wide.shape,))
        colours = set(map(tuple, seen.held_window.reshape(-1, 3)))
        foreign = sum(1 for colour in set(map(tuple, seen.wide.reshape(-1, 3))) if colour not in colours)
        screens.require(foreign == 0, "%d colours of the %d x %d window are not in the frame: blurred" % (foreign, width, height))
        match = (seen.wide == under_centres(seen.held_window, WIDE, WIDE_SCALE, WIDE_CORNER)).all(axis=2).mean()
        screens.require(match == 1, "%.4f of the %r window shows the run frame's pixel under its centre"
                        % (match, WIDE))
        bar = (TALL[1] - height) // 2
        screens.require((seen.tall[:bar] == 0).all() and (seen.tall[bar + height:] == 0).all(),
                        "the bars of the %r window are not black" % (TALL,))
        same = (seen.tall[bar:bar + height] == seen.wide).all(axis=2).mean()
        screens.require(same == 1, "the %r window does not show the %r picture between its bars: %.4f is the same"
                        % (TALL, WIDE, same))
        screens.require(seen.tiny.shape[:2] == TINY[::-1] and seen.tiny.any(), "the tiny window shows nothing")

    def a_run_through_resizes_loses_no_tick():
        (start, (ticks, frames)), (end, (last_ticks, last_frames)) = seen.samples[0], seen.samples[-1]
        expected = (end - start) * TICKS_PER_SECOND
        screens.require(abs(last_ticks - ticks - expected) <= TICK_SLACK,
                        "%d ticks in %.2f s of resizing, not %.0f" % (last_ticks - ticks, end - start, expected))
        gap, drawn_at = 0.0, start
        for (at, (_, drawn)), (_, (_, before)) in zip(seen.samples[1:], seen.samples):
            if drawn != before:
                drawn_at = at
            gap = max(gap, at - drawn_at)
        screens.require(gap <= LONGEST_FRAME_GAP, "no frame drawn for %.2f s while resizing" % gap)
        print("   %d ticks and %d frames in %.2f s of resizing; longest wait for a frame %.2f s"
              % (last_ticks - ticks, last_frames - frames, end - start, gap))

    def a_minimised_window_draws_nothing_and_keeps_ticking():
        (ticks, frames), (ticks_before, frames_before), cpu, elapsed = seen.minimised
        screens.require(frames - frames_before <= FRAMES_ON_RESTORE,
                        "%d frames drawn from minimising to the first read after it" % (frames - frames_before))
        # The counts before were written by the last frame before the window went, a moment
        # earlier than they were read.
        screens.require(ticks - ticks_before >= elapsed * TICKS_PER_SECOND - TICK_SLACK,
                        "%d ticks in %.1f s minimised" % (ticks - ticks_before, elapsed))
        screens.require(cpu < MINIMISED_SECONDS / 2, "%.2f s of CPU in %.1f s minimised" % (cpu, MINIMISED_SECONDS))
        print("   %d ticks, %d frames (those after it included) and %.2f s of CPU in %.1f s minimised"
              % (ticks - ticks_before, frames - frames_before, cpu, elapsed))

    def the_run_lands_where_its_seed_says():
        screens.require(seen.table is not None and int(seen.table[0]) == DISTANCE,
                        "highscores.txt holds %r, not %d first" % (seen.table, DISTANCE))
        screens.require(seen.large_status == 0 and seen.large_output == "",
                        "status %d, printed %r" % (seen.large_status, seen.large_output))

    harness.run_checks([opens_whole_on_a_small_screen, fullscreen_doubles_every_pixel,
                        resized_scene_fills_the_window_and_bars_are_black, a_run_through_resizes_loses_no_tick,
                        a_minimised_window_draws_nothing_and_keeps_ticking, the_run_lands_where_its_seed_says])


if __name__ == "__main__":
    main()

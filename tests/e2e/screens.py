"""Reads the game's screens from screenshots: which picture is shown, where the text lines
stand, and where a sprite's picture appears.

Pictures are drawn unscaled at whole-pixel positions, so a picture's opaque pixels appear in the
screenshot with their exact colours; a small tolerance absorbs rounding in the renderer."""

import os
import re
from collections import namedtuple

import numpy as np
from PIL import Image, ImageFont

from harness import WIDTH

# Colour difference (per channel) below which two pixels count as the same.
SAME_COLOUR = 12
# The game's text is white; its anti-aliased edges are grey, its strokes pure white.
WHITE = 235
# Rows of text closer than this belong to one line.
LINE_GAP = 3
# Glyph bearings: how far the ink of a line may start right of or below its anchor.
MAX_BEARING = 8

Line = namedtuple("Line", "top bottom left right white")

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "src")


def game_constant(header, name):
    """A whole number the game defines in src/<header> as `constexpr int <name> = <number>;`."""
    with open(os.path.join(SOURCE, header)) as source:
        found = re.search(r"constexpr int %s = (\d+);" % name, source.read())
    if found is None:
        raise ValueError("src/%s defines no constexpr int %s" % (header, name))
    return int(found.group(1))


FONT_SIZE = game_constant("allegro.h", "FONT_SIZE")
# Where the menu screens write their texts.
KEYS_X = game_constant("MenuText.h", "KEYS_X")
KEYS_Y = game_constant("MenuText.h", "KEYS_Y")
MIDDLE_X = game_constant("MenuText.h", "MIDDLE_X")
MIDDLE_Y = game_constant("MenuText.h", "MIDDLE_Y")
MIDDLE_SCORE_LINE = game_constant("MenuText.h", "MIDDLE_SCORE_LINE")
_fonts = {}


def load_picture(root, name):
    """A picture of the game as an H x W x 4 uint8 array (opaque pictures get alpha 255)."""
    with Image.open(os.path.join(root, "img", name)) as picture:
        return np.asarray(picture.convert("RGBA"))


def frames(sheet, count):
    """The frames of a horizontal sprite sheet, left to right."""
    width = sheet.shape[1] // count
    return [sheet[:, i * width:(i + 1) * width] for i in range(count)]


def differs(a, b, tolerance=SAME_COLOUR):
    """Where two arrays of pixels (broadcast against each other; alpha, if any, not compared)
    differ in some colour channel: a screenshot and a picture, for instance."""
    result = None
    for channel in range(3):
        differ = np.abs(a[..., channel].astype(np.int16) - b[..., channel].astype(np.int16)) > tolerance
        result = differ if result is None else result | differ
    return result


def text_lines(ink, shot):
    """Groups the rows that hold ink into lines of text, top to bottom."""
    rows = np.flatnonzero(ink.any(axis=1))
    if not len(rows):
        return []
    breaks = np.flatnonzero(np.diff(rows) > LINE_GAP)
    starts = np.concatenate(([rows[0]], rows[breaks + 1]))
    ends = np.concatenate((rows[breaks], [rows[-1]]))
    white = shot.min(axis=2) >= WHITE
    lines = []
    for top, bottom in zip(starts, ends):
        columns = np.flatnonzero(ink[top:bottom + 1].any(axis=0))
        count = int((white[top:bottom + 1] & ink[top:bottom + 1]).sum())
        lines.append(Line(int(top), int(bottom), int(columns[0]), int(columns[-1]), count))
    return lines


def describe(lines):
    return ", ".join("(top %d, x %d..%d)" % (line.top, line.left, line.right) for line in lines)


class TextLayout:
    """The line height and the ink's offset below a line's anchor, measured on a screen whose
    lines stand one line height apart from a known anchor."""

    def __init__(self, lines, first_anchor_y):
        tops = [line.top for line in lines]
        self.line_height = (tops[-1] - tops[0]) / (len(tops) - 1)
        self.bearing = tops[0] - first_anchor_y
        if not 15 <= self.line_height <= 60 or not 0 <= self.bearing <= MAX_BEARING + 10:
            raise AssertionError("text lines at %s do not stand one line height apart below y %d"
                                 % (describe(lines), first_anchor_y))

    def top(self, anchor_y):
        return anchor_y + self.bearing


def require(condition, message):
    if not condition:
        raise AssertionError(message)


def require_lines(lines, count, what):
    require(len(lines) == count, "%s: expected %d lines of text, found %d: %s"
            % (what, count, len(lines), describe(lines)))
    for line in lines:
        require(line.white >= 20, "%s: the line at y %d is not white text" % (what, line.top))


def text_width(root, text):
    """The ink width of a line of the game's text, rendered here with the game's font."""
    if root not in _fonts:
        _fonts[root] = ImageFont.truetype(os.path.join(root, "fp_default.ttf"), FONT_SIZE)
    left, _, right, _ = _fonts[root].getbbox(text)
    return right - left


def shows_text(line, root, text):
    """Whether a line's ink is as wide as the text: the renderers differ by a few pixels,
    a character more or less differs by a dozen."""
    return abs((line.right - line.left + 1) - text_width(root, text)) <= 6


def require_text(line, root, texts, what):
    texts = [texts] if isinstance(texts, str) else texts
    require(any(shows_text(line, root, text) for text in texts),
            "%s: the line at y %d is %d px wide, not the width of %s"
            % (what, line.top, line.right - line.left + 1, " or ".join(repr(t) for t in texts)))


def require_line_at(line, layout, x, anchor_y, what, centred=False):
    expected_top = layout.top(anchor_y)
    require(abs(line.top - expected_top) <= 3, "%s: a line's ink starts at y %d, expected about %d (anchor %d)"
            % (what, line.top, expected_top, anchor_y))
    if centred:
        middle = (line.left + line.right) / 2
        require(abs(middle - x) <= 5, "%s: the line at y %d is centred on x %.1f, not %d" % (what, line.top, middle, x))
    else:
        require(x <= line.left <= x + MAX_BEARING, "%s: the line at y %d starts at x %d, expected from x %d"
                % (what, line.top, line.left, x))


def check_key_lines(shot, picture, root, texts, what):
    """A menu picture with its key lines left-aligned from (KEYS_X, KEYS_Y), one line height apart;
    every other pixel is the picture's. Returns the measured text layout."""
    lines = text_lines(differs(shot, picture), shot)
    require_lines(lines, len(texts), what)
    layout = TextLayout(lines, KEYS_Y) if len(lines) > 1 else None
    for i, (line, text) in enumerate(zip(lines, texts)):
        if layout is None:
            require(KEYS_Y <= line.top <= KEYS_Y + MAX_BEARING + 10, "%s: the line starts at y %d, not just below %d"
                    % (what, line.top, KEYS_Y))
            require(KEYS_X <= line.left <= KEYS_X + MAX_BEARING, "%s: the line starts at x %d, not %d"
                    % (what, line.left, KEYS_X))
        else:
            require_line_at(line, layout, KEYS_X, round(KEYS_Y + i * layout.line_height), what)
        require_text(line, root, text, what)
    return layout


def check_start_screen(shot, root):
    """The start picture with its three key lines."""
    return check_key_lines(shot, load_picture(root, "startscreen.bmp"), root,
                           ["[SPACE] - PLAY", "[TAB] - HIGHSCORES", "[ESC] - EXIT"], "start screen")


def check_instructions_screen(shot, root):
    """The instructions picture with its one key line."""
    check_key_lines(shot, load_picture(root, "instructionsscreen.bmp"), root, ["[ENTER] - OK, I GOT IT"],
                    "instructions screen")


def check_highscore_screen(shot, root, layout, scores):
    """The high-score picture, the ten scores one line height apart around MIDDLE_Y from MIDDLE_X,
    and the key line at (MIDDLE_X, KEYS_Y)."""
    what = "high-score screen"
    lines = text_lines(differs(shot, load_picture(root, "highscoresscreen.bmp")), shot)
    require_lines(lines, 11, what)
    for i, line in enumerate(lines[:10]):
        require_line_at(line, layout, MIDDLE_X, round(layout.line_height * (i - MIDDLE_SCORE_LINE) + MIDDLE_Y), what)
        require_text(line, root, "%d. %d" % (i + 1, scores[i]), what)
    require_line_at(lines[10], layout, MIDDLE_X, KEYS_Y, what)
    require_text(lines[10], root, "[BACKSPACE] - STARTSCREEN", what)


def check_game_over_screen(shot, root, layout, distances):
    """A black screen with the centred distance line at MIDDLE_Y and three key lines from (MIDDLE_X, KEYS_Y)."""
    what = "game-over screen"
    lines = text_lines(shot.max(axis=2) > SAME_COLOUR, shot)
    require_lines(lines, 4, what)
    require_line_at(lines[0], layout, MIDDLE_X, MIDDLE_Y, what, centred=True)
    require_text(lines[0], root, ["YOU RAN %dm" % distance for distance in distances], what)
    texts = ["[SPACE] - RETRY", "[BACKSPACE] - STARTSCREEN", "[ESC] - EXIT"]
    for i, (line, text) in enumerate(zip(lines[1:], texts)):
        require_line_at(line, layout, MIDDLE_X, round(KEYS_Y + i * layout.line_height), what)
        require_text(line, root, text, what)


def is_game_over_screen(shot):
    return (shot.max(axis=2) <= SAME_COLOUR).mean() > 0.95


def is_showing(picture):
    """A test for wait_for_screen: most of the screen shows this opaque picture."""
    return lambda shot: (~differs(shot, picture)).mean() > 0.9


# -- sprites --------------------------------------------------------------------------------
# A sprite at a fractional position can be drawn with some of its rows or columns taken from the
# neighbouring texel, so a picture counts as shown where most, not all, of its opaque pixels match.
SHOWN = 0.75


def matches_down_column(shot, picture, x, rows=None):
    """For every y from 0 to 720 - height: the fraction of the picture's opaque pixels that the
    screenshot shows when the picture's top-left corner is at (x, y). With rows, only those rows
    of the picture are compared (a quicker first look)."""
    h, w = picture.shape[:2]
    if x < 0 or x + w > shot.shape[1] or h > shot.shape[0]:
        return np.zeros(0)
    rows = np.arange(h) if rows is None else np.asarray(rows)
    opaque = picture[rows, :, 3] == 255
    differ = differs(shot[:, None, x:x + w], picture[None, rows])
    mismatched = (differ & opaque[None]).sum(axis=2)
    tops = np.arange(shot.shape[0] - h + 1)
    missed = mismatched[tops[:, None] + rows[None, :], np.arange(len(rows))[None, :]].sum(axis=1)
    return 1.0 - missed / max(opaque.sum(), 1)


def matches_along_row(shot, picture, y):
    """For every x from 0 to 1280 - width: the fraction of the picture's opaque pixels shown
    when its top-left corner is at (x, y)."""
    return matches_down_column(shot.transpose(1, 0, 2), picture.transpose(1, 0, 2), y)


def best_down_column(shot, pictures, x):
    """(y, index of the picture, fraction shown) of the picture best shown at column x: a first
    look at every fourth row of each picture, then the whole of the best one."""
    best = (None, None, -1.0)
    for index, picture in enumerate(pictures):
        fractions = matches_down_column(shot, picture, x, rows=range(0, picture.shape[0], 4))
        if len(fractions) and fractions.max() > best[2]:
            best = (int(np.argmax(fractions)), index, float(fractions.max()))
    y, index, _ = best
    if index is None:
        return best
    return y, index, float(matches_down_column(shot, pictures[index], x)[y])


def places_along_row(shot, picture, y):
    """x positions where the picture is shown with its top at y (local best matches)."""
    fractions = matches_along_row(shot, picture, y)
    shown = np.flatnonzero(fractions >= SHOWN)
    return [int(x) for x in shown if fractions[x] >= fractions[max(x - 1, 0):x + 2].max()]


# -- the run --------------------------------------------------------------------------------

class RunPictures:
    """The pictures of a run, cut as the game cuts them."""

    def __init__(self, root):
        run = frames(load_picture(root, "iceman_run.png"), 8)
        jump = frames(load_picture(root, "iceman_jump.png"), 4)
        hit = load_picture(root, "iceman_hit.png")
        # The hit picture is shown cut to the frame size of the sheet shown before it.
        self.runner = run + jump + [hit[:run[0].shape[0], :run[0].shape[1]], hit[:jump[0].shape[0], :jump[0].shape[1]]]
        self.run_frames = range(len(run))
        self.jump_frames = range(len(run), len(run) + len(jump))
        self.tile = load_picture(root, "platform.png")
        self.obstacles = [load_picture(root, "obstacle%d.png" % k) for k in range(1, 7)]
        self.layers = {name: load_picture(root, name + "_layer_background.png")
                       for name in ("third", "second", "first")}


RUNNER_X = 80


def find_runner(shot, pictures):
    """(y, frame index) of the runner drawn at x = 80, or None."""
    y, index, fraction = best_down_column(shot, pictures.runner, RUNNER_X)
    return (y, index) if fraction >= SHOWN else None


def platform_tiles_below(shot, pictures, runner_y, runner_height):
    """x positions of platform tiles whose top edge lies just under the runner's feet."""
    feet = runner_y + runner_height
    tiles = set()
    for top in range(feet - 10, feet + 4):
        tiles.update(places_along_row(shot, pictures.tile, top))
    return sorted(tiles)


SKY_ROWS = range(40, 200, 4)


def distinctive(layer):
    """The opaque pixels of a layer that stand out from their row's main colour (stars, ridges,
    crests): the ones that tell how far a layer has scrolled."""
    opaque = layer[..., 3] == 255
    main = np.median(layer[..., :3], axis=1, keepdims=True)
    return opaque & differs(layer, main)


def layer_shift(shot, layer, rows, most=3000):
    """How far a background layer has scrolled: the shift s (0 .. 1279) for which screen column x
    shows layer column (x + s) mod 1280, judged on (at most `most` of) the layer's distinctive
    pixels in the given rows. Returns (best shift, fraction of those pixels shown there)."""
    ys, xs = np.nonzero(distinctive(layer)[list(rows)])
    ys = np.asarray(list(rows))[ys]
    if len(ys) > most:
        keep = np.linspace(0, len(ys) - 1, most).astype(int)
        ys, xs = ys[keep], xs[keep]
    columns = (xs[:, None] - np.arange(WIDTH)[None, :]) % WIDTH
    same = ~differs(shot[ys[:, None], columns], layer[ys, xs][:, None, :3])
    fraction = same.mean(axis=0)
    best = int(np.argmax(fraction))
    return best, float(fraction[best])


def scrolled(layer, shift):
    """The layer as drawn after scrolling by `shift`."""
    return np.roll(layer, -shift, axis=1)


def distance_ink(shot, sky):
    """The distance display: pixels of the top-right corner that differ from the sky there.
    Returns the ink as (left, top, right, bottom, count) in screen coordinates, or None."""
    shift, _ = layer_shift(shot, sky, SKY_ROWS)
    left = WIDTH - 240
    box = shot[:48, left:]
    expected = scrolled(sky, shift)[:48]
    # A star a pixel off is not ink: compare with the sky one column either side as well.
    ink = differs(box, expected[:, left:])
    for offset in (-1, 1):
        ink &= differs(box, np.roll(expected, offset, axis=1)[:, left:])
    rows, columns = np.nonzero(ink)
    if len(rows) < 15:
        return None
    return left + int(columns.min()), int(rows.min()), left + int(columns.max()), int(rows.max()), len(rows)

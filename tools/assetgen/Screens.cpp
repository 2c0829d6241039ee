/*
 * Composes the start, instructions and high score pictures from the landscape, the props, the
 * runner's frames and pixel lettering. Each public function builds one canvas from back to front:
 * background, title and panels, then figures and captions. Most positions are fixed numbers at
 * half the window's size, chosen together, so a platform's top, the things standing on it and
 * their labels must move as a group. The menu panels take their place from the shared text
 * positions, because the game writes its own text over them.
 */
#include "Screens.h"

#include "Dither.h"
#include "MenuText.h"
#include "Noise.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Props.h"
#include "Runner.h"
#include "Scenery.h"

#include <string>

namespace
{
using namespace Palette;

// Where the game writes its key lines on the start and instructions screens: three lines of 36
// pixels at the font's size, in the window's pixels; halved here, with a margin above and left.
constexpr int MENU_PANEL_X = MenuText::KEYS_X / PIXEL - 14;
constexpr int MENU_PANEL_Y = MenuText::KEYS_Y / PIXEL - 8;
constexpr int MENU_PANEL_WIDTH = 172;
// Three halved lines take 54 rows; with the 8 above them, 6 remain below.
constexpr int MENU_PANEL_HEIGHT = 68;

// The run's landscape, turned sideways by an offset: the layers repeat, so any offset gives a whole picture.
Canvas landscape(int offset)
{
    Canvas layers = Scenery::sky();
    layers.blit(Scenery::mountains(), 0, 0);
    layers.blit(Scenery::dunes(), 0, 0);
    Canvas scene(Scenery::WIDTH, Scenery::HEIGHT);
    for (int y = 0; y < Scenery::HEIGHT; ++y)
    {
        for (int x = 0; x < Scenery::WIDTH; ++x)
        {
            // A positive offset moves the landscape right: with 100, column 100 shows the layers'
            // column 0. With -180, column 0 shows their column 180.
            scene.set(x, y, layers.atWrapped(x - offset, y));
        }
    }
    return scene;
}

void drawPanel(Canvas& canvas, int x, int y, int width, int height)
{
    canvas.fillRect(x, y, width, height, NIGHT2);
    // The smaller fill leaves a frame one pixel wide.
    canvas.fillRect(x + 1, y + 1, width - 2, height - 2, NIGHT0);
    // Two pixels in from every side: at width 10 the columns run from 0 to 9 and the studs sit in
    // 2 and 7.
    for (const Point corner : {Point{x + 2, y + 2}, Point{x + width - 3, y + 2}, Point{x + 2, y + height - 3},
                               Point{x + width - 3, y + height - 3}})
    {
        canvas.set(corner.x, corner.y, ICE_SHADOW);
    }
}

// Big lettering carved from ice: lit at the top, shaded at the bottom, snow on every upper edge, icicles
// under the lower ones and a hard drop shadow.
void drawIceTitle(Canvas& canvas, const std::string& text, int x, int y, int size, int seed)
{
    const int width = PixelFont::textWidth(text, size);
    const int height = PixelFont::GLYPH_HEIGHT * size;
    // Two pixels of margin on the left, right and top, and ten below. The longest icicle takes six
    // rows, so its outline still fits.
    Canvas mask(width + size / 2 + 4, height + 12);
    // Drawn twice, half a stroke apart, for heavier strokes.
    PixelFont::drawText(mask, text, 2, 2, SNOW, size);
    PixelFont::drawText(mask, text, 2 + size / 2, 2, SNOW, size);

    Canvas letters(mask.width(), mask.height());
    for (int my = 0; my < mask.height(); ++my)
    {
        for (int mx = 0; mx < mask.width(); ++mx)
        {
            if (!mask.at(mx, my).isOpaque())
            {
                continue;
            }
            // Position within the lettering, from just above 0 in its top row to just below 1 in
            // its bottom row.
            const double down = (my - 2 + 0.5) / height;
            // The shade sets in at 0.55 of the height and is complete at 0.8.
            Rgba colour = ditherPicksSecond(mx, my, (down - 0.55) * 4.0) ? ICE_SHADOW : ICE;
            if (down < 0.3)
            {
                // Blends the lightest ice into the plain one between 0.2 and 0.3 of the height.
                colour = ditherPicksSecond(mx, my, (down - 0.2) * 10.0) ? ICE : ICE_LIGHT;
            }
            // Gives snow two rows deep on every stroke with a gap above it, inner bars included,
            // and replaces the shading chosen before.
            if (!mask.at(mx, my - 1).isOpaque() || !mask.at(mx, my - 2).isOpaque())
            {
                colour = SNOW;
            }
            letters.set(mx, my, colour);
        }
    }
    for (int mx = 0; mx < mask.width(); ++mx)
    {
        for (int my = 1; my < mask.height(); ++my)
        {
            // Edges are looked up in the mask, not in the letters, so icicles already hung do not
            // count as new edges.
            const bool lowerEdge = mask.at(mx, my - 1).isOpaque() && !mask.at(mx, my).isOpaque();
            if (lowerEdge && hashNoise(mx, my, seed) < 70)
            {
                const int length = 2 + hashNoise(mx, my, seed + 1) % 5;
                for (int d = 0; d < length; ++d)
                {
                    letters.set(mx, my + d, d == 0 ? ICE : ICE_LIGHT);
                }
            }
        }
    }
    // Done after the icicles so that they get a dark edge too, and before the copy so that the
    // shadow includes that edge.
    letters.outline(NIGHT0);
    Canvas shadow = letters;
    for (int sy = 0; sy < shadow.height(); ++sy)
    {
        for (int sx = 0; sx < shadow.width(); ++sx)
        {
            if (shadow.at(sx, sy).isOpaque())
            {
                shadow.set(sx, sy, NIGHT0);
            }
        }
    }
    // Taking off 2 undoes the mask's margin, which puts the lettering itself at (x, y); the shadow
    // falls three pixels right and down.
    canvas.blit(shadow, x - 2 + 3, y - 2 + 3);
    canvas.blit(letters, x - 2, y - 2);
}

void drawCentredText(Canvas& canvas, const std::string& text, int centreX, int y, Rgba colour, int size = 1)
{
    PixelFont::drawText(canvas, text, centreX - PixelFont::textWidth(text, size) / 2, y, colour, size);
}

void drawPlatformRow(Canvas& canvas, int x, int y, int blocks)
{
    for (int i = 0; i < blocks; ++i)
    {
        // Every second block is mirrored so that the same cracks do not repeat side by side.
        const Canvas block = Props::platformBlock(i % 2 == 1);
        canvas.blit(block, x + i * block.width(), y);
    }
}

// Cuts one frame out of a horizontal strip at its full height; the index counts from 0.
Canvas frameOf(const Canvas& strip, int index, int frameWidth)
{
    return strip.cropped(index * frameWidth, 0, frameWidth, strip.height());
}

// A key as the player sees it on the keyboard, with its legend.
void drawKeycap(Canvas& canvas, int x, int y, char legend)
{
    canvas.fillRect(x, y, 15, 15, NIGHT0);
    canvas.fillRect(x + 1, y + 1, 13, 13, ICE_SHADOW);
    // One pixel narrower and two shorter than the shadow fill, which stays visible at the right
    // and bottom as the key's side.
    canvas.fillRect(x + 1, y + 1, 12, 11, ICE_LIGHT);
    canvas.fillRect(x + 2, y + 2, 10, 9, ICE);
    PixelFont::drawText(canvas, std::string(1, legend), x + 5, y + 3, NIGHT0);
}

// A dotted arc from (x, y) rising by height over width, the path of a jump.
void drawJumpArc(Canvas& canvas, int x, int y, int width, int height, Rgba colour)
{
    for (int step = 0; step <= width; step += 3)
    {
        const double t = static_cast<double>(step) / width;
        // A parabola that is 0 at both ends and reaches height in the middle: with height 20, t =
        // 0.25 gives 15 and t = 0.5 gives 20. The width must not be 0, as t divides by it.
        const int dy = static_cast<int>(4.0 * height * t * (1.0 - t));
        canvas.set(x + step, y - dy, colour);
    }
}

void drawStarrySky(Canvas& canvas)
{
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), NIGHT1);
    for (int y = 0; y < canvas.height(); ++y)
    {
        for (int x = 0; x < canvas.width(); ++x)
        {
            if (y < 60 && ditherPicksSecond(x, y, 1.0 - y / 60.0))
            {
                canvas.set(x, y, NIGHT0);
            }
            // Checked after the gradient, so a star can replace either background colour; the
            // second seed thins out the candidates of the first.
            if (hashNoise(x, y, 41) == 0 && hashNoise(x, y, 42) < 90)
            {
                canvas.set(x, y, ICE_SHADOW);
            }
        }
    }
}

void drawJumpLesson(Canvas& canvas)
{
    drawPanel(canvas, 14, 46, 300, 104);
    PixelFont::drawText(canvas, "HOLD", 26, 56, SNOW);
    drawKeycap(canvas, 54, 52, 'X');
    PixelFont::drawText(canvas, "TO JUMP HIGHER", 74, 56, SNOW);
    drawPlatformRow(canvas, 24, 132, 4);
    drawPlatformRow(canvas, 200, 108, 6);
    const Canvas run = Runner::runStrip();
    const Canvas jump = Runner::jumpStrip();
    // The planted foot is on row 31 of the frame, and 101 + 31 = 132 is the platform's top.
    canvas.blit(frameOf(run, 2, Runner::FRAME_WIDTH), 30, 101);
    drawJumpArc(canvas, 52, 124, 70, 20, ICE_SHADOW);
    PixelFont::drawText(canvas, "TAP", 78, 112, ICE_SHADOW);
    // Both arcs leave from the same point to make them comparable: the tap ends near x = 121,
    // while the hold carries on past x = 200, where the higher platform starts.
    drawJumpArc(canvas, 52, 124, 170, 52, WARNING_YELLOW);
    canvas.blit(frameOf(jump, 2, Runner::FRAME_WIDTH), 120, 76);
    PixelFont::drawText(canvas, "HOLD", 154, 78, WARNING_YELLOW);
}

// Three obstacles from `first` on, standing side by side on a platform whose top is at `platformTop`.
void drawObstacleRow(Canvas& canvas, const std::vector<Canvas>& obstacles, int first, int x, int platformTop, int gap)
{
    // Reads three entries without a check, so the list needs at least first + 3 of them.
    // Subtracting each height lets obstacles of different sizes stand on the same line.
    for (int i = first; i < first + 3; ++i)
    {
        const Canvas& obstacle = obstacles[i];
        canvas.blit(obstacle, x, platformTop - obstacle.height());
        x += obstacle.width() + gap;
    }
}

void drawSlowLesson(Canvas& canvas, const std::vector<Canvas>& obstacles)
{
    drawPanel(canvas, 326, 46, 300, 104);
    PixelFont::drawText(canvas, "SMALL ONES SLOW YOU DOWN", 338, 56, WARNING_YELLOW);
    drawPlatformRow(canvas, 344, 132, 17);
    // Starts at index 0, the three small obstacles; the danger lesson starts at 3, the walls.
    drawObstacleRow(canvas, obstacles, 0, 358, 132, 26);
    const Canvas hit = Runner::hitPicture();
    // The hit picture has the size of a jump frame, so it is cut down to the running frame that
    // holds the pose. It stands at 101 for the same reason as the runner in the jump lesson.
    canvas.blit(hit.cropped(0, 0, Runner::FRAME_WIDTH, Runner::RUN_FRAME_HEIGHT), 580, 101);
}

void drawDangerLesson(Canvas& canvas, const std::vector<Canvas>& obstacles)
{
    drawPanel(canvas, 14, 154, 612, 106);
    PixelFont::drawText(canvas, "THESE END THE RUN:", 26, 163, DANGER_RED);
    drawPlatformRow(canvas, 24, 242, 19);
    drawObstacleRow(canvas, obstacles, 3, 36, 242, 20);
    const Canvas ball = Props::snowballStrip();
    // The second arc begins where the first one's width ends, at x = 290, which reads as two
    // bounces in a row.
    for (const Point bounce : {Point{240, 228}, Point{290, 228}})
    {
        drawJumpArc(canvas, bounce.x, bounce.y, 50, 26, ICE_SHADOW);
    }
    // Half the strip's width is one of its two frames. Drawn after the arcs, the ball lies over
    // the dotted path.
    canvas.blit(ball.cropped(0, 0, ball.width() / 2, ball.height()), 304, 206);
    PixelFont::drawText(canvas, "SNOWBALL", 252, 178, SNOW);
    const Canvas spike = Props::iceSpike();
    canvas.blit(spike, 392, 204);
    PixelFont::drawText(canvas, "ICE SPIKE", 410, 190, SNOW);
    canvas.blit(Props::spikeWarning(), 500, 200);
    PixelFont::drawText(canvas, "WATCH THE", 530, 194, WARNING_YELLOW);
    PixelFont::drawText(canvas, "RIGHT EDGE", 530, 204, WARNING_YELLOW);
    PixelFont::drawText(canvas, "AND LISTEN", 530, 214, WARNING_YELLOW);
}

void drawFallLesson(Canvas& canvas)
{
    drawPanel(canvas, 14, 266, 216, 82);
    PixelFont::drawText(canvas, "FALLING ENDS IT TOO", 26, 276, DANGER_RED);
    drawPlatformRow(canvas, 24, 320, 5);
    drawPlatformRow(canvas, 170, 320, 3);
    const Canvas jump = Runner::jumpStrip();
    canvas.blit(frameOf(jump, 3, Runner::FRAME_WIDTH), 118, 300);
    // The path off the platform's end and down through the gap.
    for (int step = 0; step <= 18; step += 3)
    {
        // Falls with the square of the distance, like a thrown body: the drops are 0, 0, 2, 4, 8,
        // 12 and 18, ending 12 rows below the platforms' top.
        canvas.set(104 + step, 314 + step * step / 18, ICE_SHADOW);
    }
}

void drawGiveUpLesson(Canvas& canvas)
{
    drawPanel(canvas, 238, 266, 220, 82);
    PixelFont::drawText(canvas, "HAD ENOUGH?", 250, 276, SNOW);
    drawKeycap(canvas, 250, 294, ',');
    PixelFont::drawText(canvas, "GIVES UP THE RUN", 272, 298, SNOW);
    PixelFont::drawText(canvas, "MIND THE GAPS!", 250, 328, ICE_SHADOW);
}

void drawTrophy(Canvas& canvas, int x, int y)
{
    // Built on its own canvas so that the holes in the handles and the outline concern the trophy
    // alone, not the scene behind it.
    Canvas trophy(64, 86);
    trophy.fillPolygon({{8, 4}, {56, 4}, {52, 30}, {40, 44}, {24, 44}, {12, 30}}, ICE);
    trophy.fillPolygon({{8, 4}, {20, 4}, {22, 40}, {12, 30}}, ICE_LIGHT);
    trophy.fillPolygon({{44, 4}, {56, 4}, {52, 30}, {42, 42}}, ICE_SHADOW);
    trophy.fillRect(8, 4, 48, 3, SNOW);
    trophy.fillEllipse(5, 16, 5, 8, ICE_SHADOW);
    // Clears the middle of the handle. The hole spans columns 3 to 7 and the cup starts at 8, so
    // the cup is not cut.
    trophy.fillEllipse(5, 16, 2, 5, CLEAR);
    trophy.fillEllipse(58, 16, 5, 8, ICE_SHADOW);
    trophy.fillEllipse(58, 16, 2, 5, CLEAR);
    trophy.fillRect(28, 44, 8, 16, ICE_SHADOW);
    trophy.fillRect(28, 44, 3, 16, ICE);
    trophy.fillRect(16, 60, 32, 8, ICE);
    trophy.fillRect(16, 60, 32, 2, ICE_LIGHT);
    trophy.fillRect(10, 68, 44, 16, ICE_DEEP);
    trophy.fillRect(10, 68, 44, 2, ICE_SHADOW);
    trophy.fillRect(22, 72, 20, 8, NIGHT2);
    // A star on the cup.
    trophy.fillPolygon({{32, 12}, {35, 19}, {42, 19}, {36, 24}, {39, 31}, {32, 26}, {25, 31}, {28, 24}, {22, 19}, {29, 19}},
                       WARNING_YELLOW);
    trophy.outline(NIGHT0);
    canvas.blit(trophy, x, y);
}
}

namespace Screens
{
Canvas start()
{
    Canvas screen = landscape(100);
    drawIceTitle(screen, "ICE RUNNER", (Scenery::WIDTH - PixelFont::textWidth("ICE RUNNER", 6)) / 2, 26, 6, 7);
    // The same line in dark, one pixel right and down, has to go first to serve as the shadow of
    // the yellow one.
    drawCentredText(screen, "HOW FAR CAN YOU RUN?", Scenery::WIDTH / 2 + 1, 91, NIGHT0, 2);
    drawCentredText(screen, "HOW FAR CAN YOU RUN?", Scenery::WIDTH / 2, 90, WARNING_YELLOW, 2);

    drawPlatformRow(screen, 0, 296, 14);
    const std::vector<Canvas> obstacles = Props::obstacles();
    screen.blit(obstacles[1], 150, 296 - obstacles[1].height());
    screen.blit(obstacles[0], 196, 296 - obstacles[0].height());
    const Canvas run = Runner::runStrip();
    // Drawn at double size, hence twice the frame height; the extra 2 sinks the figure by one
    // enlarged row into the platform's edge.
    screen.blit(frameOf(run, 0, Runner::FRAME_WIDTH), 40, 296 - Runner::RUN_FRAME_HEIGHT * 2 + 2, 2);
    drawPlatformRow(screen, 268, 240, 8);
    screen.blit(obstacles[3], 360, 240 - obstacles[3].height());
    const Canvas ball = Props::snowballStrip();
    screen.blit(ball.cropped(0, 0, ball.width() / 2, ball.height()), 300, 200);

    // Last, so that no scenery or figure covers the area kept for the key lines.
    drawPanel(screen, MENU_PANEL_X, MENU_PANEL_Y, MENU_PANEL_WIDTH, MENU_PANEL_HEIGHT);
    return screen;
}

Canvas instructions()
{
    Canvas screen(Scenery::WIDTH, Scenery::HEIGHT);
    drawStarrySky(screen);
    drawIceTitle(screen, "HOW TO RUN", (Scenery::WIDTH - PixelFont::textWidth("HOW TO RUN", 4)) / 2, 8, 4, 11);
    // Made once and shared by the two lessons that show obstacles.
    const std::vector<Canvas> obstacles = Props::obstacles();
    drawJumpLesson(screen);
    drawSlowLesson(screen, obstacles);
    drawDangerLesson(screen, obstacles);
    drawFallLesson(screen);
    drawGiveUpLesson(screen);
    // The same rectangle as on the start screen, so the key lines fit both pictures.
    drawPanel(screen, MENU_PANEL_X, MENU_PANEL_Y, MENU_PANEL_WIDTH, MENU_PANEL_HEIGHT);
    return screen;
}

Canvas highscores()
{
    Canvas screen = landscape(-180);
    // The table: ten lines around the middle of the window and the key line below them, halved here.
    drawPanel(screen, MenuText::MIDDLE_X / PIXEL - 22, 80, 204, 220);
    // Centred on x = 400 and not on the picture's middle, to sit with the table on the right.
    drawIceTitle(screen, "HIGH SCORES", 400 - PixelFont::textWidth("HIGH SCORES", 4) / 2, 22, 4, 13);
    drawPlatformRow(screen, 110, 250, 9);
    // 86 is the height of the trophy's canvas, so its lower edge meets the platform's top at 250.
    drawTrophy(screen, 150, 250 - 86);
    drawPlatformRow(screen, 520, 290, 8);
    const Canvas jump = Runner::jumpStrip();
    // The take-off frame at double size: the lowest foot row, 34, lands at 170 + 68 = 238, well
    // above the platform at 290, so the runner hangs in the air.
    screen.blit(frameOf(jump, 0, Runner::FRAME_WIDTH), 560, 170, 2);
    return screen;
}
}

#include "Props.h"

#include "AssetTable.h"
#include "Dither.h"
#include "Noise.h"
#include "Palette.h"

#include <cmath>

namespace
{
using namespace Palette;

constexpr int TILE = 16;
constexpr int BALL_SIZE = 20;
// The game's tile is a row of blocks: a run opens on a platform of ten tiles, which has to reach
// past the line where the next platform is due, or the opening gap could never be jumped.
constexpr int BLOCKS_PER_TILE = 4;

void paintTileLip(Canvas& tile)
{
    // Depth of the snow lip per column; the first and last columns match so tiles join.
    static const int LIP[TILE] = {4, 4, 5, 5, 4, 3, 3, 4, 5, 6, 5, 4, 3, 3, 4, 4};
    for (int x = 0; x < TILE; ++x)
    {
        for (int y = 0; y < LIP[x]; ++y)
        {
            Rgba colour = y == 0 ? SNOW : (y == LIP[x] - 1 ? SNOW_SHADE : SNOW);
            if (y == 1 && (x % 5 == 2))
            {
                colour = ICE_LIGHT;
            }
            tile.set(x, y, colour);
        }
        tile.set(x, LIP[x], ICE);
    }
}

// Every other block has its glints and cracks mirrored, so a long platform does not look stamped.
void paintTileBody(Canvas& tile, bool mirrored)
{
    auto at = [mirrored](int x, int y) { return Point{mirrored ? TILE - 1 - x : x, y}; };
    for (int y = 5; y < TILE; ++y)
    {
        for (int x = 0; x < TILE; ++x)
        {
            if (!tile.at(x, y).isOpaque())
            {
                tile.set(x, y, ditherPicksSecond(x, y, (y - 10) / 6.0) ? ICE_DEEP : ICE_SHADOW);
            }
        }
    }
    // Glints on the ice face and cracks running down into the dark.
    tile.line(at(2, 7), at(4, 7), ICE);
    tile.line(at(9, 9), at(10, 8), ICE);
    tile.line(at(11, 8), at(11, 8), ICE_LIGHT);
    tile.line(at(5, 8), at(6, 11), ICE_DEEP);
    tile.line(at(6, 11), at(5, 14), NIGHT2);
    tile.line(at(6, 11), at(8, 13), ICE_DEEP);
    tile.line(at(13, 10), at(12, 13), ICE_DEEP);
    tile.line(at(12, 13), at(13, 14), NIGHT2);
    tile.fillRect(0, TILE - 1, TILE, 1, NIGHT2);
}

// Outlined, then cut to the outline: the picture's area is what the game measures, so it must be exactly
// what the player sees.
Canvas outlined(Canvas shape, Rgba rim)
{
    shape.outline(rim);
    return shape.trimmed();
}

Canvas snowLump()
{
    Canvas lump(20, 12);
    for (int x = 1; x < 19; ++x)
    {
        const double across = (x + 0.5 - 10.0) / 9.0;
        const int height = static_cast<int>(std::lround(10.5 * std::sqrt(std::max(0.0, 1.0 - across * across)) +
                                                        (x == 6 || x == 7 ? 1 : 0)));
        const int top = 11 - std::max(2, height);
        for (int y = top; y < 11; ++y)
        {
            Rgba colour = SNOW_SHADE;
            if (y - top < 2 && x < 13)
            {
                colour = SNOW;
            }
            else if (x > 12 || y > 8)
            {
                colour = ditherPicksSecond(x, y, 0.5) ? ICE : SNOW_SHADE;
            }
            lump.set(x, y, colour);
        }
    }
    lump.set(5, 4, ICE_LIGHT);
    lump.set(8, 3, ICE_LIGHT);
    lump.fillRect(1, 11, 18, 1, ICE);
    return outlined(lump, ICE_DEEP);
}

Canvas snowman()
{
    Canvas man(16, 24);
    man.fillEllipse(8, 17, 6, 5, SNOW_SHADE);
    man.fillEllipse(7, 16, 5, 4, SNOW);
    man.fillEllipse(8, 8, 4, 4, SNOW_SHADE);
    man.fillEllipse(7, 7, 3, 3, SNOW);
    // Coal eyes, carrot nose pointing the way the runner comes from, a red scarf and a stick arm.
    man.set(8, 6, NIGHT0);
    man.set(10, 6, NIGHT0);
    man.fillRect(11, 8, 3, 1, CARROT);
    man.fillRect(3, 12, 11, 2, PARKA);
    man.fillRect(4, 14, 2, 3, PARKA_DARK);
    man.set(8, 16, NIGHT2);
    man.set(8, 19, NIGHT2);
    man.line({2, 15}, {1, 12}, FROZEN_WOOD_DARK);
    man.fillRect(4, 2, 8, 1, NIGHT2);
    man.fillRect(5, 1, 6, 1, NIGHT2);
    man.fillRect(2, 22, 12, 1, SNOW_SHADE);
    return outlined(man, ICE_DEEP);
}

Canvas iceChunk()
{
    Canvas chunk(18, 14);
    chunk.fillPolygon({{1, 13}, {1, 8}, {4, 4}, {8, 1}, {10, 3}, {13, 2}, {17, 8}, {17, 13}}, ICE);
    chunk.fillPolygon({{1, 9}, {4, 4}, {8, 1}, {9, 7}}, ICE_LIGHT);
    chunk.fillPolygon({{10, 7}, {13, 2}, {17, 8}, {17, 13}, {12, 13}}, ICE_SHADOW);
    chunk.line({8, 1}, {9, 7}, SNOW);
    chunk.line({9, 7}, {11, 12}, ICE_SHADOW);
    chunk.line({2, 12}, {9, 12}, ICE_SHADOW);
    chunk.set(4, 7, SNOW);
    return outlined(chunk, ICE_DEEP);
}

void paintBrick(Canvas& wall, int x, int y, int width, int height)
{
    wall.fillRect(x, y, width, height, ICE_SHADOW);
    wall.fillRect(x, y, width, 1, ICE);
    wall.fillRect(x, y, 1, height, ICE);
    wall.fillRect(x, y + height - 1, width, 1, ICE_DEEP);
    wall.fillRect(x + width - 1, y, 1, height, ICE_DEEP);
    wall.set(x + 1, y + 1, ICE_LIGHT);
    wall.set(x + 2, y + 1, ICE_LIGHT);
}

Canvas iceWall()
{
    Canvas wall(40, 64);
    const int rowTops[] = {10, 21, 32, 43, 54};
    for (int row = 0; row < 5; ++row)
    {
        const int top = rowTops[row];
        const int offset = row % 2 == 0 ? 0 : 9;
        wall.fillRect(1, top, 38, 10, NIGHT2);
        for (int x = 1 - offset; x < 39; x += 19)
        {
            const int left = std::max(1, x);
            const int right = std::min(38, x + 17);
            paintBrick(wall, left, top, right - left + 1, 10);
        }
    }
    wall.fillRect(1, 63, 38, 0, NIGHT2);
    // A crown of jagged ice along the top, with snow caught between the points.
    std::vector<Point> crown = {{1, 11}};
    const int peaks[][2] = {{4, 2}, {9, 6}, {13, 1}, {18, 7}, {23, 3}, {28, 7}, {32, 1}, {36, 6}};
    for (const auto& peak : peaks)
    {
        crown.push_back({peak[0], peak[1]});
        crown.push_back({peak[0] + 2, peak[1] + 4});
    }
    crown.push_back({38, 11});
    wall.fillPolygon(crown, ICE);
    for (const auto& peak : peaks)
    {
        wall.line({peak[0], peak[1] + 1}, {peak[0], peak[1] + 5}, ICE_LIGHT);
    }
    wall.fillRect(1, 10, 38, 2, SNOW);
    // Icicles hanging from the seams.
    for (int x : {6, 17, 29})
    {
        wall.line({x, 21}, {x, 24}, ICE_LIGHT);
        wall.line({x + 1, 21}, {x + 1, 22}, ICE);
    }
    return outlined(wall, NIGHT0);
}

void paintCrate(Canvas& stack, int x, int y, int width, int height)
{
    stack.fillRect(x, y, width, height, FROZEN_WOOD);
    for (int plank = 1; plank < 4; ++plank)
    {
        stack.fillRect(x + 2, y + plank * height / 4, width - 4, 1, FROZEN_WOOD_DARK);
    }
    stack.fillRect(x, y, width, 2, FROZEN_WOOD_DARK);
    stack.fillRect(x, y + height - 2, width, 2, FROZEN_WOOD_DARK);
    stack.fillRect(x, y, 2, height, FROZEN_WOOD_DARK);
    stack.fillRect(x + width - 2, y, 2, height, FROZEN_WOOD_DARK);
    stack.line({x + 2, y + height - 3}, {x + width - 3, y + 2}, FROZEN_WOOD_LIGHT, 2);
    // Frost on the lid and the corners, a red danger mark stencilled on the side.
    stack.fillRect(x, y, width, 1, SNOW);
    stack.fillRect(x + 1, y + 1, width - 2, 1, ICE);
    stack.set(x + 3, y + 2, ICE);
    stack.set(x + width - 8, y + 2, ICE);
    stack.fillRect(x + 4, y + height - 9, 3, 3, DANGER_RED);
    stack.set(x + 5, y + height - 8, WARNING_YELLOW);
}

Canvas crateStack()
{
    Canvas stack(52, 52);
    paintCrate(stack, 1, 27, 25, 24);
    paintCrate(stack, 26, 27, 25, 24);
    paintCrate(stack, 14, 4, 24, 23);
    // A snow cap on the top crate and icicles hanging from the lids below it.
    stack.fillEllipse(26, 3, 12, 2, SNOW);
    stack.fillRect(15, 3, 22, 2, SNOW);
    stack.set(18, 2, SNOW_SHADE);
    stack.set(30, 2, SNOW_SHADE);
    for (int x : {4, 9, 42, 47})
    {
        stack.line({x, 29}, {x, 31}, ICE_LIGHT);
    }
    stack.fillRect(1, 26, 13, 1, SNOW);
    stack.fillRect(38, 26, 13, 1, SNOW);
    return outlined(stack, NIGHT0);
}

Canvas iceBoulder()
{
    Canvas boulder(56, 48);
    // A cluster of dark crystals; the tallest leans forward.
    boulder.fillPolygon({{1, 47}, {3, 30}, {10, 20}, {20, 17}, {34, 18}, {46, 24}, {55, 34}, {55, 47}}, ICE_DEEP);
    boulder.fillPolygon({{12, 24}, {17, 3}, {22, 1}, {26, 22}}, ICE_SHADOW);
    boulder.fillPolygon({{24, 22}, {33, 6}, {38, 8}, {36, 24}}, ICE_DEEP);
    boulder.fillPolygon({{36, 26}, {48, 14}, {51, 16}, {46, 30}}, ICE_SHADOW);
    boulder.fillPolygon({{2, 34}, {4, 21}, {9, 26}}, ICE_SHADOW);
    boulder.line({17, 4}, {14, 22}, ICE_LIGHT);
    boulder.line({33, 7}, {27, 21}, ICE);
    boulder.line({48, 15}, {38, 26}, ICE);
    boulder.line({4, 22}, {3, 32}, ICE);
    // Facets on the body: lit faces to the left, the rest in deep shadow.
    boulder.fillPolygon({{3, 45}, {6, 31}, {16, 40}}, ICE_SHADOW);
    boulder.fillPolygon({{18, 45}, {27, 29}, {33, 45}}, NIGHT3);
    boulder.fillPolygon({{35, 45}, {45, 33}, {53, 45}}, NIGHT2);
    boulder.line({6, 31}, {16, 40}, ICE);
    boulder.line({27, 29}, {18, 45}, ICE_SHADOW);
    boulder.line({45, 33}, {35, 45}, NIGHT3);
    boulder.fillRect(2, 46, 52, 1, NIGHT2);
    boulder.set(19, 8, SNOW);
    boulder.set(8, 34, ICE_LIGHT);
    return outlined(boulder, NIGHT0);
}

void paintSnowball(Canvas& strip, int left, double turn)
{
    const double centre = 10.0;
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double distance = std::hypot(dx, dy);
            if (distance > 9.0)
            {
                continue;
            }
            // Light from the upper left: brightest there, darkest at the lower right rim.
            const double light = (-dx - dy) / 12.7 + (9.0 - distance) / 9.0;
            Rgba colour = SNOW_SHADE;
            if (light > 0.9)
            {
                colour = ICE_LIGHT;
            }
            else if (light > 0.35)
            {
                colour = SNOW;
            }
            else if (light < -0.35)
            {
                colour = ICE_SHADOW;
            }
            else if (light < 0.0)
            {
                colour = ICE;
            }
            strip.set(left + x, y, colour);
        }
    }
    // Three packed clumps on the surface; turning them shows the ball rolling.
    for (int lump = 0; lump < 3; ++lump)
    {
        const double angle = (lump / 3.0 + turn) * 6.283185307179586;
        const double radius = lump == 0 ? 3.5 : 5.5;
        const int x = left + static_cast<int>(std::lround(centre - 1.0 + radius * std::cos(angle)));
        const int y = static_cast<int>(std::lround(centre - 1.0 + radius * std::sin(angle)));
        strip.fillRect(x, y, 2, 2, ICE_SHADOW);
        strip.set(x, y, ICE);
        strip.set(x + 2, y + 1, ICE);
        strip.set(x - 1, y, ICE_LIGHT);
    }
}
}

namespace Props
{
Canvas platformBlock(bool mirrored)
{
    Canvas block(TILE, TILE);
    paintTileLip(block);
    paintTileBody(block, mirrored);
    return block;
}

Canvas platformTile()
{
    Canvas tile(TILE * BLOCKS_PER_TILE, TILE);
    for (int i = 0; i < BLOCKS_PER_TILE; ++i)
    {
        tile.blit(platformBlock(i % 2 == 1), i * TILE, 0);
    }
    return tile;
}

std::vector<Canvas> obstacles()
{
    return {snowLump(), snowman(), iceChunk(), iceWall(), crateStack(), iceBoulder()};
}

Canvas snowballStrip()
{
    const int frames = AssetTable::picture(AssetTable::Id::BMP_GAME_SNOWBALL).frames;
    Canvas strip(BALL_SIZE * frames, BALL_SIZE);
    for (int frame = 0; frame < frames; ++frame)
    {
        Canvas ball(BALL_SIZE, BALL_SIZE);
        paintSnowball(ball, 0, frame * -0.125);
        ball.outline(NIGHT0);
        strip.blit(ball, frame * BALL_SIZE, 0);
    }
    return strip;
}

Canvas iceSpike()
{
    Canvas spike(88, 16);
    const std::vector<Point> outlineOfSpike = {{1, 8},   {64, 2},  {70, 1},  {73, 3},  {79, 1},  {78, 5},
                                               {86, 8},  {78, 11}, {79, 14}, {73, 13}, {70, 15}, {64, 14}};
    spike.fillPolygon(outlineOfSpike, ICE);
    for (int x = 1; x < 87; ++x)
    {
        for (int y = 9; y < 16; ++y)
        {
            if (spike.at(x, y).isOpaque() && ditherPicksSecond(x, y, (y - 8) / 3.0))
            {
                spike.set(x, y, ICE_SHADOW);
            }
        }
    }
    // A bright edge along the top, sharpest at the tip, and frost at the broken-off back end.
    spike.line({2, 8}, {64, 3}, ICE_LIGHT);
    spike.line({2, 8}, {22, 7}, SNOW);
    spike.line({66, 4}, {77, 7}, ICE_LIGHT);
    spike.line({68, 12}, {77, 9}, ICE_DEEP);
    spike.line({10, 9}, {64, 12}, ICE_SHADOW);
    spike.outline(NIGHT0);
    return spike.trimmed();
}

Canvas spikeWarning()
{
    Canvas sign(20, 18);
    sign.fillPolygon({{10, 0}, {20, 18}, {0, 18}}, DANGER_RED);
    sign.fillPolygon({{10, 4}, {17, 16}, {3, 16}}, WARNING_YELLOW);
    sign.fillRect(9, 6, 2, 6, NIGHT0);
    sign.fillRect(9, 13, 2, 2, NIGHT0);
    return sign.trimmed();
}
}

/*
 * Paints the sky, the mountains and the dunes, each on a new canvas and from back to front, so
 * that later shapes cover earlier ones. Skylines and drifts are computed as one height per column
 * and filled downwards. The layers close on themselves through periodic curves, wrapped pixels and
 * a ridge whose last point repeats its first. Random numbers come from fixed seeds and are used up
 * in order, so an added or removed draw changes everything drawn after it from the same generator.
 */
#include "Scenery.h"

#include "Dither.h"
#include "Noise.h"
#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace Palette;

// A band reaches down to the next one's top, so the list must run from top to bottom.
struct Band
{
    int top;
    Rgba colour;
};

void paintSkyBands(Canvas& sky)
{
    const std::vector<Band> bands = {{0, NIGHT0},   {50, NIGHT1},  {100, NIGHT2},
                                     {145, NIGHT3}, {185, NIGHT4}, {220, DUSK}};
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        // The last band has no successor and runs to the bottom of the picture.
        const int bottom = i + 1 < bands.size() ? bands[i + 1].top : Scenery::HEIGHT;
        sky.fillRect(0, bands[i].top, Scenery::WIDTH, bottom - bands[i].top, bands[i].colour);
    }
    const int blendRows = 8;
    for (std::size_t i = 1; i < bands.size(); ++i)
    {
        // Eight rows straddle the border: for the band at 50 they are rows 46 to 53. The lower
        // colour's share climbs from 0.0625 to 0.9375.
        const int first = bands[i].top - blendRows / 2;
        for (int y = first; y < first + blendRows; ++y)
        {
            const double share = (y - first + 0.5) / blendRows;
            for (int x = 0; x < Scenery::WIDTH; ++x)
            {
                sky.set(x, y, ditherPicksSecond(x, y, share) ? bands[i].colour : bands[i - 1].colour);
            }
        }
    }
}

void paintStars(Canvas& sky)
{
    Random random(0x57a125);
    for (int i = 0; i < 140; ++i)
    {
        // Three draws per star, always in this order: column, row, brightness.
        const int x = random.between(0, Scenery::WIDTH - 1);
        const int y = random.between(2, 200);
        // About 55 in 100 stars are dim, 35 brighter, and 10 get a white centre with four dim
        // arms. An arm may cross the side edge, hence the wrapped writes.
        const double kind = random.unit();
        if (kind < 0.55)
        {
            sky.setWrapped(x, y, ICE_SHADOW);
        }
        else if (kind < 0.9)
        {
            sky.setWrapped(x, y, ICE);
        }
        else
        {
            sky.setWrapped(x, y, SNOW);
            sky.setWrapped(x - 1, y, ICE_SHADOW);
            sky.setWrapped(x + 1, y, ICE_SHADOW);
            sky.setWrapped(x, y - 1, ICE_SHADOW);
            sky.setWrapped(x, y + 1, ICE_SHADOW);
        }
    }
}

// A curtain of light hanging from a wavy lower edge, brightest at the edge and fading upwards.
void paintAurora(Canvas& sky)
{
    for (int x = 0; x < Scenery::WIDTH; ++x)
    {
        const double strength =
            0.55 + periodicCurve(x, Scenery::WIDTH, {{0.35, 1, 0.8}, {0.15, 3, 2.2}, {0.08, 23, 0.4}});
        const int edge = static_cast<int>(std::lround(
            118 + periodicCurve(x, Scenery::WIDTH, {{14, 2, 0.6}, {7, 5, 1.7}, {2.5, 11, 0.2}})));
        // The minimum of 4 keeps the division by length below valid and the curtain visible in
        // weak columns.
        const double length =
            std::max(4.0, 44 * strength + periodicCurve(x, Scenery::WIDTH, {{6, 13, 1.1}, {4, 29, 2.7}}));
        for (int d = 0; d < static_cast<int>(length); ++d)
        {
            const int y = edge - d;
            const double height = d / length;
            // Coverage falls with the square of the height: at strength 0.5 it is 0.8 at the edge
            // and 0.6 halfway up. Skipped pixels keep the sky and stars behind them.
            if (!ditherPicksSecond(x, y, std::min(1.0, strength * 1.6) * (1.0 - height * height)))
            {
                continue;
            }
            if (d < 2 && strength > 0.45)
            {
                sky.set(x, y, AURORA_LIGHT);
            }
            else if (height < 0.35 && strength > 0.3)
            {
                sky.set(x, y, AURORA);
            }
            else
            {
                sky.set(x, y, AURORA_DEEP);
            }
        }
    }
}

void paintMoon(Canvas& sky)
{
    const int cx = 500;
    const int cy = 40;
    for (int y = cy - 14; y <= cy + 14; ++y)
    {
        for (int x = cx - 14; x <= cx + 14; ++x)
        {
            // A crescent is one disc minus another set up and to the left. The centre (500, 40) is
            // about 8.1 from the second disc's centre and stays sky; (510, 45) is 11.2 and 19.2
            // away and is painted.
            const double lit = std::hypot(x - cx, y - cy);
            const double shade = std::hypot(x - (cx - 7), y - (cy - 4));
            if (lit <= 13.5 && shade > 12.5)
            {
                sky.set(x, y, shade > 14.5 ? ICE_LIGHT : ICE);
            }
        }
    }
}

struct RidgePoint
{
    double x;
    double y;
};

// Holds the coarse points from before the roughening, so a shadow follows the broad shape of the
// mountain and not its small notches.
struct Face
{
    RidgePoint summit;
    RidgePoint valley;  // the low point to the right of the summit
};

struct Ridge
{
    std::vector<int> top;     // the skyline's y for every column
    std::vector<Face> faces;  // the slopes that turn away from the light
};

// Alternating summits and valleys around the width, roughened by midpoint displacement; the last point
// repeats the first one width further on, so the skyline closes on itself.
Ridge makeRidge(Random& random, int summits, int summitTop, int summitLow, int valleyTop, int valleyLow)
{
    const double spacing = static_cast<double>(Scenery::WIDTH) / summits;
    std::vector<RidgePoint> coarse;
    Ridge ridge;
    for (int i = 0; i < summits; ++i)
    {
        // Summits sit a quarter into their slot and valleys three quarters, with a small shift.
        // The x values must keep rising, since the column lookup below searches and divides by
        // their distances. Braces evaluate left to right, so x is drawn before y.
        const RidgePoint summit{i * spacing + random.between(-8, 8) + spacing / 4,
                                static_cast<double>(random.between(summitTop, summitLow))};
        const RidgePoint valley{i * spacing + spacing * 3 / 4 + random.between(-6, 6),
                                static_cast<double>(random.between(valleyTop, valleyLow))};
        coarse.push_back(summit);
        coarse.push_back(valley);
        ridge.faces.push_back({summit, valley});
    }
    coarse.push_back({coarse[0].x + Scenery::WIDTH, coarse[0].y});

    std::vector<RidgePoint> fine = {coarse[0]};
    for (std::size_t i = 0; i + 1 < coarse.size(); ++i)
    {
        std::vector<RidgePoint> segment = {coarse[i], coarse[i + 1]};
        // Four passes cut every segment into 16 pieces.
        for (int pass = 0; pass < 4; ++pass)
        {
            std::vector<RidgePoint> split = {segment[0]};
            for (std::size_t j = 0; j + 1 < segment.size(); ++j)
            {
                const double span = segment[j + 1].x - segment[j].x;
                // The middle moves up or down by at most 15 percent of the span, so a span of 40
                // shifts by up to 6 and later passes add ever finer detail. Its x stays exactly
                // halfway, which preserves the order.
                const RidgePoint middle{(segment[j].x + segment[j + 1].x) / 2,
                                        (segment[j].y + segment[j + 1].y) / 2 + (random.unit() - 0.5) * span * 0.3};
                split.push_back(middle);
                split.push_back(segment[j + 1]);
            }
            segment = split;
        }
        // The first point is skipped because the previous segment already ended with it.
        fine.insert(fine.end(), segment.begin() + 1, segment.end());
    }

    ridge.top.resize(Scenery::WIDTH);
    for (int x = 0; x < Scenery::WIDTH; ++x)
    {
        // Columns left of the first summit are looked up one width further on, in the stretch that
        // leads to the repeated point.
        const double at = x < fine[0].x ? x + Scenery::WIDTH : x;
        std::size_t j = 0;
        while (fine[j + 1].x < at)
        {
            ++j;
        }
        const double t = (at - fine[j].x) / (fine[j + 1].x - fine[j].x);
        ridge.top[x] = static_cast<int>(std::lround(fine[j].y + t * (fine[j + 1].y - fine[j].y)));
    }
    return ridge;
}

// Light comes from the left: the slope right of each summit lies in a shadow wedge between a crease running
// down and to the right from the summit and a line running down and to the left from the next valley.
bool inShadow(const Ridge& ridge, int x, int y)
{
    for (const Face& face : ridge.faces)
    {
        // Checking a copy one width to either side carries a shadow across the seam.
        for (int copy = -1; copy <= 1; ++copy)
        {
            const double shift = copy * Scenery::WIDTH;
            const double crease = face.summit.x + shift + (y - face.summit.y) * 0.45 + hashNoise(y, 0, 3) % 3 - 1;
            // Straight down until the valley's height, then 0.8 to the left per row. Leaving out
            // the jitter, summit (100, 100) and valley (150, 160) give a shadow from 127 to 150 at
            // row 160, and none at row 180, where the crease at 136 has passed the foot at 134.
            const double foot = face.valley.x + shift - std::max(0.0, y - face.valley.y) * 0.8;
            if (y >= face.summit.y && x > crease && x < foot)
            {
                return true;
            }
        }
    }
    return false;
}

// Filled by position in mountains(), so the order of the fields matters.
struct RangeColours
{
    Rgba body;
    Rgba lit;
    Rgba shadow;
    Rgba snowLit;
    Rgba snowShadow;
    Rgba snowCrest;
};

void paintRange(Canvas& layer, const Ridge& ridge, int snowLine, const RangeColours& colours, int seed)
{
    for (int x = 0; x < Scenery::WIDTH; ++x)
    {
        const int top = ridge.top[x];
        // Higher peaks carry deeper snow: a top at 120 under a snow line of 150 gets 20 rows plus
        // a little noise shared by pairs of columns. Tops at or below the line stay bare.
        const int capDepth = top < snowLine ? (snowLine - top) * 2 / 3 + hashNoise(x / 2, 0, seed) % 4 : 0;
        for (int y = top; y < Scenery::HEIGHT; ++y)
        {
            const bool shadow = inShadow(ridge, x, y);
            const bool snow = y - top < capDepth;
            Rgba colour = shadow ? colours.shadow : colours.body;
            if (snow)
            {
                colour = shadow ? colours.snowShadow : (y == top ? colours.snowCrest : colours.snowLit);
            }
            else if (!shadow && y - top < 3)
            {
                colour = colours.lit;
            }
            layer.set(x, y, colour);
        }
    }
}

double driftTop(int x, double base, std::initializer_list<Wave> waves)
{
    return base + periodicCurve(x, Scenery::WIDTH, waves);
}

// A snow-laden fir: a sawtooth of tiers, lit on the left, with snow on the lit half of every tier's edge.
void paintPine(Canvas& layer, int x, int base, int height)
{
    layer.setWrapped(x, base, ROCK_DARK);
    layer.setWrapped(x, base - 1, ROCK_DARK);
    for (int row = 0; row < height; ++row)
    {
        const int y = base - 2 - row;
        const int tierRow = row % 5;
        // A tier starts wide and narrows by about one pixel per row. For height 20 the half width
        // is 8 at row 0 and 6 at row 5, where the next tier begins.
        const int halfWidth = std::max(0, static_cast<int>((height - row) * 0.3 + 2.0 - tierRow * 0.7));
        for (int dx = -halfWidth; dx <= halfWidth; ++dx)
        {
            const bool snow = tierRow == 0 && dx < -halfWidth / 3;
            layer.setWrapped(x + dx, y, snow ? SNOW_SHADE : (dx < 0 ? NIGHT3 : NIGHT2));
        }
    }
    layer.setWrapped(x, base - 2 - height, SNOW_SHADE);
}

void paintBackDrift(Canvas& layer)
{
    for (int x = 0; x < Scenery::WIDTH; ++x)
    {
        const int top = static_cast<int>(std::lround(driftTop(x, 252, {{6, 2, 1.0}, {4, 5, 0.2}, {1.5, 11, 2.5}})));
        layer.fillRect(x, top, 1, Scenery::HEIGHT - top, DRIFT_SHADOW);
        layer.set(x, top, DRIFT);
    }
    Random random(0x91e5);
    for (int i = 0; i < 11; ++i)
    {
        const int x = random.between(0, Scenery::WIDTH - 1);
        // The same curve as the drift above, so both must change together; the extra 4 plants the
        // trunk a little below the crest.
        const int base = static_cast<int>(std::lround(driftTop(x, 252, {{6, 2, 1.0}, {4, 5, 0.2}, {1.5, 11, 2.5}}))) + 4;
        paintPine(layer, x, base, random.between(14, 26));
    }
}

void paintFrontDrift(Canvas& layer)
{
    const std::initializer_list<Wave> shape = {{9, 3, 0.4}, {5, 7, 2.1}, {2, 13, 0.9}};
    for (int x = 0; x < Scenery::WIDTH; ++x)
    {
        const double top = driftTop(x, 284, shape);
        // Measured over four columns. As y grows downwards, a negative value means ground that
        // rises to the right and so faces the light from the left.
        const double slope = driftTop(x + 2, 284, shape) - driftTop(x - 2, 284, shape);
        const int crest = static_cast<int>(std::lround(top));
        for (int y = crest; y < Scenery::HEIGHT; ++y)
        {
            const int depth = y - crest;
            Rgba colour = DRIFT;
            if (depth == 0)
            {
                colour = slope < 0 ? SNOW : SNOW_SHADE;
            }
            else if (depth < 3)
            {
                colour = SNOW_SHADE;
            }
            else if (slope > 0.6 && depth < 12 && ditherPicksSecond(x, y, 1.0 - depth / 12.0))
            {
                colour = DRIFT_SHADOW;
            }
            else if (y > 336 && ditherPicksSecond(x, y, (y - 336) / 8.0))
            {
                colour = DRIFT_SHADOW;
            }
            // Tested last so that a glint can replace whichever colour was chosen, but never on
            // the crest or the three rows under it.
            if (depth > 3 && hashNoise(x, y, 17) == 0)
            {
                colour = ICE_LIGHT;
            }
            layer.set(x, y, colour);
        }
    }
}
}

namespace Scenery
{
Canvas sky()
{
    Canvas sky(WIDTH, HEIGHT);
    paintSkyBands(sky);
    paintStars(sky);
    // The aurora and the moon go over the stars, which would otherwise shine in front of them.
    paintAurora(sky);
    paintMoon(sky);
    return sky;
}

Canvas mountains()
{
    Canvas layer(WIDTH, HEIGHT);
    // Both ranges draw from this one generator, so a change to the far ridge also reshapes the
    // near one.
    Random random(0x3a11);
    const Ridge far = makeRidge(random, 7, 100, 140, 160, 185);
    paintRange(layer, far, 150, {NIGHT3, NIGHT4, NIGHT2, ICE_SHADOW, NIGHT4, ICE}, 1);
    const Ridge near = makeRidge(random, 5, 135, 170, 205, 230);
    paintRange(layer, near, 195, {ROCK, ROCK_LIGHT, ROCK_DARK, ICE_LIGHT, ICE_SHADOW, SNOW}, 2);
    return layer;
}

Canvas dunes()
{
    Canvas layer(WIDTH, HEIGHT);
    paintBackDrift(layer);
    paintFrontDrift(layer);
    return layer;
}
}

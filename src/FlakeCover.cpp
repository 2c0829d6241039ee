#include "FlakeCover.h"

#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// The renderer places vertices to this fraction of a pixel.
const int64_t PIXEL = 256;
// Pixel centres lie half a pixel into their pixels.
const float CENTRE_OFFSET = 0.5f;
// A flake's pixels span at most this many rows and columns, and so fit in a mask of bits.
const int MOST_PIXELS_ACROSS = 8;
// Rounding moves the centre and each corner of the fan by less than this many 1/256 of a pixel.
const double ROUNDING_REACH = 1;
// Centres nearer the fan's centre than the middles of its edges are inside it, and those further
// than its corners outside: only those between need the edges themselves.
const double SURELY_INSIDE =
    FlakeCover::RADIUS * PIXEL * std::cos(ALLEGRO_PI / (FlakeCover::ARC_POINTS - 1)) - 2 * ROUNDING_REACH;
const double SURELY_OUTSIDE = FlakeCover::RADIUS * PIXEL + 2 * ROUNDING_REACH;
const int64_t SURELY_INSIDE_SQUARED = static_cast<int64_t>(SURELY_INSIDE * SURELY_INSIDE);
const int64_t SURELY_OUTSIDE_SQUARED = static_cast<int64_t>(std::ceil(SURELY_OUTSIDE * SURELY_OUTSIDE));
const int64_t REACH = static_cast<int64_t>(std::ceil(SURELY_OUTSIDE));

// The projection to -1 .. 1 rounds twice, as two steps; the viewport back rounds once, as a
// fused multiply-add. In double, the viewport step is exact before its one rounding to float: the
// projected position is a multiple of 2^-24 no larger than 2.
float throughViewport(float position, int size)
{
    const float projected = position * (2.0f / size) - 1.0f;
    const double half = size / 2.0;
    return static_cast<float>(projected * half + half);
}

int64_t toSubpixels(float position)
{
    return std::llrint((position - CENTRE_OFFSET) * static_cast<float>(PIXEL));
}

int64_t floorToPixel(int64_t subpixels)
{
    return subpixels >= 0 ? subpixels / PIXEL : -((-subpixels + PIXEL - 1) / PIXEL);
}

int64_t ceilToPixel(int64_t subpixels)
{
    return -floorToPixel(-subpixels);
}

template <typename Point>
int64_t edgeSide(Point from, Point to, Point pixel)
{
    return (to.x - from.x) * (pixel.y - from.y) - (to.y - from.y) * (pixel.x - from.x);
}

// A centre on an edge belongs to the triangle when that is its top or its left edge. Going round
// the triangle with its inside on the right, a left edge goes up and a top edge goes right.
template <typename Point>
bool ownsCentresOn(Point from, Point to)
{
    const int64_t across = to.x - from.x, down = to.y - from.y;
    return down < 0 || (down == 0 && across > 0);
}

// Turned, if need be, so that its inside lies on the right of each edge.
template <typename Point>
bool triangleCovers(Point a, Point b, Point c, Point pixel)
{
    const int64_t area = edgeSide(a, b, c);
    if (area == 0)
    {
        return false;
    }
    if (area < 0)
    {
        std::swap(b, c);
    }
    const Point corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        const Point from = corners[i], to = corners[(i + 1) % 3];
        const int64_t side = edgeSide(from, to, pixel);
        if (side < 0 || (side == 0 && !ownsCentresOn(from, to)))
        {
            return false;
        }
    }
    return true;
}

uint32_t runOfColumns(int left, int right)
{
    return ((1u << right) - 1) & ~((1u << left) - 1);
}

// Adds a rectangle for each run of columns of each row, as tall as the rows round it that hold
// the whole run, each different rectangle once: a disc's rows nest, so this takes two or three.
void addRectangles(int left, int top, const uint32_t* rows, int count, ALLEGRO_COLOR colour, RectangleBatch& batch)
{
    struct Added
    {
        int left, top, right, bottom;
    };
    Added added[MOST_PIXELS_ACROSS * MOST_PIXELS_ACROSS];
    int addedCount = 0;
    for (int row = 0; row < count; ++row)
    {
        for (uint32_t rest = rows[row]; rest != 0;)
        {
            const int from = __builtin_ctz(rest);
            int to = from;
            for (; rest >> to & 1; ++to)
            {
            }
            const uint32_t run = runOfColumns(from, to);
            rest &= ~run;
            int first = row, last = row;
            for (; first > 0 && (rows[first - 1] & run) == run; --first)
            {
            }
            for (; last + 1 < count && (rows[last + 1] & run) == run; ++last)
            {
            }
            const Added rectangle{left + from, top + first, left + to, top + last + 1};
            const bool seen = std::any_of(added, added + addedCount, [&](const Added& other) {
                return other.left == rectangle.left && other.top == rectangle.top && other.right == rectangle.right &&
                       other.bottom == rectangle.bottom;
            });
            if (!seen)
            {
                added[addedCount++] = rectangle;
                batch.addFlat(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, colour);
            }
        }
    }
}
}

FlakeCover::Point FlakeCover::snapped(float x, float y)
{
    return Point{toSubpixels(throughViewport(x, SCREEN_WIDTH)), toSubpixels(throughViewport(y, SCREEN_HEIGHT))};
}

FlakeCover::Fan FlakeCover::fanAt(Vector centre)
{
    float arc[2 * ARC_POINTS];
    al_calculate_arc(arc, 2 * sizeof(float), centre.x, centre.y, RADIUS, RADIUS, 0, 2 * ALLEGRO_PI, 0, ARC_POINTS);
    Fan fan;
    fan.centre = snapped(centre.x, centre.y);
    for (int i = 0; i < ARC_POINTS; ++i)
    {
        fan.arc[i] = snapped(arc[2 * i], arc[2 * i + 1]);
    }
    return fan;
}

// Inside every edge of the arc, a centre is inside one of the triangles or on an edge between
// two, which one of them owns; outside one, it is in none. On one, or where the arc does not
// close exactly, the triangles decide.
bool FlakeCover::covers(const Fan& fan, Point pixel)
{
    const Point first = fan.arc[0], last = fan.arc[ARC_POINTS - 1];
    if (first.x == last.x && first.y == last.y)
    {
        bool onAnEdge = false;
        for (int i = 0; i + 1 < ARC_POINTS; ++i)
        {
            const int64_t side = edgeSide(fan.arc[i], fan.arc[i + 1], pixel);
            const int64_t inside = edgeSide(fan.arc[i], fan.arc[i + 1], fan.centre);
            if (side == 0)
            {
                onAnEdge = true;
            }
            else if ((side < 0) != (inside < 0))
            {
                return false;
            }
        }
        if (!onAnEdge)
        {
            return true;
        }
    }
    for (int i = 0; i + 1 < ARC_POINTS; ++i)
    {
        if (triangleCovers(fan.centre, fan.arc[i], fan.arc[i + 1], pixel))
        {
            return true;
        }
    }
    return false;
}

void FlakeCover::addFlake(Vector centre, ALLEGRO_COLOR colour, RectangleBatch& rectangles)
{
    const Point middle = snapped(centre.x, centre.y);
    std::optional<Fan> fan;
    const int64_t firstColumn = ceilToPixel(middle.x - REACH), lastColumn = floorToPixel(middle.x + REACH);
    const int64_t firstRow = ceilToPixel(middle.y - REACH), lastRow = floorToPixel(middle.y + REACH);
    const int columns = static_cast<int>(lastColumn - firstColumn + 1);
    const int rows = static_cast<int>(lastRow - firstRow + 1);
    uint32_t masks[MOST_PIXELS_ACROSS] = {};
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const Point pixel{(firstColumn + column) * PIXEL, (firstRow + row) * PIXEL};
            const int64_t across = pixel.x - middle.x, down = pixel.y - middle.y;
            const int64_t distanceSquared = across * across + down * down;
            if (distanceSquared > SURELY_OUTSIDE_SQUARED)
            {
                continue;
            }
            if (distanceSquared >= SURELY_INSIDE_SQUARED)
            {
                if (!fan)
                {
                    fan = fanAt(centre);
                }
                if (!covers(*fan, pixel))
                {
                    continue;
                }
            }
            masks[row] |= 1u << column;
        }
    }
    addRectangles(static_cast<int>(firstColumn), static_cast<int>(firstRow), masks, rows, colour, rectangles);
}

/*
 * Paints pixel art in plain memory, from single pixels up to lines, filled shapes and enlarged
 * copies of other canvases. Pixels lie row by row in one vector. After construction, writes end in
 * set() and reads in at(), whose bounds checks let the shape code run past the edges without
 * clipping of its own. A later colour replaces the earlier one, with no blending.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

// Neither size may be negative, as the cast would turn it into a huge count; 0 by 0 is a valid,
// empty canvas.
Canvas::Canvas(int width, int height, Rgba fill)
    : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, fill)
{
}

Rgba Canvas::at(int x, int y) const
{
    return inside(x, y) ? pixels[static_cast<std::size_t>(y) * w + x] : CLEAR;
}

void Canvas::set(int x, int y, Rgba colour)
{
    if (inside(x, y))
    {
        pixels[static_cast<std::size_t>(y) * w + x] = colour;
    }
}

// The remainder of a negative x is not positive in C++, hence the added width and second
// remainder: with w = 10, x = -3 becomes 7 and 23 becomes 3. The width must not be 0, and y is not
// wrapped.
void Canvas::setWrapped(int x, int y, Rgba colour)
{
    set(((x % w) + w) % w, y, colour);
}

Rgba Canvas::atWrapped(int x, int y) const
{
    return at(((x % w) + w) % w, y);
}

void Canvas::fillRect(int x, int y, int width, int height, Rgba colour)
{
    for (int row = y; row < y + height; ++row)
    {
        for (int col = x; col < x + width; ++col)
        {
            set(col, row, colour);
        }
    }
}

// Bresenham's algorithm in whole numbers, with both ends painted: (0, 0) to (3, 1) visits (0, 0),
// (1, 0), (2, 1) and (3, 1).
void Canvas::line(Point from, Point to, Rgba colour, int thickness)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    Point p = from;
    while (true)
    {
        // The brush is a square centred on the point for odd thickness; an even one reaches one
        // pixel further right and down.
        fillRect(p.x - (thickness - 1) / 2, p.y - (thickness - 1) / 2, thickness, thickness, colour);
        if (p.x == to.x && p.y == to.y)
        {
            break;
        }
        // Taken once, before either step changes error, so both tests judge the same point and may
        // both pass, giving a diagonal step.
        const int doubled = 2 * error;
        if (doubled >= dy)
        {
            error += dy;
            p.x += stepX;
        }
        if (doubled <= dx)
        {
            error += dx;
            p.y += stepY;
        }
    }
}

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, Rgba colour)
{
    // Pixel centres inside the ellipse; the half-pixel bias keeps small discs round rather than diamond-shaped.
    const double a = rx + 0.5;
    const double b = ry + 0.5;
    for (int y = -ry; y <= ry; ++y)
    {
        for (int x = -rx; x <= rx; ++x)
        {
            // With both radii 2 the divisors are 6.25: offset (2, 1) gives 0.8 and is painted, (2,
            // 2) gives 1.28 and is not. Radii of 0 paint one pixel.
            if ((x * x) / (a * a) + (y * y) / (b * b) <= 1.0)
            {
                set(cx + x, cy + y, colour);
            }
        }
    }
}

void Canvas::fillPolygon(const std::vector<Point>& corners, Rgba colour)
{
    if (corners.size() < 3)
    {
        return;
    }
    int top = corners[0].y;
    int bottom = corners[0].y;
    for (const Point& p : corners)
    {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Even-odd scanline fill, sampled at pixel centres.
    for (int y = top; y <= bottom; ++y)
    {
        // Corners have whole coordinates, so a sample at half a row never meets one and the
        // crossings come in pairs.
        const double sampleY = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            // True only for edges with ends on opposite sides of the sample, which leaves out
            // level edges and so a division by zero.
            if ((a.y <= sampleY) != (b.y <= sampleY))
            {
                crossings.push_back(a.x + (sampleY - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        {
            // The right end is excluded, so polygons sharing an edge do not overlap: a square with
            // corners at 0 and 4 paints columns and rows 0 to 3.
            for (int x = static_cast<int>(crossings[i] + 0.5); x < static_cast<int>(crossings[i + 1] + 0.5); ++x)
            {
                set(x, y, colour);
            }
        }
    }
}

void Canvas::blit(const Canvas& src, int x, int y, int factor)
{
    for (int sy = 0; sy < src.h; ++sy)
    {
        for (int sx = 0; sx < src.w; ++sx)
        {
            const Rgba colour = src.at(sx, sy);
            if (colour.isOpaque())
            {
                fillRect(x + sx * factor, y + sy * factor, factor, factor, colour);
            }
        }
    }
}

void Canvas::outline(Rgba colour)
{
    // Neighbours are read from a copy, because outline pixels already painted would otherwise
    // count as opaque and spread the outline.
    const Canvas before = *this;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            if (before.at(x, y).isOpaque())
            {
                continue;
            }
            if (before.at(x - 1, y).isOpaque() || before.at(x + 1, y).isOpaque() || before.at(x, y - 1).isOpaque() ||
                before.at(x, y + 1).isOpaque())
            {
                set(x, y, colour);
            }
        }
    }
}

Canvas Canvas::cropped(int x, int y, int width, int height) const
{
    Canvas part(width, height);
    for (int row = 0; row < height; ++row)
    {
        for (int col = 0; col < width; ++col)
        {
            // Parts of the box beyond this canvas come out clear.
            part.set(col, row, at(x + col, y + row));
        }
    }
    return part;
}

Canvas Canvas::trimmed() const
{
    // The bounds start inside out, so the first opaque pixel sets all four; with none, right stays
    // below left.
    int left = w;
    int top = h;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            if (at(x, y).isOpaque())
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left)
    {
        return Canvas(0, 0);
    }
    // Both bounds are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return cropped(left, top, right - left + 1, bottom - top + 1);
}

#pragma once

#include "Rgba.h"

#include <vector>

struct Point
{
    int x;
    int y;
};

// A picture at its drawn size, one entry per pixel; enlarged by a whole factor only when saved.
class Canvas
{
public:
    Canvas(int width, int height, Rgba fill = CLEAR);

    int width() const { return w; }
    int height() const { return h; }

    // Pixels outside the canvas read as clear and ignore writes, so shapes may overhang the edges.
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
    // Wraps x around the width: drawings that cross one side continue on the other.
    void setWrapped(int x, int y, Rgba colour);
    Rgba atWrapped(int x, int y) const;

    void fillRect(int x, int y, int width, int height, Rgba colour);
    void line(Point from, Point to, Rgba colour, int thickness = 1);
    void fillEllipse(int cx, int cy, int rx, int ry, Rgba colour);
    void fillPolygon(const std::vector<Point>& corners, Rgba colour);

    // Copies the opaque pixels of src with its corner at (x, y), each enlarged to factor × factor.
    void blit(const Canvas& src, int x, int y, int factor = 1);
    // Paints colour on every clear pixel that touches an opaque one side by side.
    void outline(Rgba colour);

    Canvas cropped(int x, int y, int width, int height) const;
    // Cut down to the smallest box round the opaque pixels.
    Canvas trimmed() const;

private:
    int w;
    int h;
    std::vector<Rgba> pixels;

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

#pragma once

#include "RectangleBatch.h"
#include "Vector.h"

#include <allegro5/allegro.h>

#include <cstdint>

// The pixels the window's renderer fills for a snowflake, a small filled circle, worked out as it
// works them out, so that a flake can go to it as one to three rectangles: it fills those far
// faster than the circle's fan of thirteen small triangles.
//
// The primitives addon outlines the circle with ARC_POINTS points (the last one closing it) and
// fills it as a fan round its centre. The renderer takes each vertex through the projection to
// -1 .. 1 and the viewport back, in float, rounds it to 1/256 of a pixel and fills the pixels
// whose centres lie inside a triangle; a centre on an edge belongs to the triangle on one side
// only. It counts the window's rows from the top and a picture's from the bottom.
class FlakeCover
{
public:
    static constexpr float RADIUS = 2.0f;
    static const int ARC_POINTS = 14;

    // For the target being drawn to, which must be the window or a picture the renderer draws.
    static FlakeCover ofTarget();

    // Rectangles in `colour`, which may overlap, that together cover exactly the pixels of a
    // flake at `centre`.
    void addFlake(Vector centre, ALLEGRO_COLOR colour, RectangleBatch& rectangles) const;

private:
    // A vertex where the renderer puts it, in 1/256 of a pixel from the centre of the first
    // pixel, along its own rows.
    struct Point
    {
        int64_t x;
        int64_t y;
    };
    // The vertices of a flake's fan: its centre, then the arc.
    struct Fan
    {
        Point centre;
        Point arc[ARC_POINTS];
    };

    int width;
    int height;
    bool rowsFromBottom;

    FlakeCover(int width, int height, bool rowsFromBottom);

    Fan fanAt(Vector centre) const;
    Point snapped(float x, float y) const;
    bool covers(const Fan& fan, Point pixel) const;
    // The row of the target that a row of the renderer is, and back.
    int targetRow(int64_t rendererRow) const;
};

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
// only. The pixels are those of a window of the world's size, wherever the flakes are drawn: in
// a picture, whose rows the renderer counts the other way, rounding would now and then differ.
class FlakeCover
{
public:
    static constexpr float RADIUS = 2.0f;
    static const int ARC_POINTS = 14;

    // Rectangles in `colour`, in world pixels, which may overlap, that together cover exactly the
    // pixels of a flake at `centre`.
    static void addFlake(Vector centre, ALLEGRO_COLOR colour, RectangleBatch& rectangles);

private:
    // A vertex where the renderer puts it, in 1/256 of a pixel from the centre of the first pixel.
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

    static Fan fanAt(Vector centre);
    static Point snapped(float x, float y);
    static bool covers(const Fan& fan, Point pixel);
};

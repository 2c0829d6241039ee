#pragma once

#include "Vector.h"

#include <allegro5/allegro.h>

// Position, velocity and a borrowed bitmap: the base of everything that moves in a run.
class Sprite
{
public:
    Vector m_position;
    Vector m_velocity;
    ALLEGRO_BITMAP* m_image;

    Sprite(ALLEGRO_BITMAP* image, Vector position, Vector velocity);
    Sprite();
    ~Sprite();

    void draw();
    void move();

    // The whole pixel the renderer shows a picture from when asked for `position` at the
    // world's size: the nearest one, the lower one at exactly half.
    static int wholePixel(float position);
    // Where a picture asked for at `position` is drawn. Unscaled, the renderer picks its whole
    // pixel itself; scaled, it would pick the nearest window pixel, between world pixels, so the
    // picture is put on the world pixel it shows on unscaled.
    static float placed(float position);
    // Whether the target's transform scales what is drawn.
    static bool drawsScaled();

    // Overlap of two closed pixel boxes x .. x + w - 1, y .. y + h - 1: boxes that only abut do not overlap.
    // Inline: the deciders' searches ask it for every box of every tick they try.
    static bool collide(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2)
    {
        return x1 <= lastPixel(x2, w2) && y1 <= lastPixel(y2, h2) && x2 <= lastPixel(x1, w1) &&
               y2 <= lastPixel(y1, h1);
    }

private:
    // The last pixel column or row of a box. In double, because corner + size in float can round
    // away a fraction that decides whether two boxes touch.
    static double lastPixel(float corner, float size)
    {
        return static_cast<double>(corner) + size - 1;
    }
};

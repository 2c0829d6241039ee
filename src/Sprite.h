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

    // The whole column and row the renderer puts a picture at when asked for x or y at the
    // world's size: it places the picture to a 256th of a pixel, then on the nearest pixel, the
    // left one at exactly half a pixel across and the lower one down.
    static int wholeColumn(float x);
    static int wholeRow(float y);
    // Where a picture asked for at x or y is drawn. Unscaled, the renderer picks its whole pixel
    // itself; scaled, it would pick the nearest window pixel, between world pixels, so the
    // picture is put on the world pixel it shows on unscaled.
    static float placedX(float x);
    static float placedY(float y);
    // Whether the target's transform scales what is drawn.
    static bool drawsScaled();

    // Overlap of two closed pixel boxes x .. x + w - 1, y .. y + h - 1: boxes that only abut do not overlap.
    static bool collide(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
};

#pragma once

#include "Vector.h"

#include <allegro5/allegro.h>

#include <vector>

// One snowflake.
class Particle
{
public:
    Vector position;
    Vector velocity;
    ALLEGRO_COLOR color;

    Particle();

    static Particle createParticle();
    void update();
    void draw();

    // Draws the flakes at once, wherever drawn pixel for pixel as each flake's draw() in turn in a
    // window of the world's size; scaled, each of those pixels a block.
    static void drawAll(const std::vector<Particle>& flakes);
};

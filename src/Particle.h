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

    // Draws the flakes in one call, pixel for pixel as each flake's draw() in turn.
    static void drawAll(const std::vector<Particle>& flakes);
};

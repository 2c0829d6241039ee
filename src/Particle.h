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

    // Draws the flakes in one call, pixel for pixel as each flake's draw() in turn; scaled,
    // each world pixel of them a block.
    static void drawAll(const std::vector<Particle>& flakes);

private:
    static void drawBatched(const std::vector<Particle>& flakes);
    static void drawFans(const std::vector<Particle>& flakes);
    static bool drawScaledFromLayer(const std::vector<Particle>& flakes);
};

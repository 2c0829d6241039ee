#pragma once

#include "Vector.h"

#include <allegro5/allegro.h>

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
};

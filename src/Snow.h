#pragma once

#include "Particle.h"

#include <vector>

// The snowflakes of a snowfall, kept at a constant number while snow falls.
class Snow
{
public:
    const int MAX_SNOWFLAKES;
    std::vector<Particle> particles;

    Snow();

    void createParticles();
    void update();
    void draw();

private:
    // Appends new flakes until there are MAX_SNOWFLAKES.
    void refill();
};

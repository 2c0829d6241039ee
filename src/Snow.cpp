#include "Snow.h"

#include "allegro.h"

#include <algorithm>

namespace
{
// Flakes move only left and down, so they leave over the left or the bottom edge.
bool hasLeftWindow(const Particle& flake)
{
    return flake.position.x < 0 || flake.position.y > SCREEN_HEIGHT;
}
}

Snow::Snow()
    : MAX_SNOWFLAKES(300)
{
}

void Snow::createParticles()
{
    particles.clear();
    refill();
}

void Snow::update()
{
    for (Particle& flake : particles)
    {
        flake.update();
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(), hasLeftWindow), particles.end());
    refill();
}

void Snow::draw()
{
    Particle::drawAll(particles);
}

void Snow::refill()
{
    while (static_cast<int>(particles.size()) < MAX_SNOWFLAKES)
    {
        particles.push_back(Particle::createParticle());
    }
}

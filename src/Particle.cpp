#include "Particle.h"

#include "FlakeCover.h"
#include "RectangleBatch.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <cstdlib>

namespace
{
// 1 to 1 + 14/15 pixels per tick, in fifteenths.
float randomFlakeSpeed()
{
    return 1 + (rand() % 15) / 15.0f;
}
}

Particle::Particle()
    : position(0, 0),
      velocity(0, 0),
      color()
{
}

Particle Particle::createParticle()
{
    Particle flake;
    flake.position.x = static_cast<float>(rand() % SCREEN_WIDTH);
    flake.position.y = static_cast<float>(rand() % SCREEN_HEIGHT);
    flake.velocity.y = randomFlakeSpeed();
    flake.velocity.x = -randomFlakeSpeed();
    const unsigned char grey = static_cast<unsigned char>(192 + rand() % 64);
    flake.color = al_map_rgb(grey, grey, grey);
    return flake;
}

void Particle::update()
{
    position += velocity;
    position.x += rand() % 2 - 1;
}

void Particle::draw()
{
    al_draw_filled_circle(position.x, position.y, FlakeCover::RADIUS, color);
}

// Each flake goes to the renderer as the rectangles that cover the pixels a window of the world's
// size shows of it: the renderer fills them far faster than a circle's fan of triangles, and
// scaled, each of those pixels shows as a block.
void Particle::drawAll(const std::vector<Particle>& flakes)
{
    static RectangleBatch rectangles;
    rectangles.clear();
    for (const Particle& flake : flakes)
    {
        FlakeCover::addFlake(flake.position, flake.color, rectangles);
    }
    rectangles.draw(nullptr);
}

#include "Particle.h"

#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <cstdlib>
#include <cstring>

namespace
{
const float FLAKE_RADIUS = 2.0f;
// The primitives addon outlines a circle of this radius, unscaled, with this many arc points
// (the last one closing the circle) and fills it as a fan around the centre.
const int FLAKE_ARC_POINTS = 14;
const int FLAKE_TRIANGLES = FLAKE_ARC_POINTS - 1;

bool drawsUnscaled()
{
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    return std::memcmp(al_get_current_transform(), &identity, sizeof identity) == 0;
}

ALLEGRO_VERTEX vertex(float x, float y, ALLEGRO_COLOR colour)
{
    ALLEGRO_VERTEX made = {};
    made.x = x;
    made.y = y;
    made.color = colour;
    return made;
}

// The fan of one flake as indexed triangles, so that many flakes fit in one list.
void appendFlake(const Particle& flake, std::vector<ALLEGRO_VERTEX>& vertices, std::vector<int>& triangles)
{
    float arc[2 * FLAKE_ARC_POINTS];
    al_calculate_arc(arc, 2 * sizeof(float), flake.position.x, flake.position.y, FLAKE_RADIUS, FLAKE_RADIUS, 0,
                     2 * ALLEGRO_PI, 0, FLAKE_ARC_POINTS);
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back(vertex(flake.position.x, flake.position.y, flake.color));
    for (int i = 0; i < FLAKE_ARC_POINTS; ++i)
    {
        vertices.push_back(vertex(arc[2 * i], arc[2 * i + 1], flake.color));
    }
    for (int i = 1; i <= FLAKE_TRIANGLES; ++i)
    {
        triangles.insert(triangles.end(), {centre, centre + i, centre + i + 1});
    }
}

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
    al_draw_filled_circle(position.x, position.y, FLAKE_RADIUS, color);
}

// One call instead of one per flake: the calls, not the pixels, are what a snowfall costs.
void Particle::drawAll(const std::vector<Particle>& flakes)
{
    if (!drawsUnscaled())
    {
        for (Particle flake : flakes)
        {
            flake.draw();
        }
        return;
    }
    static std::vector<ALLEGRO_VERTEX> vertices;
    static std::vector<int> triangles;
    vertices.clear();
    triangles.clear();
    for (const Particle& flake : flakes)
    {
        appendFlake(flake, vertices, triangles);
    }
    al_draw_indexed_prim(vertices.data(), nullptr, nullptr, triangles.data(), static_cast<int>(triangles.size()),
                         ALLEGRO_PRIM_TRIANGLE_LIST);
}

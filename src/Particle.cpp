#include "Particle.h"

#include "FlakeCover.h"
#include "RectangleBatch.h"
#include "Sprite.h"
#include "WindowView.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const float FLAKE_RADIUS = FlakeCover::RADIUS;
const int FLAKE_ARC_POINTS = FlakeCover::ARC_POINTS;
const int FLAKE_TRIANGLES = FLAKE_ARC_POINTS - 1;

bool drawsToMemory()
{
    return (al_get_bitmap_flags(al_get_target_bitmap()) & ALLEGRO_MEMORY_BITMAP) != 0;
}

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

// The pixels a flake covers lie within this many of the pixel its centre is in.
const int PATCH_REACH = static_cast<int>(FLAKE_RADIUS) + 1;

// Two triangles copying the world pixels around the flake from the picture the flakes were
// drawn in, to the same place; cut at the world's edges.
void appendPatch(const Particle& flake, std::vector<ALLEGRO_VERTEX>& vertices)
{
    const float left = std::max(0, static_cast<int>(std::floor(flake.position.x)) - PATCH_REACH);
    const float top = std::max(0, static_cast<int>(std::floor(flake.position.y)) - PATCH_REACH);
    const float right = std::min(SCREEN_WIDTH, static_cast<int>(std::floor(flake.position.x)) + PATCH_REACH + 1);
    const float bottom = std::min(SCREEN_HEIGHT, static_cast<int>(std::floor(flake.position.y)) + PATCH_REACH + 1);
    if (left >= right || top >= bottom)
    {
        return;
    }
    const ALLEGRO_COLOR untinted = al_map_rgba(255, 255, 255, 255);
    const float corners[6][2] = {{left, top}, {right, top}, {right, bottom}, {left, top}, {right, bottom}, {left, bottom}};
    for (const auto& [x, y] : corners)
    {
        vertices.push_back(ALLEGRO_VERTEX{x, y, 0, x, y, untinted});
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
    if (Sprite::drawsScaled() && drawScaledFromLayer(flakes))
    {
        return;
    }
    if (!drawsUnscaled())
    {
        for (Particle flake : flakes)
        {
            flake.draw();
        }
        return;
    }
    drawBatched(flakes);
}

// The window's renderer gets each flake as the rectangles that cover its pixels; a picture in
// memory is drawn by Allegro itself, which gets the fans.
void Particle::drawBatched(const std::vector<Particle>& flakes)
{
    if (drawsToMemory())
    {
        drawFans(flakes);
        return;
    }
    static RectangleBatch rectangles;
    rectangles.clear();
    const FlakeCover cover = FlakeCover::ofTarget();
    for (const Particle& flake : flakes)
    {
        cover.addFlake(flake.position, flake.color, rectangles);
    }
    rectangles.draw(nullptr);
}

void Particle::drawFans(const std::vector<Particle>& flakes)
{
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

// A circle drawn scaled is not the circle drawn unscaled, scaled: the flakes are drawn unscaled
// into a see-through picture of the world's size, and each flake's patch of it is copied, scaled,
// so that every world pixel shows as a block. Returns false when the picture cannot be made.
bool Particle::drawScaledFromLayer(const std::vector<Particle>& flakes)
{
    static ALLEGRO_BITMAP* const layer = WindowView::sharpBitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    static std::vector<ALLEGRO_VERTEX> patches;
    if (layer == nullptr)
    {
        return false;
    }
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    al_set_target_bitmap(layer);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    drawBatched(flakes);
    al_set_target_bitmap(target);
    patches.clear();
    for (const Particle& flake : flakes)
    {
        appendPatch(flake, patches);
    }
    al_draw_prim(patches.data(), nullptr, layer, 0, static_cast<int>(patches.size()), ALLEGRO_PRIM_TRIANGLE_LIST);
    return true;
}

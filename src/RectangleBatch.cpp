#include "RectangleBatch.h"

#include "Sprite.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// The renderer cuts a call of more vertices than 4096 into parts of a multiple of three: a part
// ending inside a rectangle turns it and every one after it into triangles, the slow way.
const size_t MOST_VERTICES_PER_CALL = 4096 / 6 * 6;

// Scaled, a rectangle's edges fall inside window pixels, and the renderer fills the tiles those
// cross the slow way. A rectangle has the pixels whose centres it covers, the one on its left or
// top edge included: moved to the edges between them, with its picture moved along, it covers
// the same pixels and shows each the same picture pixel.
ALLEGRO_VERTEX onPixelEdges(ALLEGRO_VERTEX vertex, const ALLEGRO_TRANSFORM& placed)
{
    float x = vertex.x, y = vertex.y;
    al_transform_coordinates(&placed, &x, &y);
    const float edgeX = std::ceil(x - 0.5f), edgeY = std::ceil(y - 0.5f);
    vertex.u += (edgeX - x) / placed.m[0][0];
    vertex.v += (edgeY - y) / placed.m[1][1];
    vertex.x = edgeX;
    vertex.y = edgeY;
    return vertex;
}

void drawInCalls(const std::vector<ALLEGRO_VERTEX>& vertices, ALLEGRO_BITMAP* picture)
{
    for (size_t first = 0; first < vertices.size(); first += MOST_VERTICES_PER_CALL)
    {
        const size_t last = std::min(first + MOST_VERTICES_PER_CALL, vertices.size());
        al_draw_prim(vertices.data(), nullptr, picture, static_cast<int>(first), static_cast<int>(last),
                     ALLEGRO_PRIM_TRIANGLE_LIST);
    }
}
}

void RectangleBatch::clear()
{
    vertices.clear();
}

void RectangleBatch::addFlat(int left, int top, int right, int bottom, ALLEGRO_COLOR colour)
{
    add(left, top, right, bottom, 0, colour);
}

void RectangleBatch::addPicture(int left, int top, int right, int bottom, float u)
{
    add(left, top, right, bottom, u, al_map_rgba(255, 255, 255, 255));
}

void RectangleBatch::add(int left, int top, int right, int bottom, float u, ALLEGRO_COLOR colour)
{
    const float v = top;
    const float width = right - left, height = bottom - top;
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (const auto& [across, down] : corners)
    {
        vertices.push_back(ALLEGRO_VERTEX{left + across * width, top + down * height, 0, u + across * width,
                                          v + down * height, colour});
    }
}

void RectangleBatch::draw(ALLEGRO_BITMAP* picture) const
{
    if (!Sprite::drawsScaled())
    {
        drawInCalls(vertices, picture);
        return;
    }
    static std::vector<ALLEGRO_VERTEX> inWindow;
    const ALLEGRO_TRANSFORM placed = *al_get_current_transform();
    inWindow.clear();
    std::transform(vertices.begin(), vertices.end(), std::back_inserter(inWindow),
                   [&](const ALLEGRO_VERTEX& vertex) { return onPixelEdges(vertex, placed); });
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    al_use_transform(&identity);
    drawInCalls(inWindow, picture);
    al_use_transform(&placed);
}

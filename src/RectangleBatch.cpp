#include "RectangleBatch.h"

#include <algorithm>

namespace
{
// The renderer cuts a call of more vertices than 4096 into parts of a multiple of three: a part
// ending inside a rectangle turns it and every one after it into triangles, the slow way.
const size_t MOST_VERTICES_PER_CALL = 4096 / 6 * 6;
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
    for (size_t first = 0; first < vertices.size(); first += MOST_VERTICES_PER_CALL)
    {
        const size_t last = std::min(first + MOST_VERTICES_PER_CALL, vertices.size());
        al_draw_prim(vertices.data(), nullptr, picture, static_cast<int>(first), static_cast<int>(last),
                     ALLEGRO_PRIM_TRIANGLE_LIST);
    }
}

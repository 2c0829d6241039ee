#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <vector>

// Axis-aligned rectangles for the renderer, each as two triangles. A software renderer fills a
// rectangle far faster than other triangles, but only when one call holds both of its halves.
class RectangleBatch
{
public:
    void clear();
    // The pixels left .. right - 1 by top .. bottom - 1, in one colour.
    void addFlat(int left, int top, int right, int bottom, ALLEGRO_COLOR colour);
    // The same pixels showing a picture from its column u of the same rows on.
    void addPicture(int left, int top, int right, int bottom, float u);
    // In the order added; `picture` is the one the picture rectangles show, or null. Through a
    // scaling transform, each rectangle is put on the edges between the window pixels it covers.
    void draw(ALLEGRO_BITMAP* picture) const;

private:
    std::vector<ALLEGRO_VERTEX> vertices;

    void add(int left, int top, int right, int bottom, float u, ALLEGRO_COLOR colour);
};

#include "Letterbox.h"

#include "allegro.h"

#include <algorithm>

Letterbox Letterbox::inside(int windowWidth, int windowHeight)
{
    Letterbox box;
    const bool widthBound = windowWidth * SCREEN_HEIGHT <= windowHeight * SCREEN_WIDTH;
    // Rounded down, so the picture never spills over the window's edge.
    box.width = widthBound ? windowWidth : windowHeight * SCREEN_WIDTH / SCREEN_HEIGHT;
    box.height = widthBound ? windowWidth * SCREEN_HEIGHT / SCREEN_WIDTH : windowHeight;
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

Letterbox Letterbox::openingSize(int roomWidth, int roomHeight)
{
    Letterbox size = inside(std::min(roomWidth, SCREEN_WIDTH), std::min(roomHeight, SCREEN_HEIGHT));
    size.x = 0;
    size.y = 0;
    return size;
}

float Letterbox::scale() const
{
    return static_cast<float>(width) / SCREEN_WIDTH;
}

bool Letterbox::isUnscaled() const
{
    return width == SCREEN_WIDTH;
}

bool Letterbox::hasWholeScale() const
{
    return !isEmpty() && width % SCREEN_WIDTH == 0 && height % SCREEN_HEIGHT == 0;
}

bool Letterbox::isEmpty() const
{
    return width <= 0 || height <= 0;
}

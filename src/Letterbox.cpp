#include "Letterbox.h"

#include "allegro.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace
{
// Window pixels per world pixels, in lowest terms.
struct Ratio
{
    int window;
    int world;
};

// The side the window bounds is the one of the larger scale: the other one was rounded down.
Ratio exactScale(const Letterbox& box)
{
    const bool widthBound = box.width * SCREEN_HEIGHT >= box.height * SCREEN_WIDTH;
    const Ratio scale = widthBound ? Ratio{box.width, SCREEN_WIDTH} : Ratio{box.height, SCREEN_HEIGHT};
    const int common = std::gcd(scale.window, scale.world);
    return {scale.window / common, scale.world / common};
}

// How far a scale p / q is from the exact scale P / Q, times q Q: | p Q - P q |.
long long missOf(const Ratio& scale, const Ratio& exact)
{
    return std::llabs(static_cast<long long>(scale.window) * exact.world -
                      static_cast<long long>(exact.window) * scale.world);
}

// The world is at most 1280 pixels across, so half a window pixel there is 1 / 2560 of the scale.
bool movesEdgesLessThanHalfAPixel(const Ratio& scale, const Ratio& exact)
{
    return 2LL * SCREEN_WIDTH * missOf(scale, exact) < static_cast<long long>(scale.world) * exact.world;
}

// An enlarged box whose exact scale takes longer than the longest pattern to repeat takes the
// nearest scale that does not, when that moves the world's edges by less than half a window
// pixel: the world still covers the centre of every pixel of the box.
Ratio fittedScale(const Letterbox& box)
{
    const Ratio exact = exactScale(box);
    if (exact.world <= Letterbox::LONGEST_PATTERN || exact.window <= exact.world)
    {
        return exact;
    }
    Ratio nearest = exact;
    bool found = false;
    for (int world = 1; world <= Letterbox::LONGEST_PATTERN; ++world)
    {
        const Ratio scale{(2 * exact.window * world + exact.world) / (2 * exact.world), world};
        // Both misses are over Q, so the nearer has the smaller miss / q.
        const bool nearer = !found || missOf(scale, exact) * nearest.world < missOf(nearest, exact) * world;
        if (nearer && movesEdgesLessThanHalfAPixel(scale, exact))
        {
            nearest = scale;
            found = true;
        }
    }
    const int common = std::gcd(nearest.window, nearest.world);
    return {nearest.window / common, nearest.world / common};
}

// Scaled by p / q in lowest terms, the edges between world pixels fall on q evenly spaced places
// between window pixels' edges. Those places include the centres when q is even; moved by half
// their spacing, they keep half a spacing from them.
float centreNudge(const Letterbox& box)
{
    const int places = fittedScale(box).world;
    return places % 2 == 0 ? 0.5f / places : 0.0f;
}
}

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
    const Ratio scale = fittedScale(*this);
    return static_cast<float>(scale.window) / scale.world;
}

float Letterbox::worldX() const
{
    return x + centreNudge(*this);
}

float Letterbox::worldY() const
{
    return y + centreNudge(*this);
}

float Letterbox::centreClearance() const
{
    return 0.5f / fittedScale(*this).world;
}

bool Letterbox::isUnscaled() const
{
    return width == SCREEN_WIDTH;
}

bool Letterbox::isEmpty() const
{
    return width <= 0 || height <= 0;
}

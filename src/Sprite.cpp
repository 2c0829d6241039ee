#include "Sprite.h"

#include <cmath>

namespace
{
// The last pixel column or row of a box. In double, because corner + size in float can round
// away a fraction that decides whether two boxes touch.
double lastPixel(float corner, float size)
{
    return static_cast<double>(corner) + size - 1;
}
}

Sprite::Sprite(ALLEGRO_BITMAP* image, Vector position, Vector velocity)
    : m_position(position),
      m_velocity(velocity),
      m_image(image)
{
}

Sprite::Sprite()
    : m_position(0, 0),
      m_velocity(0, 0),
      m_image(nullptr)
{
}

Sprite::~Sprite()
{
}

void Sprite::draw()
{
    al_draw_bitmap(m_image, placed(m_position.x), placed(m_position.y), 0);
}

int Sprite::wholePixel(float position)
{
    return static_cast<int>(std::ceil(position - 0.5f));
}

float Sprite::placed(float position)
{
    return drawsScaled() ? wholePixel(position) : position;
}

bool Sprite::drawsScaled()
{
    const ALLEGRO_TRANSFORM* transform = al_get_current_transform();
    return transform->m[0][0] != 1 || transform->m[1][1] != 1;
}

void Sprite::move()
{
    m_position += m_velocity;
}

bool Sprite::collide(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2)
{
    if (x1 > lastPixel(x2, w2))
    {
        return false;
    }
    if (y1 > lastPixel(y2, h2))
    {
        return false;
    }
    if (x2 > lastPixel(x1, w1))
    {
        return false;
    }
    if (y2 > lastPixel(y1, h1))
    {
        return false;
    }
    return true;
}

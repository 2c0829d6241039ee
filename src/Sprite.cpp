#include "Sprite.h"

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
    al_draw_bitmap(m_image, m_position.x, m_position.y, 0);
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

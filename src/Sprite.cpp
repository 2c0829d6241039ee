#include "Sprite.h"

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

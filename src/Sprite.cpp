/*
 * Moves a sprite by adding its velocity once per call, and snaps where it is drawn, not its stored
 * position, to whole pixels when the target is scaled.
 */
#include "Sprite.h"

#include <cmath>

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
    // 2.5 gives 2 and 2.6 gives 3.
    return static_cast<int>(std::ceil(position - 0.5f));
}

float Sprite::placed(float position)
{
    return drawsScaled() ? wholePixel(position) : position;
}

bool Sprite::drawsScaled()
{
    const ALLEGRO_TRANSFORM* transform = al_get_current_transform();
    // A transform that only shifts leaves both factors at 1.
    return transform->m[0][0] != 1 || transform->m[1][1] != 1;
}

void Sprite::move()
{
    m_position += m_velocity;
}

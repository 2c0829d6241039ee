/*
 * Gives an obstacle a random picture at the window's right edge, stands it on a platform long
 * enough to carry it, and moves it with the world until it has wholly left on the left.
 */
#include "Obstacle.h"

#include "Platform.h"
#include "allegro.h"

#include <cstdlib>

Obstacle::Obstacle()
    : Sprite()
{
    m_image = *PICTURES[rand() % PICTURE_COUNT];
    m_position = Vector(SCREEN_WIDTH, 0);
    area = static_cast<float>(al_get_bitmap_width(m_image) * al_get_bitmap_height(m_image));
}

Obstacle::~Obstacle()
{
}

void Obstacle::update()
{
    m_velocity.x = Allegro::PLAYER_VELOCITY;
    Sprite::move();
}

bool Obstacle::canCreateOnPlatform(Platform p)
{
    const int width = al_get_bitmap_width(m_image);
    const bool hasComeIn = p.m_position.x < SCREEN_WIDTH;
    // Counts on the obstacle still being at x = SCREEN_WIDTH: at 1280, a picture 100 wide needs a
    // platform ending beyond 1380.
    const bool reachesPastObstacle = p.m_position.x + p.width() > static_cast<float>(width + SCREEN_WIDTH);
    if (!hasComeIn || !reachesPastObstacle)
    {
        return false;
    }
    m_position.y = p.m_position.y - al_get_bitmap_height(m_image);
    return true;
}

bool Obstacle::needRemove()
{
    return m_position.x + al_get_bitmap_width(m_image) <= 0;
}

void Obstacle::draw()
{
    Sprite::draw();
}

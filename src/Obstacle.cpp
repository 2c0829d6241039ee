#include "Obstacle.h"

#include "GameContent.h"
#include "Platform.h"
#include "allegro.h"

#include <cstdlib>

namespace
{
ALLEGRO_BITMAP* pictureNumber(int k)
{
    ALLEGRO_BITMAP* const pictures[6] = {GameContent::BMP_GAME_OBSTACLE1, GameContent::BMP_GAME_OBSTACLE2,
                                         GameContent::BMP_GAME_OBSTACLE3, GameContent::BMP_GAME_OBSTACLE4,
                                         GameContent::BMP_GAME_OBSTACLE5, GameContent::BMP_GAME_OBSTACLE6};
    return pictures[k - 1];
}
}

Obstacle::Obstacle()
    : Sprite()
{
    m_image = pictureNumber(rand() % 6 + 1);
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

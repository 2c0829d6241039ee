#include "IceSpike.h"

#include "Audio.h"
#include "GameContent.h"
#include "allegro.h"

#include <cstdlib>

namespace
{
// Launched this far right, the spike gives the runner a warning of several seconds.
const float LAUNCH_X = 6400.0f;
// The spike flies this much faster to the left than the world scrolls.
const float EXTRA_SPEED = 5.0f;
}

IceSpike::IceSpike()
    : Sprite(),
      m_spriteW(0),
      m_spriteH(0),
      m_inPlay(true)
{
    m_image = GameContent::BMP_GAME_ICESPIKE;
    m_spriteW = al_get_bitmap_width(m_image);
    m_spriteH = al_get_bitmap_height(m_image);
}

IceSpike::~IceSpike()
{
}

void IceSpike::init()
{
    m_position.x = LAUNCH_X;
    m_position.y = static_cast<float>(rand() % (SCREEN_HEIGHT - m_spriteH));
    m_velocity = Vector(0, 0);
    m_inPlay = true;
}

void IceSpike::update(float playerY)
{
    fly();
    if (isBeyondRightEdge())
    {
        steerTowards(playerY);
    }
    else
    {
        Audio::stop(&GameContent::ID_WAV_NUKEWARN);
    }
}

void IceSpike::fly()
{
    m_velocity.x = Allegro::PLAYER_VELOCITY - EXTRA_SPEED;
    m_position.x += m_velocity.x;
}

void IceSpike::draw()
{
    if (!m_inPlay)
    {
        return;
    }
    if (isBeyondRightEdge())
    {
        const int warnX = SCREEN_WIDTH - al_get_bitmap_width(GameContent::BMP_GAME_ICESPIKE_WARN);
        al_draw_bitmap(GameContent::BMP_GAME_ICESPIKE_WARN, warnX, placed(m_position.y), 0);
    }
    else
    {
        Sprite::draw();
    }
}

void IceSpike::takeOutOfPlay()
{
    m_inPlay = false;
}

bool IceSpike::inPlay() const
{
    return m_inPlay;
}

bool IceSpike::isBeyondRightEdge() const
{
    return m_position.x > SCREEN_WIDTH;
}

// One whole pixel per tick towards the runner; a centre within a pixel above it stays put.
void IceSpike::steerTowards(float playerY)
{
    if (playerY > centreY())
    {
        m_position.y += 1;
    }
    if (centreY() > playerY)
    {
        m_position.y -= 1;
    }
}

float IceSpike::centreY() const
{
    return m_position.y + m_spriteH / 2;
}

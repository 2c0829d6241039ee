/*
 * Moves and draws a ball that falls under gravity while drifting left. collide() only lifts it
 * onto a platform's top; the speed turns round in bounce(), so a rebound needs both. update()
 * switches the picture, timed by the frames draw() counts.
 */
#include "SnowBall.h"

#include "AssetTable.h"
#include "GameContent.h"
#include "Platform.h"
#include "allegro.h"

namespace
{
// The ball turns its picture every ten drawn frames.
const int FRAMES_PER_PICTURE = 10;
// Kept in double precision: the bounce multiplies as a double and stores the float result.
const double BOUNCE_FACTOR = -0.7;
}

SnowBall::SnowBall()
    : Sprite(),
      m_sPosition(0, 0),
      m_spriteW(0),
      m_spriteH(0),
      m_animationFrameCount(0)
{
    m_image = GameContent::BMP_GAME_SNOWBALL;
    m_spriteW = al_get_bitmap_width(m_image) / AssetTable::picture(AssetTable::Id::BMP_GAME_SNOWBALL).frames;
    m_spriteH = al_get_bitmap_height(m_image);
}

SnowBall::~SnowBall()
{
}

void SnowBall::init()
{
    m_animationFrameCount = 0;
    m_position = Vector(SCREEN_WIDTH, 0);
    m_sPosition = Vector(0, 0);
    m_velocity = Vector(0, 0);
}

void SnowBall::update()
{
    // The first update after init() already switches to the second picture; without a draw in
    // between, the next would switch back.
    if (m_animationFrameCount % FRAMES_PER_PICTURE == 0)
    {
        m_sPosition.x = (m_sPosition.x == 0) ? m_spriteW : 0;
        m_animationFrameCount = 0;
    }
    // One pixel per update faster than the world: at -5 the ball moves by -6.
    m_velocity.x = Allegro::PLAYER_VELOCITY - 1;
    m_velocity.y += Allegro::GRAVITY;
    move();
}

void SnowBall::move()
{
    Sprite::move();
}

void SnowBall::bounce()
{
    // A fall of 10 becomes a rise of 7.
    m_velocity.y = static_cast<float>(m_velocity.y * BOUNCE_FACTOR);
}

bool SnowBall::collide(Platform p)
{
    if (!Sprite::collide(m_position.x, m_position.y, m_spriteW, m_spriteH,
                         p.m_position.x, p.m_position.y, p.width(), p.tileHeight()))
    {
        return false;
    }
    // The boxes now only abut, so they no longer overlap.
    m_position.y = p.m_position.y - m_spriteH;
    return true;
}

void SnowBall::draw()
{
    al_draw_bitmap_region(m_image, m_sPosition.x, m_sPosition.y, m_spriteW, m_spriteH,
                          placed(m_position.x), placed(m_position.y), 0);
    ++m_animationFrameCount;
}

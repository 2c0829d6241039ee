#include "Platform.h"

#include "GameContent.h"
#include "allegro.h"

#include <cstdlib>

namespace
{
// A successor is due once the right end has come this far in: the gap is then at least 80 px.
const double SUCCESSOR_LINE = 1200.0;
const double LEFT_EDGE = 0.0;
// Lengths drawn: 6 to 15 tiles.
const int LENGTH_CHOICES = 10;
const int SHORTEST_LENGTH = 6;
}

Platform::Platform(int min_y)
    : Sprite(GameContent::BMP_GAME_PLATFORM, Vector(SCREEN_WIDTH, 0), Vector(Allegro::START_VELOCITY, 0)),
      length(0)
{
    // Height first, then length: the order of the two draws is part of the stream a seed gives.
    const int heightChoices = SCREEN_HEIGHT - tileHeight() - min_y;
    m_position.y = static_cast<float>(min_y + rand() % heightChoices);
    length = rand() % LENGTH_CHOICES + SHORTEST_LENGTH;
}

Platform::~Platform()
{
}

void Platform::update()
{
    m_velocity.x = Allegro::PLAYER_VELOCITY;
    move();
}

void Platform::move()
{
    Sprite::move();
}

void Platform::draw()
{
    const int tile = tileWidth();
    for (int i = 0; i < length; ++i)
    {
        al_draw_bitmap(m_image, placed(m_position.x + i * tile), placed(m_position.y), 0);
    }
}

bool Platform::needNew() const
{
    return rightEnd() <= SUCCESSOR_LINE;
}

bool Platform::needRemove() const
{
    return rightEnd() <= LEFT_EDGE;
}

int Platform::tileWidth() const
{
    return al_get_bitmap_width(m_image);
}

int Platform::tileHeight() const
{
    return al_get_bitmap_height(m_image);
}

int Platform::width() const
{
    return length * tileWidth();
}

// Exact: the float x plus the whole-pixel width, without rounding the sum back to float.
double Platform::rightEnd() const
{
    return static_cast<double>(m_position.x) + width();
}

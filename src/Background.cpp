#include "Background.h"

#include "GameContent.h"
#include "allegro.h"

namespace
{
// A copy wholly beyond this x has left the screen and moves to the right of its partner.
const float WRAP_LIMIT = -SCREEN_WIDTH;
const float WRAP_DISTANCE = 2 * SCREEN_WIDTH;

Sprite layerCopy(ALLEGRO_BITMAP* layer, float x)
{
    return Sprite(layer, Vector(x, 0), Vector(0, 0));
}

void wrap(Sprite& copy)
{
    if (copy.m_position.x < WRAP_LIMIT)
    {
        copy.m_position.x += WRAP_DISTANCE;
    }
}
}

Background::Background()
    : firstLayerL(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, 0)),
      firstLayerR(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, SCREEN_WIDTH)),
      secondLayerL(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, 0)),
      secondLayerR(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, SCREEN_WIDTH)),
      thirdLayerL(layerCopy(GameContent::BMP_GAME_SKY_LAYER, 0)),
      thirdLayerR(layerCopy(GameContent::BMP_GAME_SKY_LAYER, SCREEN_WIDTH))
{
}

Background::~Background()
{
}

// The nearer a layer, the faster it scrolls: a quarter, an eighth and a sixteenth of the world speed.
void Background::update()
{
    const float worldSpeed = Allegro::PLAYER_VELOCITY;
    firstLayerL.m_velocity.x = firstLayerR.m_velocity.x = worldSpeed / 4;
    secondLayerL.m_velocity.x = secondLayerR.m_velocity.x = worldSpeed / 8;
    thirdLayerL.m_velocity.x = thirdLayerR.m_velocity.x = worldSpeed / 16;
    for (Sprite* copy : {&thirdLayerL, &thirdLayerR, &secondLayerL, &secondLayerR, &firstLayerL, &firstLayerR})
    {
        copy->move();
    }
    scroll();
}

void Background::scroll()
{
    for (Sprite* copy : {&firstLayerL, &secondLayerL, &thirdLayerL, &firstLayerR, &secondLayerR, &thirdLayerR})
    {
        wrap(*copy);
    }
}

void Background::draw()
{
    for (Sprite* copy : {&thirdLayerL, &thirdLayerR, &secondLayerL, &secondLayerR, &firstLayerL, &firstLayerR})
    {
        copy->draw();
    }
}

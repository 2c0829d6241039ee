#pragma once

#include "GameContent.h"
#include "Sprite.h"

class Platform;

// A picture standing on a platform: small ones slow the world, large ones end the run.
class Obstacle : public Sprite
{
public:
    // Obstacles with a picture area below this slow the world down; the others are fatal.
    static constexpr float FATAL_AREA = 10000.0f;
    // The catalogue's obstacle pictures, of which each new obstacle takes one at random.
    static constexpr ALLEGRO_BITMAP** PICTURES[] = {
        &GameContent::BMP_GAME_OBSTACLE1, &GameContent::BMP_GAME_OBSTACLE2, &GameContent::BMP_GAME_OBSTACLE3,
        &GameContent::BMP_GAME_OBSTACLE4, &GameContent::BMP_GAME_OBSTACLE5, &GameContent::BMP_GAME_OBSTACLE6};
    static constexpr int PICTURE_COUNT = sizeof(PICTURES) / sizeof(PICTURES[0]);

    float area;

    Obstacle();
    virtual ~Obstacle();
    Obstacle(const Obstacle&) = default;
    Obstacle& operator=(const Obstacle&) = default;

    void update();
    bool canCreateOnPlatform(Platform p);
    bool needRemove();
    void draw();
};

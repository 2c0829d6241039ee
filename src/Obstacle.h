#pragma once

#include "Sprite.h"

class Platform;

// A picture standing on a platform: small ones slow the world, large ones end the run.
class Obstacle : public Sprite
{
public:
    // Obstacles with a picture area below this slow the world down; the others are fatal.
    static constexpr float FATAL_AREA = 10000.0f;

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

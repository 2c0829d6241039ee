#pragma once

#include "Sprite.h"

class Platform;

// The snowball hazard: drops in at the top right and bounces along the platforms.
class SnowBall : public Sprite
{
public:
    Vector m_sPosition;
    int m_spriteW;
    int m_spriteH;
    int m_animationFrameCount;

    SnowBall();
    ~SnowBall();

    void init();
    void update();
    void move();
    void bounce();
    bool collide(Platform p);
    void draw();
};

#pragma once

#include "Sprite.h"

// The ice spike hazard: announced at the right edge while it steers to the runner's height, then flies across.
class IceSpike : public Sprite
{
public:
    int m_spriteW;
    int m_spriteH;

    IceSpike();
    ~IceSpike();

    void init();
    void update(float playerY);
    void draw();

private:
    bool isBeyondRightEdge() const;
    void steerTowards(float playerY);
    float centreY() const;
};

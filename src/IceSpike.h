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
    // One tick's flight to the left, without steering or sound.
    void fly();
    void draw();
    bool isBeyondRightEdge() const;
    // A spike out of play flies on unseen and touches nothing, until it would have left the window.
    void takeOutOfPlay();
    bool inPlay() const;

private:
    bool m_inPlay;

    void steerTowards(float playerY);
    float centreY() const;
};

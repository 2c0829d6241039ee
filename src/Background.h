#pragma once

#include "Sprite.h"

// Three picture layers, two copies each, scrolling at fractions of the world speed.
class Background
{
public:
    Background();
    ~Background();

    void update();
    void scroll();
    void draw();

    Sprite firstLayerL;
    Sprite firstLayerR;
    Sprite secondLayerL;
    Sprite secondLayerR;
    Sprite thirdLayerL;
    Sprite thirdLayerR;
};

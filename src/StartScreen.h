/*
 * A screen holding one bitmap pointer, with updating and drawing kept apart.
 */
#pragma once

#include <allegro5/allegro.h>

class StartScreen
{
public:
    StartScreen();
    virtual ~StartScreen();

    void update();
    void draw();

private:
    ALLEGRO_BITMAP* bmpBackground;
};

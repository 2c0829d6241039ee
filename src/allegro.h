#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

const int SCREEN_WIDTH = 1280;
const int SCREEN_HEIGHT = 720;

// The platform layer: library handles and the run variables every part of a run shares.
class Allegro
{
public:
    static const float FPS;

    static float PLAYER_VELOCITY;
    static float PLAYER_ACCEL;
    static float PLAYER_SCORE;

    static ALLEGRO_DISPLAY* display;
    static ALLEGRO_TIMER* timer;
    static ALLEGRO_EVENT_QUEUE* event_queue;
    static ALLEGRO_FONT* fontGameOver;

    // Throws StartupError when the library, window, timer, font or queue cannot be set up.
    static void initialize();
    static void shutdown();

private:
    static void construct();
    static void destruct();
};

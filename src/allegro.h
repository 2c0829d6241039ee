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
    // A run starts at this world speed and per-tick change of it.
    static constexpr float START_VELOCITY = -2.0f;
    static constexpr float START_ACCEL = -0.005f;
    // The downward pull on everything that falls, in pixels per tick per tick.
    static constexpr float GRAVITY = 0.5f;
    // The size fontGameOver is loaded at.
    static constexpr int FONT_SIZE = 25;

    static float PLAYER_VELOCITY;
    static float PLAYER_ACCEL;
    static float PLAYER_SCORE;

    // The distance run in whole metres, its fraction cut off: the one figure a run shows and records.
    static int metresRun();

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

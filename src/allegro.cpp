#include "allegro.h"

#include "Audio.h"
#include "Desktop.h"
#include "StartupError.h"

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>
#include <ctime>

const float Allegro::FPS = 60.0f;

float Allegro::PLAYER_VELOCITY = START_VELOCITY;
float Allegro::PLAYER_ACCEL = START_ACCEL;
float Allegro::PLAYER_SCORE = 0.0f;

ALLEGRO_DISPLAY* Allegro::display = nullptr;
ALLEGRO_TIMER* Allegro::timer = nullptr;
ALLEGRO_EVENT_QUEUE* Allegro::event_queue = nullptr;
ALLEGRO_FONT* Allegro::fontGameOver = nullptr;

namespace
{
const int SAMPLE_VOICES = 8;
const char* const FONT_FILE = "fp_default.ttf";
// As the desktop's menu names the game; the library would use the program's file name.
const char* const WINDOW_TITLE = "Ice Runner";

void require(bool succeeded, const char* what)
{
    if (!succeeded)
    {
        throw StartupError(what);
    }
}
}

int Allegro::metresRun()
{
    return static_cast<int>(PLAYER_SCORE);
}

void Allegro::initialize()
{
    require(al_install_system(ALLEGRO_VERSION_INT, atexit), "the Allegro library could not be initialised");
    require(al_install_keyboard(), "the keyboard could not be installed");
    // The game ignores the mouse, so a missing one is no reason to stop.
    al_install_mouse();
    require(al_init_image_addon(), "the image addon could not be initialised");
    require(al_init_primitives_addon(), "the primitives addon could not be initialised");
    require(al_init_font_addon(), "the font addon could not be initialised");
    require(al_init_ttf_addon(), "the TrueType font addon could not be initialised");
    // With no sound device the game runs silently.
    Audio::install(SAMPLE_VOICES);
    require(al_init_acodec_addon(), "the audio codec addon could not be initialised");
    srand(time(0));
    construct();
}

void Allegro::construct()
{
    al_set_new_window_title(WINDOW_TITLE);
    // Still screens are drawn once, so the window must say when it has lost what it showed.
    al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE | ALLEGRO_GENERATE_EXPOSE_EVENTS);
    display = al_create_display(SCREEN_WIDTH, SCREEN_HEIGHT);
    require(display != nullptr, "the 1280 x 720 window could not be created");
    Desktop::fitWindow(display);
    // A desktop's GL context never loses its textures, so the library need not keep a copy of
    // every picture in memory as well.
    al_set_new_bitmap_flags(al_get_new_bitmap_flags() | ALLEGRO_NO_PRESERVE_TEXTURE);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_flip_display();
    timer = al_create_timer(1.0 / FPS);
    require(timer != nullptr, "the 60 Hz timer could not be created");
    al_start_timer(timer);
    fontGameOver = al_load_ttf_font(FONT_FILE, FONT_SIZE, 0);
    require(fontGameOver != nullptr, "the font fp_default.ttf could not be loaded from the working directory");
    event_queue = al_create_event_queue();
    require(event_queue != nullptr, "the event queue could not be created");
    if (al_is_mouse_installed())
    {
        al_register_event_source(event_queue, al_get_mouse_event_source());
    }
    al_register_event_source(event_queue, al_get_keyboard_event_source());
    al_register_event_source(event_queue, al_get_display_event_source(display));
    al_register_event_source(event_queue, al_get_timer_event_source(timer));
}

void Allegro::shutdown()
{
    if (!al_is_system_installed())
    {
        return;
    }
    destruct();
    Audio::uninstall();
    if (fontGameOver != nullptr)
    {
        al_destroy_font(fontGameOver);
        fontGameOver = nullptr;
    }
    al_shutdown_image_addon();
    al_shutdown_primitives_addon();
    al_shutdown_ttf_addon();
    al_shutdown_font_addon();
    if (al_is_keyboard_installed())
    {
        al_uninstall_keyboard();
    }
    if (al_is_mouse_installed())
    {
        al_uninstall_mouse();
    }
    al_uninstall_system();
}

void Allegro::destruct()
{
    if (display != nullptr)
    {
        al_destroy_display(display);
    }
    if (timer != nullptr)
    {
        al_destroy_timer(timer);
    }
    if (event_queue != nullptr)
    {
        al_destroy_event_queue(event_queue);
    }
    display = nullptr;
    timer = nullptr;
    event_queue = nullptr;
}

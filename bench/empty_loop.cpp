// The yardstick of the frame budget: the game's window, 60 Hz timer, sound and event loop,
// with every frame only cleared and flipped. Runs until escape is pressed or it is terminated.

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <cstdio>
#include <cstdlib>

namespace
{
const int SCREEN_WIDTH = 1280;
const int SCREEN_HEIGHT = 720;
const double FPS = 60.0;
const int SAMPLE_VOICES = 8;
// The run's music, looped at the game's gain, keeps the mixer as busy as in a run.
const char* const MUSIC_FILE = "audio/mandrillstage.ogg";
const float MUSIC_GAIN = 0.5f;
// One second at the 44100 Hz given to al_create_sample.
const unsigned SILENCE_FRAMES = 44100;

ALLEGRO_SAMPLE* loadMusic()
{
    ALLEGRO_SAMPLE* music = al_load_sample(MUSIC_FILE);
    if (music != nullptr)
    {
        return music;
    }
    std::fprintf(stderr, "empty_loop: %s not found, looping silence instead\n", MUSIC_FILE);
    // Two 16-bit values per frame, one for each channel; zero is silence. The sample takes
    // ownership of the buffer (the last argument, true) and frees it with al_free, so it must come
    // from Allegro's allocator.
    void* silence = al_calloc(SILENCE_FRAMES * 2, sizeof(short));
    return al_create_sample(silence, SILENCE_FRAMES, 44100, ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_2, true);
}

void drawEmptyFrame()
{
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_flip_display();
}
}

int main()
{
    // Passing atexit has Allegro shut down at exit, so the early returns need no cleanup of their
    // own.
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit) || !al_install_keyboard())
    {
        std::fprintf(stderr, "empty_loop: Allegro could not be started\n");
        return 1;
    }
    ALLEGRO_SAMPLE* music = nullptr;
    // The order matters: the codecs and the reserved voices need the audio addon installed. A
    // failure here is not fatal, and music then stays null.
    if (al_install_audio() && al_init_acodec_addon() && al_reserve_samples(SAMPLE_VOICES))
    {
        music = loadMusic();
        al_play_sample(music, MUSIC_GAIN, 0.0, 1.0, ALLEGRO_PLAYMODE_LOOP, nullptr);
    }
    else
    {
        std::fprintf(stderr, "empty_loop: no sound device, running silent\n");
    }
    ALLEGRO_DISPLAY* display = al_create_display(SCREEN_WIDTH, SCREEN_HEIGHT);
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / FPS);
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    if (display == nullptr || timer == nullptr || queue == nullptr)
    {
        std::fprintf(stderr, "empty_loop: no window, timer or event queue\n");
        return 1;
    }
    al_register_event_source(queue, al_get_keyboard_event_source());
    al_register_event_source(queue, al_get_display_event_source(display));
    al_register_event_source(queue, al_get_timer_event_source(timer));
    drawEmptyFrame();
    al_start_timer(timer);

    bool refresh = false;
    bool quit = false;
    while (!quit)
    {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        // A tick is remembered until a frame is drawn, even if other events follow it.
        refresh = refresh || event.type == ALLEGRO_EVENT_TIMER;
        quit = event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE;
        // Waiting for an empty queue merges late ticks: if a frame takes 40 ms, the two ticks that
        // pile up meanwhile (16.7 ms apart) lead to one frame, not two.
        if (refresh && al_is_event_queue_empty(queue))
        {
            drawEmptyFrame();
            refresh = false;
        }
    }
    // Playback reads the sample's data, so it stops before the sample is destroyed.
    al_stop_samples();
    if (music != nullptr)
    {
        al_destroy_sample(music);
    }
    // The queue goes first, which unregisters the timer and display while they still exist.
    al_destroy_event_queue(queue);
    al_destroy_timer(timer);
    al_destroy_display(display);
    return 0;
}

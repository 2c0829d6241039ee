#pragma once

#include <allegro5/allegro_audio.h>

// The one place that talks to the mixer. With no sound device every call is silently skipped,
// and an id whose sample never started is never handed to al_stop_sample (Allegro asserts on it).
class Audio
{
public:
    // Installs audio and reserves the voices; false (and a silent game) when there is no device.
    static bool install(int voices);
    static void uninstall();

    static void playOnce(ALLEGRO_SAMPLE* sample);
    // Starts a looping sample and keeps its id in *id; *id is marked as not started on failure.
    static void playLoop(ALLEGRO_SAMPLE* sample, float gain, ALLEGRO_SAMPLE_ID* id);
    static void stop(ALLEGRO_SAMPLE_ID* id);
    static void stopAll();

    // The value of an id that names no playing sample.
    static constexpr ALLEGRO_SAMPLE_ID NOT_STARTED{0, -1};

private:
    static bool available;
};

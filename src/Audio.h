#pragma once

#include <allegro5/allegro_audio.h>

#include <string>
#include <vector>

// The one place that talks to the mixer. With no sound device every call is silently skipped,
// and an id whose sample never started is never handed to al_stop_sample (Allegro asserts on it).
class Audio
{
public:
    // Installs audio and reserves the voices; false (and a silent game) when there is no device.
    static bool install(int voices);
    // Closes the music first: the library hangs when it is left to close a stream itself.
    static void uninstall();

    static void playOnce(ALLEGRO_SAMPLE* sample);
    // Starts a looping sample and keeps its id in *id; *id is marked as not started on failure.
    static void playLoop(ALLEGRO_SAMPLE* sample, float gain, ALLEGRO_SAMPLE_ID* id);
    static void stop(ALLEGRO_SAMPLE_ID* id);

    // Opens a piece of music in *music, in place of the one it held, to be read from its file a
    // little at a time while it plays: on the mixer, paused, for the rest of the program. False
    // when the file is missing or not a sound. With no sound device the file is only checked
    // and *music is nullptr.
    static bool openMusic(const std::string& path, ALLEGRO_AUDIO_STREAM** music);
    // Plays a piece of music from its beginning, looping.
    static void playMusic(ALLEGRO_AUDIO_STREAM* music, float gain);
    static void stopMusic(ALLEGRO_AUDIO_STREAM* music);
    // Stops every sample and every piece of music.
    static void stopAll();

    // The value of an id that names no playing sample.
    static constexpr ALLEGRO_SAMPLE_ID NOT_STARTED{0, -1};

private:
    static bool available;
    // Every piece of music open, kept from opening until audio is uninstalled.
    static std::vector<ALLEGRO_AUDIO_STREAM*> openPieces;

    static void closeMusic(ALLEGRO_AUDIO_STREAM* music);
};

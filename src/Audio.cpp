#include "Audio.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace
{
// With no sound device the game plays silently, but while Allegro looks for a device the sound
// libraries below it report each failed attempt on stderr. OpenAL Soft has a switch for its log,
// left as it is when the player has set it.
void quietenOpenAl()
{
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

// Every sound plays at the centre, as loud on the left as on the right.
const float CENTRE = 0.0f;
// Music is decoded this far ahead of the mixer: enough to ride out a busy tick, a fraction of a
// second in all.
const int MUSIC_BUFFERS = 4;
const int MUSIC_BUFFER_SAMPLES = 2048;

// ALSA has no such switch, only its error handler; this one drops the messages of the search.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

bool Audio::available = false;
ALLEGRO_AUDIO_STREAM* Audio::music = nullptr;

bool Audio::install(int voices)
{
    quietenOpenAl();
    snd_lib_error_set_handler(ignoreAlsaError);
    available = al_install_audio();
    if (available && !al_reserve_samples(voices))
    {
        al_uninstall_audio();
        available = false;
    }
    snd_lib_error_set_handler(nullptr);
    return available;
}

void Audio::uninstall()
{
    stopMusic();
    if (al_is_audio_installed())
    {
        al_uninstall_audio();
    }
    available = false;
}

void Audio::playOnce(ALLEGRO_SAMPLE* sample)
{
    if (available && sample != nullptr)
    {
        al_play_sample(sample, 1.0, CENTRE, 1.0, ALLEGRO_PLAYMODE_ONCE, nullptr);
    }
}

void Audio::playLoop(ALLEGRO_SAMPLE* sample, float gain, ALLEGRO_SAMPLE_ID* id)
{
    if (!available || sample == nullptr || !al_play_sample(sample, gain, CENTRE, 1.0, ALLEGRO_PLAYMODE_LOOP, id))
    {
        *id = NOT_STARTED;
    }
}

void Audio::stop(ALLEGRO_SAMPLE_ID* id)
{
    if (available && id->_id != NOT_STARTED._id)
    {
        al_stop_sample(id);
    }
}

ALLEGRO_AUDIO_STREAM* Audio::openMusic(const std::string& path)
{
    return al_load_audio_stream(path.c_str(), MUSIC_BUFFERS, MUSIC_BUFFER_SAMPLES);
}

// A fresh stream each time, so the music starts from its beginning with nothing left from before.
void Audio::playMusic(const std::string& path, float gain)
{
    stopMusic();
    if (!available || (music = openMusic(path)) == nullptr)
    {
        return;
    }
    al_set_audio_stream_gain(music, gain);
    // A stream starts unpanned, which is louder than the centre: the music keeps the loudness it
    // had when it was played as a sample.
    al_set_audio_stream_pan(music, CENTRE);
    al_set_audio_stream_playmode(music, ALLEGRO_PLAYMODE_LOOP);
    if (!al_attach_audio_stream_to_mixer(music, al_get_default_mixer()))
    {
        stopMusic();
    }
}

void Audio::stopMusic()
{
    if (music != nullptr)
    {
        al_destroy_audio_stream(music);
        music = nullptr;
    }
}

void Audio::stopAll()
{
    if (available)
    {
        al_stop_samples();
    }
    stopMusic();
}

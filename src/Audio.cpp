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

// ALSA has no such switch, only its error handler; this one drops the messages of the search.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

bool Audio::available = false;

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
        al_play_sample(sample, 1.0, 0.0, 1.0, ALLEGRO_PLAYMODE_ONCE, nullptr);
    }
}

void Audio::playLoop(ALLEGRO_SAMPLE* sample, float gain, ALLEGRO_SAMPLE_ID* id)
{
    if (!available || sample == nullptr || !al_play_sample(sample, gain, 0.0, 1.0, ALLEGRO_PLAYMODE_LOOP, id))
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

void Audio::stopAll()
{
    if (available)
    {
        al_stop_samples();
    }
}

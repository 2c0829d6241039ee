#include "Audio.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// Every sound plays at the centre, as loud on the left as on the right.
const float CENTRE = 0.0f;
// Music is decoded this far ahead of the mixer, some 0.37 s: enough to ride out a busy moment,
// such as the graphics driver compiling its shaders when the first run is drawn.
const size_t MUSIC_FRAGMENTS = 8;
const unsigned int MUSIC_FRAGMENT_SAMPLES = 2048;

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
std::vector<ALLEGRO_AUDIO_STREAM*> Audio::openPieces;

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
    while (!openPieces.empty())
    {
        closeMusic(openPieces.back());
    }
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

bool Audio::openMusic(const std::string& path, ALLEGRO_AUDIO_STREAM** music)
{
    closeMusic(*music);
    *music = al_load_audio_stream(path.c_str(), MUSIC_FRAGMENTS, MUSIC_FRAGMENT_SAMPLES);
    if (*music == nullptr)
    {
        return false;
    }
    // A stream starts unpanned, which is louder than the centre: the music keeps the loudness it
    // had when it was played as a sample.
    al_set_audio_stream_pan(*music, CENTRE);
    al_set_audio_stream_playmode(*music, ALLEGRO_PLAYMODE_LOOP);
    al_set_audio_stream_playing(*music, false);
    if (!available || !al_attach_audio_stream_to_mixer(*music, al_get_default_mixer()))
    {
        al_destroy_audio_stream(*music);
        *music = nullptr;
        return true;
    }
    openPieces.push_back(*music);
    return true;
}

// Each piece is opened once and kept: a stream made afresh for each start sometimes started
// garbled, or not at all. A stopped stream has dropped what it had read ahead, so rewound it
// starts from its beginning with nothing left from before.
void Audio::playMusic(ALLEGRO_AUDIO_STREAM* music, float gain)
{
    if (music == nullptr)
    {
        return;
    }
    al_set_audio_stream_playing(music, false);
    al_rewind_audio_stream(music);
    al_set_audio_stream_gain(music, gain);
    al_set_audio_stream_playing(music, true);
}

void Audio::stopMusic(ALLEGRO_AUDIO_STREAM* music)
{
    if (music != nullptr)
    {
        al_set_audio_stream_playing(music, false);
    }
}

void Audio::stopAll()
{
    if (available)
    {
        al_stop_samples();
    }
    std::for_each(openPieces.begin(), openPieces.end(), stopMusic);
}

void Audio::closeMusic(ALLEGRO_AUDIO_STREAM* music)
{
    const auto open = std::find(openPieces.begin(), openPieces.end(), music);
    if (open != openPieces.end())
    {
        openPieces.erase(open);
        al_destroy_audio_stream(music);
    }
}

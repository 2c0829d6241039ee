#include "Sounds.h"

#include "Effects.h"
#include "Music.h"
#include "SoundFile.h"
#include "TableFiles.h"

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

namespace
{
// Vorbis quality 0.3 (about 110 kbit/s for these pieces) keeps each piece well under 2 MB.
constexpr double MUSIC_QUALITY = 0.3;
}

void writeSounds(const std::string& folder)
{
    // Samples can be made and saved without a sound device: the install sets up the sample support even when
    // it finds no device to play on, so its result does not matter here. Nothing is played, so the quiet OSS
    // driver is asked for rather than letting ALSA report every device it cannot open.
    al_set_config_value(al_get_system_config(), "audio", "driver", "oss");
    al_install_audio();
    al_init_acodec_addon();
    using AssetTable::Id;
    TableFiles files(folder);
    saveWav(Effects::jump(), files.path(Id::WAV_PLAYER_JUMP));
    saveWav(Effects::hit(), files.path(Id::WAV_PLAYER_HIT));
    saveWav(Effects::death(), files.path(Id::WAV_PLAYER_DIE));
    saveWav(Effects::land(), files.path(Id::WAV_PLAYER_LAND));
    saveWav(Effects::siren(), files.path(Id::WAV_NUKE_WARN));
    saveOgg(Music::run(), MUSIC_QUALITY, "Ice Runner - Run", files.path(Id::MUS_GAME));
    saveOgg(Music::menu(), MUSIC_QUALITY, "Ice Runner - Menu", files.path(Id::MUS_MENU));
    files.requireEvery(AssetTable::SOUNDS);
    al_uninstall_audio();
}

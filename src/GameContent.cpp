/*
 * Fills GameContent's static pointers from the asset table. Macros expand the table into arrays
 * that pair each pointer's address with its row, so a new row also needs a static member of the
 * same name, declared in the class and defined below. loadStartScreen has to run before
 * loadTheRest, which skips the pictures loaded first yet measures them with the others. The first
 * failure throws StartupError and leaves what was already loaded in place.
 */
#include "GameContent.h"

#include "AssetTable.h"
#include "Audio.h"
#include "StartupError.h"
#include "allegro.h"

#include <algorithm>
#include <string>
#include <variant>

ALLEGRO_BITMAP* GameContent::BMP_START_BACKGROUND = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_HIGHSCORES_BACKGROUND = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_INSTRUCTIONS_BACKGROUND = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_SKY_LAYER = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_MOUNTAINS_LAYER = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_DUNES_LAYER = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_PLATFORM = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_PLAYER_RUN = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_PLAYER_HIT = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_PLAYER_JUMP = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_OBSTACLE1 = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_OBSTACLE2 = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_OBSTACLE3 = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_OBSTACLE4 = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_OBSTACLE5 = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_OBSTACLE6 = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_SNOWBALL = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_ICESPIKE = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_GAME_ICESPIKE_WARN = nullptr;
ALLEGRO_BITMAP* GameContent::BMP_WINDOW_ICON = nullptr;

ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_JUMP = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_HIT = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_DIE = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_LAND = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_NUKE_WARN = nullptr;
ALLEGRO_AUDIO_STREAM* GameContent::MUS_MENU = nullptr;
ALLEGRO_AUDIO_STREAM* GameContent::MUS_GAME = nullptr;

ALLEGRO_SAMPLE_ID GameContent::ID_WAV_NUKEWARN = Audio::NOT_STARTED;

namespace
{
struct BitmapFile
{
    // The address of the static pointer, so loading through it fills the GameContent member
    // itself.
    ALLEGRO_BITMAP** member;
    AssetTable::Picture row;
};

// Effects are held decoded, music is opened to be read as it plays; the member's type says which.
struct SoundFile
{
    std::variant<ALLEGRO_SAMPLE**, ALLEGRO_AUDIO_STREAM**> member;
    AssetTable::Sound row;
};

// FIRST_FILES indexes this array by Id, so the ids must count from 0 in the order of these rows.
const BitmapFile BITMAP_FILES[] = {
#define ICERUNNER_BITMAP_FILE(member, ...) {&GameContent::member, AssetTable::picture(AssetTable::Id::member)},
    ICERUNNER_PICTURES(ICERUNNER_BITMAP_FILE)
#undef ICERUNNER_BITMAP_FILE
};

// What the player sees first: the start screen and the window's icon, loaded before the rest.
const BitmapFile* const FIRST_FILES[] = {&BITMAP_FILES[static_cast<int>(AssetTable::Id::BMP_START_BACKGROUND)],
                                         &BITMAP_FILES[static_cast<int>(AssetTable::Id::BMP_WINDOW_ICON)]};

// Compares the addresses of the members, not the bitmaps they point to, so the answer is the same
// before and after loading.
bool isFirstFile(const BitmapFile& file)
{
    return std::any_of(std::begin(FIRST_FILES), std::end(FIRST_FILES),
                       [&file](const BitmapFile* first) { return first->member == file.member; });
}

const SoundFile SOUND_FILES[] = {
#define ICERUNNER_SOUND_FILE(member, ...) {&GameContent::member, AssetTable::sound(AssetTable::Id::member)},
    ICERUNNER_SOUNDS(ICERUNNER_SOUND_FILE)
#undef ICERUNNER_SOUND_FILE
};

// Overwrites the pointer without destroying an earlier bitmap, so each file is to be loaded once.
void loadBitmap(const BitmapFile& file)
{
    const std::string path = AssetTable::localPath(file.row.storedName);
    *file.member = al_load_bitmap(path.c_str());
    if (*file.member == nullptr)
    {
        throw StartupError(path + ": missing or not a readable picture");
    }
}

bool load(ALLEGRO_SAMPLE** member, const std::string& path)
{
    *member = al_load_sample(path.c_str());
    return *member != nullptr;
}

bool load(ALLEGRO_AUDIO_STREAM** member, const std::string& path)
{
    // The result comes from openMusic and not from the pointer, which stays null when there is no
    // sound device.
    return Audio::openMusic(path, member);
}

void loadSound(const SoundFile& file)
{
    const std::string path = AssetTable::localPath(file.row.storedName);
    // The pointer type held in the variant picks the load overload: a sample is decoded, a stream
    // is opened. A further type in the variant needs its own overload to compile.
    if (!std::visit([&path](auto member) { return load(member, path); }, file.member))
    {
        throw StartupError(path + ": missing or not a readable sound");
    }
}

void requireSize(bool holds, const AssetTable::Picture& row, const std::string& problem)
{
    if (!holds)
    {
        throw StartupError(AssetTable::localPath(row.storedName) + ": " + problem);
    }
}

// The run relies on these sizes: narrower layers leave gaps, taller tiles or spikes leave no
// room to place them at random, and sheets that do not divide evenly show parts of two frames.
void checkSize(ALLEGRO_BITMAP* bitmap, const AssetTable::Picture& row)
{
    const std::string role = row.role;
    // A width of 0 in the row means that any width will do; a heightLimit of 0 likewise sets no
    // limit.
    if (row.width != 0)
    {
        requireSize(al_get_bitmap_width(bitmap) == row.width, row,
                    role + " must be " + std::to_string(row.width) + " pixels wide");
    }
    if (row.heightLimit != 0)
    {
        // The limit itself is refused: with a heightLimit of 100, 99 pixels pass and 100 do not.
        requireSize(al_get_bitmap_height(bitmap) < row.heightLimit, row,
                    role + " must be less than " + std::to_string(row.heightLimit) + " pixels high");
    }
    // A sheet 300 pixels wide with 4 frames passes at 75 each; 302 leaves 2 over and throws. The
    // row's frames must not be 0, as it is the divisor, and 1 accepts any width.
    requireSize(al_get_bitmap_width(bitmap) % row.frames == 0, row,
                "the sheet's width does not divide into " + std::to_string(row.frames) + " equal frames");
}
}

void GameContent::loadContent()
{
    loadStartScreen();
    loadTheRest();
}

void GameContent::loadStartScreen()
{
    for (const BitmapFile* file : FIRST_FILES)
    {
        loadBitmap(*file);
    }
}

void GameContent::loadTheRest()
{
    for (const BitmapFile& file : BITMAP_FILES)
    {
        if (!isFirstFile(file))
        {
            loadBitmap(file);
        }
    }
    for (const SoundFile& file : SOUND_FILES)
    {
        loadSound(file);
    }
    // Runs after all loading, so no bitmap is null here, and a missing file is reported ahead of a
    // wrong size.
    for (const BitmapFile& file : BITMAP_FILES)
    {
        checkSize(*file.member, file.row);
    }
}

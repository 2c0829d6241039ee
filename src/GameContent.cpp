#include "GameContent.h"

#include "Audio.h"
#include "RunnerSheets.h"
#include "StartupError.h"
#include "allegro.h"

#include <string>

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

ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_JUMP = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_HIT = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_DIE = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_PLAYER_LAND = nullptr;
ALLEGRO_SAMPLE* GameContent::WAV_NUKE_WARN = nullptr;
ALLEGRO_SAMPLE* GameContent::MUS_MENU = nullptr;
ALLEGRO_SAMPLE* GameContent::MUS_GAME = nullptr;

ALLEGRO_SAMPLE_ID GameContent::ID_MUS_MENU = Audio::NOT_STARTED;
ALLEGRO_SAMPLE_ID GameContent::ID_MUS_GAME = Audio::NOT_STARTED;
ALLEGRO_SAMPLE_ID GameContent::ID_WAV_NUKEWARN = Audio::NOT_STARTED;

namespace
{
const int PLATFORM_TILE_HEIGHT_LIMIT = 360;
const int ICESPIKE_HEIGHT_LIMIT = SCREEN_HEIGHT;

struct BitmapFile
{
    ALLEGRO_BITMAP** member;
    const char* name;
};

struct SampleFile
{
    ALLEGRO_SAMPLE** member;
    const char* name;
};

const BitmapFile BITMAP_FILES[] = {
    {&GameContent::BMP_START_BACKGROUND, "img\\startscreen.bmp"},
    {&GameContent::BMP_HIGHSCORES_BACKGROUND, "img\\highscoresscreen.bmp"},
    {&GameContent::BMP_INSTRUCTIONS_BACKGROUND, "img\\instructionsscreen.bmp"},
    {&GameContent::BMP_GAME_SKY_LAYER, "img\\third_layer_background.png"},
    {&GameContent::BMP_GAME_MOUNTAINS_LAYER, "img\\second_layer_background.png"},
    {&GameContent::BMP_GAME_DUNES_LAYER, "img\\first_layer_background.png"},
    {&GameContent::BMP_GAME_PLATFORM, "img\\platform.png"},
    {&GameContent::BMP_GAME_PLAYER_RUN, "img\\iceman_run.png"},
    {&GameContent::BMP_GAME_PLAYER_HIT, "img\\iceman_hit.png"},
    {&GameContent::BMP_GAME_PLAYER_JUMP, "img\\iceman_jump.png"},
    {&GameContent::BMP_GAME_OBSTACLE1, "img\\obstacle1.png"},
    {&GameContent::BMP_GAME_OBSTACLE2, "img\\obstacle2.png"},
    {&GameContent::BMP_GAME_OBSTACLE3, "img\\obstacle3.png"},
    {&GameContent::BMP_GAME_OBSTACLE4, "img\\obstacle4.png"},
    {&GameContent::BMP_GAME_OBSTACLE5, "img\\obstacle5.png"},
    {&GameContent::BMP_GAME_OBSTACLE6, "img\\obstacle6.png"},
    {&GameContent::BMP_GAME_SNOWBALL, "img\\snowball.png"},
    {&GameContent::BMP_GAME_ICESPIKE, "img\\icespike.png"},
    {&GameContent::BMP_GAME_ICESPIKE_WARN, "img\\icespike_warning.png"},
};

const SampleFile SAMPLE_FILES[] = {
    {&GameContent::WAV_PLAYER_JUMP, "audio\\xjump.wav"},
    {&GameContent::WAV_PLAYER_HIT, "audio\\linkhurt.wav"},
    {&GameContent::WAV_PLAYER_DIE, "audio\\xdeath.wav"},
    {&GameContent::WAV_PLAYER_LAND, "audio\\xland.wav"},
    {&GameContent::WAV_NUKE_WARN, "audio\\nuclearwarning.wav"},
    {&GameContent::MUS_GAME, "audio\\mandrillstage.ogg"},
    {&GameContent::MUS_MENU, "audio\\guilestheme.ogg"},
};

void loadBitmap(const BitmapFile& file)
{
    *file.member = al_load_bitmap(GameContent::localPath(file.name).c_str());
    if (*file.member == nullptr)
    {
        throw StartupError(GameContent::localPath(file.name) + ": missing or not a readable picture");
    }
}

void loadSample(const SampleFile& file)
{
    *file.member = al_load_sample(GameContent::localPath(file.name).c_str());
    if (*file.member == nullptr)
    {
        throw StartupError(GameContent::localPath(file.name) + ": missing or not a readable sound");
    }
}

void requireSize(bool holds, const char* storedName, const std::string& problem)
{
    if (!holds)
    {
        throw StartupError(GameContent::localPath(storedName) + ": " + problem);
    }
}

void requireFrames(ALLEGRO_BITMAP* sheet, int frames, const char* storedName)
{
    requireSize(al_get_bitmap_width(sheet) % frames == 0, storedName,
                "the sheet's width does not divide into " + std::to_string(frames) + " equal frames");
}

// The run relies on these sizes: taller tiles or spikes leave no room to place them at random,
// narrower layers leave gaps, and sheets that do not divide evenly show parts of two frames.
void checkSizes()
{
    const BitmapFile layers[] = {{&GameContent::BMP_GAME_SKY_LAYER, "img\\third_layer_background.png"},
                                 {&GameContent::BMP_GAME_MOUNTAINS_LAYER, "img\\second_layer_background.png"},
                                 {&GameContent::BMP_GAME_DUNES_LAYER, "img\\first_layer_background.png"}};
    for (const BitmapFile& layer : layers)
    {
        requireSize(al_get_bitmap_width(*layer.member) == SCREEN_WIDTH, layer.name,
                    "a background layer must be 1280 pixels wide");
    }
    requireSize(al_get_bitmap_height(GameContent::BMP_GAME_PLATFORM) < PLATFORM_TILE_HEIGHT_LIMIT, "img\\platform.png",
                "the platform tile must be less than 360 pixels high");
    requireSize(al_get_bitmap_height(GameContent::BMP_GAME_ICESPIKE) < ICESPIKE_HEIGHT_LIMIT, "img\\icespike.png",
                "the ice spike must be less than 720 pixels high");
    requireFrames(GameContent::BMP_GAME_PLAYER_RUN, RunnerSheets::RUN_FRAMES, "img\\iceman_run.png");
    requireFrames(GameContent::BMP_GAME_PLAYER_JUMP, RunnerSheets::JUMP_FRAMES, "img\\iceman_jump.png");
    requireFrames(GameContent::BMP_GAME_SNOWBALL, 2, "img\\snowball.png");
}
}

void GameContent::loadContent()
{
    for (const BitmapFile& file : BITMAP_FILES)
    {
        loadBitmap(file);
    }
    for (const SampleFile& file : SAMPLE_FILES)
    {
        loadSample(file);
    }
    checkSizes();
}

std::string GameContent::localPath(const char* storedName)
{
    std::string path(storedName);
    for (char& c : path)
    {
        if (c == '\\')
        {
            c = ALLEGRO_NATIVE_PATH_SEP;
        }
    }
    return path;
}

#pragma once

#include "Platform.h"
#include "RunnerSheets.h"
#include "allegro.h"

#include <string>

// Every picture and sound of the game, one row each, in load order, with what the game relies
// on. The loader and its checks, the asset generator and the asset tests all expand these rows,
// so a new asset is one new row (and its drawing or composition in the generator).
//
// PICTURE(catalogue member, stored name[, frames side by side[, exact width[, height limit, how messages name it]]])
//   frames: equal frames in one row; width: 0 when any width will do; height limit: the height
//   must stay below it, 0 when any height will do.
// SOUND(catalogue member, stored name, ONCE or LOOPED)
#define ICERUNNER_PICTURES(PICTURE)                                                                          \
    PICTURE(BMP_START_BACKGROUND, "img\\startscreen.bmp")                                                   \
    PICTURE(BMP_HIGHSCORES_BACKGROUND, "img\\highscoresscreen.bmp")                                         \
    PICTURE(BMP_INSTRUCTIONS_BACKGROUND, "img\\instructionsscreen.bmp")                                     \
    PICTURE(BMP_GAME_SKY_LAYER, "img\\third_layer_background.png", 1, SCREEN_WIDTH, 0, "a background layer") \
    PICTURE(BMP_GAME_MOUNTAINS_LAYER, "img\\second_layer_background.png", 1, SCREEN_WIDTH, 0,               \
            "a background layer")                                                                          \
    PICTURE(BMP_GAME_DUNES_LAYER, "img\\first_layer_background.png", 1, SCREEN_WIDTH, 0, "a background layer") \
    /* Taller tiles or spikes leave no room to place them at random. */                                    \
    PICTURE(BMP_GAME_PLATFORM, "img\\platform.png", 1, 0, Platform::FIRST_MIN_Y, "the platform tile")       \
    PICTURE(BMP_GAME_PLAYER_RUN, "img\\iceman_run.png", RunnerSheets::RUN_FRAMES)                           \
    PICTURE(BMP_GAME_PLAYER_HIT, "img\\iceman_hit.png")                                                     \
    PICTURE(BMP_GAME_PLAYER_JUMP, "img\\iceman_jump.png", RunnerSheets::JUMP_FRAMES)                        \
    PICTURE(BMP_GAME_OBSTACLE1, "img\\obstacle1.png")                                                       \
    PICTURE(BMP_GAME_OBSTACLE2, "img\\obstacle2.png")                                                       \
    PICTURE(BMP_GAME_OBSTACLE3, "img\\obstacle3.png")                                                       \
    PICTURE(BMP_GAME_OBSTACLE4, "img\\obstacle4.png")                                                       \
    PICTURE(BMP_GAME_OBSTACLE5, "img\\obstacle5.png")                                                       \
    PICTURE(BMP_GAME_OBSTACLE6, "img\\obstacle6.png")                                                       \
    PICTURE(BMP_GAME_SNOWBALL, "img\\snowball.png", 2)                                                      \
    PICTURE(BMP_GAME_ICESPIKE, "img\\icespike.png", 1, 0, SCREEN_HEIGHT, "the ice spike")                   \
    PICTURE(BMP_GAME_ICESPIKE_WARN, "img\\icespike_warning.png")                                              \
    /* The window's icon: the menu icon at twice its drawn size. */                                        \
    PICTURE(BMP_WINDOW_ICON, "img\\icon.png")

#define ICERUNNER_SOUNDS(SOUND)                                      \
    SOUND(WAV_PLAYER_JUMP, "audio\\xjump.wav", ONCE)                 \
    SOUND(WAV_PLAYER_HIT, "audio\\linkhurt.wav", ONCE)               \
    SOUND(WAV_PLAYER_DIE, "audio\\xdeath.wav", ONCE)                 \
    SOUND(WAV_PLAYER_LAND, "audio\\xland.wav", ONCE)                 \
    SOUND(WAV_NUKE_WARN, "audio\\nuclearwarning.wav", LOOPED)        \
    SOUND(MUS_GAME, "audio\\mandrillstage.ogg", LOOPED)              \
    SOUND(MUS_MENU, "audio\\guilestheme.ogg", LOOPED)

namespace AssetTable
{
// One name per row, taken from the catalogue member; pictures first.
enum class Id
{
#define ICERUNNER_ASSET_ID(member, ...) member,
    ICERUNNER_PICTURES(ICERUNNER_ASSET_ID) ICERUNNER_SOUNDS(ICERUNNER_ASSET_ID)
#undef ICERUNNER_ASSET_ID
};

struct Picture
{
    Id id;
    const char* storedName;
    int frames = 1;
    int width = 0;
    int heightLimit = 0;
    const char* role = "";
};

enum Playing
{
    ONCE,
    LOOPED
};

struct Sound
{
    Id id;
    const char* storedName;
    Playing playing;
};

constexpr Picture PICTURES[] = {
#define ICERUNNER_PICTURE_ROW(member, ...) Picture{Id::member, __VA_ARGS__},
    ICERUNNER_PICTURES(ICERUNNER_PICTURE_ROW)
#undef ICERUNNER_PICTURE_ROW
};

constexpr Sound SOUNDS[] = {
#define ICERUNNER_SOUND_ROW(member, ...) Sound{Id::member, __VA_ARGS__},
    ICERUNNER_SOUNDS(ICERUNNER_SOUND_ROW)
#undef ICERUNNER_SOUND_ROW
};

constexpr int PICTURE_COUNT = sizeof(PICTURES) / sizeof(PICTURES[0]);
constexpr int SOUND_COUNT = sizeof(SOUNDS) / sizeof(SOUNDS[0]);

constexpr const Picture& picture(Id id)
{
    return PICTURES[static_cast<int>(id)];
}

constexpr const Sound& sound(Id id)
{
    return SOUNDS[static_cast<int>(id) - PICTURE_COUNT];
}

constexpr const char* storedName(Id id)
{
    return static_cast<int>(id) < PICTURE_COUNT ? picture(id).storedName : sound(id).storedName;
}

// The stored names use a backslash between folder and file; this turns it into the platform's separator.
inline std::string localPath(const char* storedName)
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

// The file's name without its folder.
inline std::string fileName(const char* storedName)
{
    const std::string name(storedName);
    return name.substr(name.find('\\') + 1);
}
}

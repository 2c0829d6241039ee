/*
 * Runs Allegro for a test binary on memory bitmaps and sets up the state that the tests draw with
 * and play in. A global gtest environment starts the library before the first test and shuts it
 * down after the last. Bitmaps made here are recorded in one shared list, which that shutdown
 * empties. The picture catalogue is filled with such bitmaps, and a test run builds on it with a
 * scratch folder, a seed and fresh run globals. The helpers that create bitmaps or fonts need the
 * environment up, so call them from tests, not from static initialisers.
 */
#include "TestAllegro.h"

#include "Game.h"
#include "GameContent.h"
#include "Obstacle.h"
#include "allegro.h"

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{
// Holds what bitmap() made until TearDown, so pointers given to tests and to the catalogue stay
// valid; a test must not destroy one itself, or it would be destroyed twice.
std::vector<ALLEGRO_BITMAP*> ownedBitmaps;

class AllegroEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
        ASSERT_TRUE(al_init_image_addon());
        ASSERT_TRUE(al_init_primitives_addon());
        ASSERT_TRUE(al_init_font_addon());
        // Samples can only be made once audio has been asked for, even when no device answers;
        // the game's sound layer is never started here, so nothing is played.
        al_install_audio();
        ASSERT_TRUE(al_init_acodec_addon());
        // Allegro keeps these flags per thread, so they cover bitmaps created on the thread that
        // ran SetUp.
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    }

    void TearDown() override
    {
        for (ALLEGRO_BITMAP* bitmap : ownedBitmaps)
        {
            al_destroy_bitmap(bitmap);
        }
        ownedBitmaps.clear();
        if (Allegro::fontGameOver != nullptr)
        {
            al_destroy_font(Allegro::fontGameOver);
            // Back to null so that, if the environment is set up again in this process,
            // useStandardCatalogue() makes a new font instead of keeping the freed one.
            Allegro::fontGameOver = nullptr;
        }
        al_uninstall_audio();
        al_uninstall_system();
    }
};

// Registers during static initialisation, before main runs; gtest takes ownership of the object
// and deletes it.
const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);
}

ALLEGRO_BITMAP* TestAllegro::bitmap(int width, int height)
{
    ALLEGRO_BITMAP* made = al_create_bitmap(width, height);
    ALLEGRO_BITMAP* previousTarget = al_get_target_bitmap();
    al_set_target_bitmap(made);
    al_clear_to_color(al_map_rgb(200, 220, 240));
    // Puts the target back so that a test can make a bitmap while drawing into another; a null
    // target is accepted too.
    al_set_target_bitmap(previousTarget);
    ownedBitmaps.push_back(made);
    return made;
}

std::vector<uint32_t> TestAllegro::pixels(ALLEGRO_BITMAP* bitmap)
{
    const int width = al_get_bitmap_width(bitmap);
    const int height = al_get_bitmap_height(bitmap);
    std::vector<uint32_t> read(static_cast<size_t>(width) * height);
    // The fixed format makes Allegro convert from the bitmap's own, so results from different
    // bitmaps can be compared word by word.
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < height; ++y)
    {
        // Rows are copied one at a time because pitch, the distance in bytes between rows, may
        // exceed width * 4 or be negative; the signed cast keeps a negative offset right.
        std::memcpy(&read[static_cast<size_t>(y) * width],
                    static_cast<uint8_t*>(region->data) + static_cast<std::ptrdiff_t>(y) * region->pitch, width * 4);
    }
    al_unlock_bitmap(bitmap);
    return read;
}

void TestAllegro::useStandardCatalogue()
{
    GameContent::BMP_START_BACKGROUND = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    GameContent::BMP_HIGHSCORES_BACKGROUND = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    GameContent::BMP_INSTRUCTIONS_BACKGROUND = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    GameContent::BMP_GAME_SKY_LAYER = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    GameContent::BMP_GAME_MOUNTAINS_LAYER = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    GameContent::BMP_GAME_DUNES_LAYER = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    GameContent::BMP_GAME_PLATFORM = bitmap(TILE_W, TILE_H);
    GameContent::BMP_GAME_PLAYER_RUN = bitmap(RunnerSheets::RUN_FRAMES * RUN_FRAME_W, RUN_FRAME_H);
    GameContent::BMP_GAME_PLAYER_HIT = bitmap(JUMP_FRAME_W, JUMP_FRAME_H);
    GameContent::BMP_GAME_PLAYER_JUMP = bitmap(RunnerSheets::JUMP_FRAMES * JUMP_FRAME_W, JUMP_FRAME_H);
    // The entries are addresses of picture pointers, so the assignment changes the pointers
    // themselves. OBSTACLE_SIZES has six rows, which PICTURE_COUNT must not exceed.
    for (int i = 0; i < Obstacle::PICTURE_COUNT; ++i)
    {
        *Obstacle::PICTURES[i] = bitmap(OBSTACLE_SIZES[i][0], OBSTACLE_SIZES[i][1]);
    }
    GameContent::BMP_GAME_SNOWBALL = bitmap(2 * SNOWBALL_FRAME, SNOWBALL_FRAME);
    GameContent::BMP_GAME_ICESPIKE = bitmap(SPIKE_W, SPIKE_H);
    GameContent::BMP_GAME_ICESPIKE_WARN = bitmap(WARN_W, WARN_H);
    if (Allegro::fontGameOver == nullptr)
    {
        Allegro::fontGameOver = al_create_builtin_font();
    }
}

Platform TestAllegro::platformAt(float x, float y, int length)
{
    Platform platform(360);
    platform.m_position = Vector(x, y);
    platform.length = length;
    return platform;
}

TestAllegro::ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "icerunner-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the writable buffer of a string.
    dir = mkdtemp(pattern.data());
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

TestAllegro::ScratchDir::~ScratchDir()
{
    // Leaves the folder before deleting it, so the process never stands in a directory that is
    // gone.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

const std::string& TestAllegro::ScratchDir::path() const
{
    return dir;
}

// The scratch member is built before this body and destroyed after the destructor's body, so the
// working directory is the scratch folder throughout both.
TestAllegro::TestRun::TestRun(unsigned seed)
{
    useStandardCatalogue();
    srand(seed);
    std::copy(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), savedTable);
    std::fill(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), 0);
    Game::GAMESTATE = Game::STATE_GAME;
    Allegro::PLAYER_VELOCITY = Allegro::START_VELOCITY;
    Allegro::PLAYER_ACCEL = Allegro::START_ACCEL;
    Allegro::PLAYER_SCORE = 0;
}

// Speed, acceleration and score keep their last values; the next TestRun sets them again.
TestAllegro::TestRun::~TestRun()
{
    Game::GAMESTATE = Game::STATE_START;
    std::copy(std::begin(savedTable), std::end(savedTable), Highscores::ordenedHighscores);
}

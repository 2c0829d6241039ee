/*
 * Runs the game's real content loading against a scratch copy of its pictures and sounds, and
 * checks which files let the start succeed and which error text a bad one gives. Each test first
 * damages or replaces files through relative paths, then calls startupFailure(), which turns a
 * StartupError into a string to compare. The loaded handles are static members of GameContent, so
 * they outlive a single test.
 */
#include "AssetTable.h"
#include "GameContent.h"
#include "StartupError.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

namespace
{
namespace fs = std::filesystem;

// A working folder holding a copy of the game's pictures and sounds, which a test may spoil.
class GameContentTest : public ::testing::Test
{
protected:
    TestAllegro::ScratchDir scratch;

    void SetUp() override
    {
        for (const char* folder : {"img", "audio"})
        {
            // With no copy options, a directory copy takes the files directly inside the folder
            // but no subfolders.
            fs::copy(fs::path(ICERUNNER_SOURCE_DIR) / folder, folder);
        }
    }

    static void replacePicture(const std::string& path, int width, int height)
    {
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_TRUE(al_save_bitmap(path.c_str(), TestAllegro::bitmap(width, height)));
    }

    // Gives the StartupError's text, or an empty string when loading succeeds. Any other exception
    // passes through and fails the test.
    static std::string startupFailure()
    {
        try
        {
            GameContent::loadContent();
        }
        catch (const StartupError& error)
        {
            return error.what();
        }
        return "";
    }
};

TEST_F(GameContentTest, LoadsEveryPictureAndSound)
{
    // Handles left over from an earlier test must not pass for loaded ones.
#define ICERUNNER_CLEAR(member, ...) GameContent::member = nullptr;
    ICERUNNER_PICTURES(ICERUNNER_CLEAR) ICERUNNER_SOUNDS(ICERUNNER_CLEAR)
#undef ICERUNNER_CLEAR
    ASSERT_EQ(startupFailure(), "");
    // Music is only opened where a sound device can play it; with none, as here, only its file is checked.
#define ICERUNNER_EXPECT_LOADED(member, ...)                                                          \
    if (!std::is_same_v<decltype(GameContent::member), ALLEGRO_AUDIO_STREAM*>)                      \
    {                                                                                                \
        EXPECT_NE(GameContent::member, nullptr) << #member;                                          \
    }
    ICERUNNER_PICTURES(ICERUNNER_EXPECT_LOADED) ICERUNNER_SOUNDS(ICERUNNER_EXPECT_LOADED)
#undef ICERUNNER_EXPECT_LOADED
}

TEST_F(GameContentTest, AMissingFileStopsTheStartNamingIt)
{
    for (const char* file : {"img/startscreen.bmp", "img/icespike_warning.png", "audio/xjump.wav",
                             "audio/guilestheme.ogg"})
    {
        fs::copy_file(file, "kept", fs::copy_options::overwrite_existing);
        fs::remove(file);
        // The first letter tells the folders apart: "img/..." expects "picture", "audio/..."
        // expects "sound".
        EXPECT_EQ(startupFailure(), std::string(file) + ": missing or not a readable " +
                                        (file[0] == 'i' ? "picture" : "sound"));
        // Puts the file back so that the next round fails on its own file alone.
        fs::rename("kept", file);
    }
}

TEST_F(GameContentTest, AFileThatCannotBeDecodedStopsTheStartNamingIt)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loading starts.
    std::ofstream("audio/xland.wav") << "not a sound";
    EXPECT_EQ(startupFailure(), "audio/xland.wav: missing or not a readable sound");
}

struct SizeCase
{
    const char* file;
    int width;
    int height;
    const char* problem;
};

// GoogleTest finds this by argument lookup and prints the file name in place of the struct's raw
// bytes.
void PrintTo(const SizeCase& sizeCase, std::ostream* out)
{
    *out << sizeCase.file;
}

class GameContentSizes : public GameContentTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(GameContentSizes, APictureTheRunCannotUseStopsTheStart)
{
    replacePicture(GetParam().file, GetParam().width, GetParam().height);
    EXPECT_EQ(startupFailure(), std::string(GetParam().file) + ": " + GetParam().problem);
}

// The sizes sit at or near the limits: 360 and 720 are the first heights refused, 1279 is one
// short, and 388 leaves 4 over after 8 frames of 48. The file stem becomes the test name, so it
// must be unique here and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, GameContentSizes,
    ::testing::Values(
        SizeCase{"img/platform.png", 32, 360, "the platform tile must be less than 360 pixels high"},
        SizeCase{"img/icespike.png", 100, 720, "the ice spike must be less than 720 pixels high"},
        SizeCase{"img/second_layer_background.png", 1279, 720, "a background layer must be 1280 pixels wide"},
        SizeCase{"img/iceman_run.png", 388, 64, "the sheet's width does not divide into 8 equal frames"},
        SizeCase{"img/iceman_jump.png", 190, 70, "the sheet's width does not divide into 4 equal frames"},
        SizeCase{"img/snowball.png", 65, 32, "the sheet's width does not divide into 2 equal frames"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return fs::path(info.param.file).stem().string(); });

// One pixel below each refused height, both in a single load.
TEST_F(GameContentTest, PicturesWithinTheLimitsAreAccepted)
{
    replacePicture("img/platform.png", 32, 359);
    replacePicture("img/icespike.png", 100, 719);
    EXPECT_EQ(startupFailure(), "");
}

TEST(GameContentPath, StoredBackslashBecomesTheNativeSeparator)
{
    EXPECT_EQ(AssetTable::localPath("img\\platform.png"), std::string("img") + ALLEGRO_NATIVE_PATH_SEP + "platform.png");
}
}

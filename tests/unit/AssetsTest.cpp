// Checks the committed pictures and sounds against what the game relies on: sizes, frames, transparency,
// seamless repeats, quiet places for the menu text, lengths, levels and loops.

#include "AssetTable.h"
#include "MenuText.h"
#include "Obstacle.h"
#include "RunnerSheets.h"
#include "allegro.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using AssetTable::Id;

const char* nameOf(Id id)
{
    return AssetTable::storedName(id);
}

fs::path assetPath(Id id)
{
    return fs::path(ICERUNNER_SOURCE_DIR) / AssetTable::localPath(nameOf(id));
}

// The library, the picture decoders and the sound decoders, without a window; each step is skipped when the
// test binary has already taken it, and the binary takes them down at exit.
void startAllegro()
{
    ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
    if (!al_is_image_addon_initialized())
    {
        ASSERT_TRUE(al_init_image_addon());
    }
    if (!al_is_acodec_addon_initialized())
    {
        ASSERT_TRUE(al_init_acodec_addon());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Pictures

// A picture's pixels as RGBA bytes, read once so that the checks need not lock the bitmap pixel by pixel.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 4>> rgba;

    const std::array<std::uint8_t, 4>& at(int x, int y) const { return rgba[static_cast<std::size_t>(y) * width + x]; }
    bool opaque(int x, int y) const { return at(x, y)[3] != 0; }
    double brightness(int x, int y) const { return 0.299 * at(x, y)[0] + 0.587 * at(x, y)[1] + 0.114 * at(x, y)[2]; }
};

// Decodes a picture into a memory bitmap; a picture that does not decode fails the test and reads as empty.
Pixels loadPicture(Id id)
{
    Pixels pixels;
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(assetPath(id).string().c_str());
    if (bitmap == nullptr)
    {
        ADD_FAILURE() << nameOf(id) << " does not decode";
        return pixels;
    }
    pixels.width = al_get_bitmap_width(bitmap);
    pixels.height = al_get_bitmap_height(bitmap);
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = static_cast<const std::uint8_t*>(region->data) + y * region->pitch;
        for (int x = 0; x < pixels.width; ++x)
        {
            std::copy(row + 4 * x, row + 4 * x + 4, pixels.rgba[static_cast<std::size_t>(y) * pixels.width + x].begin());
        }
    }
    al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
    return pixels;
}

struct Box
{
    int left;
    int top;
    int right;   // last column with an opaque pixel
    int bottom;  // last row with an opaque pixel
};

// The smallest box round the opaque pixels inside the given rectangle; left > right when there are none.
Box opaqueBounds(const Pixels& picture, int x, int y, int width, int height)
{
    Box box{x + width, y + height, x - 1, y - 1};
    for (int row = y; row < y + height; ++row)
    {
        for (int col = x; col < x + width; ++col)
        {
            if (picture.opaque(col, row))
            {
                box = {std::min(box.left, col), std::min(box.top, row), std::max(box.right, col),
                       std::max(box.bottom, row)};
            }
        }
    }
    return box;
}

bool isTight(const Pixels& picture)
{
    const Box box = opaqueBounds(picture, 0, 0, picture.width, picture.height);
    return box.left == 0 && box.top == 0 && box.right == picture.width - 1 && box.bottom == picture.height - 1;
}

// How far apart two columns are: the colour differences of all their rows, added up.
int columnDistance(const Pixels& picture, int columnA, int columnB)
{
    int distance = 0;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            distance += std::abs(picture.at(columnA, y)[channel] - picture.at(columnB, y)[channel]);
        }
    }
    return distance;
}

// Two copies side by side join without a seam when the last column leads into the first no more abruptly
// than neighbouring columns inside the picture do (all but the most abrupt one in a hundred).
bool repeatsSeamlessly(const Pixels& picture)
{
    std::vector<int> inside;
    for (int x = 0; x + 1 < picture.width; ++x)
    {
        inside.push_back(columnDistance(picture, x, x + 1));
    }
    std::sort(inside.begin(), inside.end());
    const int usual = inside[inside.size() * 99 / 100];
    return columnDistance(picture, picture.width - 1, 0) <= usual;
}

// A picture made of columns, for checking the seam test itself.
Pixels columnsPicture(const std::vector<std::uint8_t>& shades, int height)
{
    Pixels picture;
    picture.width = static_cast<int>(shades.size());
    picture.height = height;
    for (int y = 0; y < height; ++y)
    {
        for (std::uint8_t shade : shades)
        {
            picture.rgba.push_back({shade, shade, shade, 255});
        }
    }
    return picture;
}

class AssetPictures : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { startAllegro(); }
};

TEST(AssetSeamCheck, TellsARepeatingPatternFromOneThatBreaksAtTheEdge)
{
    std::vector<std::uint8_t> repeating;
    std::vector<std::uint8_t> ramp;
    for (int x = 0; x < 200; ++x)
    {
        repeating.push_back(static_cast<std::uint8_t>(x / 2 % 4 * 60));
        ramp.push_back(static_cast<std::uint8_t>(x / 2));
    }
    EXPECT_TRUE(repeatsSeamlessly(columnsPicture(repeating, 8)));
    EXPECT_FALSE(repeatsSeamlessly(columnsPicture(ramp, 8)));
}

// What the game checks at start-up, checked here on the committed files: a picture that breaks a rule of
// its row would stop the game.
TEST_F(AssetPictures, EveryPictureKeepsTheRulesOfItsRow)
{
    for (const AssetTable::Picture& row : AssetTable::PICTURES)
    {
        const Pixels picture = loadPicture(row.id);
        ASSERT_GT(picture.width, 0) << row.storedName;
        EXPECT_EQ(picture.width % row.frames, 0) << row.storedName;
        if (row.width != 0)
        {
            EXPECT_EQ(picture.width, row.width) << row.storedName;
        }
        if (row.heightLimit != 0)
        {
            EXPECT_LT(picture.height, row.heightLimit) << row.storedName;
        }
    }
}

TEST_F(AssetPictures, MenuPicturesFillTheWindow)
{
    for (Id id : {Id::BMP_START_BACKGROUND, Id::BMP_HIGHSCORES_BACKGROUND, Id::BMP_INSTRUCTIONS_BACKGROUND})
    {
        const Pixels picture = loadPicture(id);
        EXPECT_EQ(picture.width, SCREEN_WIDTH) << nameOf(id);
        EXPECT_EQ(picture.height, SCREEN_HEIGHT) << nameOf(id);
    }
}

// Where the game writes its own lines in white: they need a dark, plain ground to read.
struct TextPlace
{
    Id picture;
    int left;
    int top;
    int right;
    int bottom;
};

// Each place starts a little above and left of where its first line is written.
TEST_F(AssetPictures, MenuPicturesKeepTheTextPlacesDarkAndPlain)
{
    using namespace MenuText;
    const TextPlace places[] = {
        {Id::BMP_START_BACKGROUND, KEYS_X - 20, KEYS_Y - 10, 1270, 650},        // three key lines
        {Id::BMP_INSTRUCTIONS_BACKGROUND, KEYS_X - 20, KEYS_Y - 10, 1270, 580}, // one key line
        {Id::BMP_HIGHSCORES_BACKGROUND, MIDDLE_X - 10, 175, 975, 580},          // ten score lines and the key line
    };
    for (const TextPlace& place : places)
    {
        const Pixels picture = loadPicture(place.picture);
        ASSERT_EQ(picture.width, SCREEN_WIDTH) << nameOf(place.picture);
        std::map<std::array<std::uint8_t, 4>, int> colours;
        double brightest = 0.0;
        for (int y = place.top; y <= place.bottom; ++y)
        {
            for (int x = place.left; x <= place.right; ++x)
            {
                ++colours[picture.at(x, y)];
                brightest = std::max(brightest, picture.brightness(x, y));
            }
        }
        EXPECT_LT(brightest, 80.0) << nameOf(place.picture);
        EXPECT_EQ(colours.size(), 1u) << nameOf(place.picture) << " is not plain where the text goes";
    }
}

TEST_F(AssetPictures, BackgroundLayersCoverTheWindowAndRepeatWithoutASeam)
{
    for (Id id : {Id::BMP_GAME_SKY_LAYER, Id::BMP_GAME_MOUNTAINS_LAYER, Id::BMP_GAME_DUNES_LAYER})
    {
        const char* name = nameOf(id);
        const Pixels layer = loadPicture(id);
        ASSERT_EQ(layer.width, SCREEN_WIDTH) << name;
        ASSERT_EQ(layer.height, SCREEN_HEIGHT) << name;
        EXPECT_TRUE(repeatsSeamlessly(layer)) << name;
        for (int x = 0; x < layer.width; ++x)
        {
            ASSERT_TRUE(layer.opaque(x, layer.height - 1)) << name << " leaves a hole at the bottom, column " << x;
        }
    }
}

TEST_F(AssetPictures, SkyIsOpaqueAndTheFrontLayersAreClearAboveTheirSkyline)
{
    const Pixels sky = loadPicture(Id::BMP_GAME_SKY_LAYER);
    ASSERT_EQ(sky.width, SCREEN_WIDTH);
    for (int y = 0; y < sky.height; ++y)
    {
        for (int x = 0; x < sky.width; ++x)
        {
            ASSERT_TRUE(sky.opaque(x, y)) << "the sky is see-through at " << x << ", " << y;
        }
    }
    for (Id id : {Id::BMP_GAME_MOUNTAINS_LAYER, Id::BMP_GAME_DUNES_LAYER})
    {
        const char* name = nameOf(id);
        const Pixels layer = loadPicture(id);
        ASSERT_EQ(layer.width, SCREEN_WIDTH) << name;
        // Every column starts clear, so the layers behind show above the skyline.
        int clearAboveSkyline = 0;
        for (int x = 0; x < layer.width; ++x)
        {
            ASSERT_FALSE(layer.opaque(x, 0)) << name << " covers the sky at column " << x;
            for (int y = 0; y < layer.height && !layer.opaque(x, y); ++y)
            {
                ++clearAboveSkyline;
            }
        }
        EXPECT_GT(clearAboveSkyline, layer.width * layer.height / 4) << name;
    }
}

TEST_F(AssetPictures, PlatformTileIsSmallAndJoinsItsNeighbours)
{
    const Pixels tile = loadPicture(Id::BMP_GAME_PLATFORM);
    ASSERT_GT(tile.width, 0);
    EXPECT_TRUE(repeatsSeamlessly(tile));
    EXPECT_TRUE(isTight(tile)) << "a clear margin would open gaps in a platform";
    // A run opens on ten tiles from x = 0; unless they reach past x = 1200 after the first
    // tick's scroll, the next platform comes in at once, a whole screen away.
    EXPECT_GT(10 * tile.width, 1200 + 2);
}

// The game cuts the sheets and places a landed runner by these sizes.
TEST_F(AssetPictures, RunnerSheetsHaveTheGeometryTheGameCutsThemBy)
{
    const Pixels run = loadPicture(Id::BMP_GAME_PLAYER_RUN);
    const Pixels jump = loadPicture(Id::BMP_GAME_PLAYER_JUMP);
    const Pixels hit = loadPicture(Id::BMP_GAME_PLAYER_HIT);
    EXPECT_EQ(run.width, RunnerSheets::RUN_FRAMES * RunnerSheets::FRAME_WIDTH);
    EXPECT_EQ(run.height, RunnerSheets::RUN_FRAME_HEIGHT);
    EXPECT_EQ(jump.width, RunnerSheets::JUMP_FRAMES * RunnerSheets::FRAME_WIDTH);
    EXPECT_EQ(jump.height, RunnerSheets::JUMP_FRAME_HEIGHT);
    // The hit picture is cut to the frame of whichever sheet was shown before the hit.
    EXPECT_GE(hit.width, RunnerSheets::FRAME_WIDTH);
    EXPECT_GE(hit.height, RunnerSheets::JUMP_FRAME_HEIGHT);
}

TEST_F(AssetPictures, EveryFrameIsDrawnAndEveryRunningFrameStandsOnTheBottomRow)
{
    const int frameWidth = RunnerSheets::FRAME_WIDTH;
    const Pixels run = loadPicture(Id::BMP_GAME_PLAYER_RUN);
    ASSERT_EQ(run.width, RunnerSheets::RUN_FRAMES * frameWidth);
    for (int frame = 0; frame < RunnerSheets::RUN_FRAMES; ++frame)
    {
        const Box figure = opaqueBounds(run, frame * frameWidth, 0, frameWidth, run.height);
        EXPECT_EQ(figure.bottom, run.height - 1) << "frame " << frame << " floats or is empty";
    }
    const Pixels jump = loadPicture(Id::BMP_GAME_PLAYER_JUMP);
    ASSERT_EQ(jump.width, RunnerSheets::JUMP_FRAMES * frameWidth);
    for (int frame = 0; frame < RunnerSheets::JUMP_FRAMES; ++frame)
    {
        const Box figure = opaqueBounds(jump, frame * frameWidth, 0, frameWidth, jump.height);
        EXPECT_LE(figure.left, figure.right) << "jump frame " << frame << " is empty";
    }
}

TEST_F(AssetPictures, HitPictureShowsWholeWhenCutToARunningFrame)
{
    const Pixels hit = loadPicture(Id::BMP_GAME_PLAYER_HIT);
    ASSERT_GE(hit.width, RunnerSheets::FRAME_WIDTH);
    ASSERT_GE(hit.height, RunnerSheets::RUN_FRAME_HEIGHT);
    const Box everything = opaqueBounds(hit, 0, 0, hit.width, hit.height);
    const Box insideFrame = opaqueBounds(hit, 0, 0, RunnerSheets::FRAME_WIDTH, RunnerSheets::RUN_FRAME_HEIGHT);
    ASSERT_LE(everything.left, everything.right) << "the hit picture is empty";
    EXPECT_EQ(everything.right, insideFrame.right);
    EXPECT_EQ(everything.bottom, insideFrame.bottom);
    EXPECT_EQ(insideFrame.bottom, RunnerSheets::RUN_FRAME_HEIGHT - 1)
        << "the recoiling runner should stand where the running one stood";
}

TEST_F(AssetPictures, ThreeObstaclesSlowTheRunnerAndThreeEndTheRun)
{
    int small = 0;
    int large = 0;
    int tallestSmall = 0;
    int shortestLarge = SCREEN_HEIGHT;
    for (Id id : {Id::BMP_GAME_OBSTACLE1, Id::BMP_GAME_OBSTACLE2, Id::BMP_GAME_OBSTACLE3, Id::BMP_GAME_OBSTACLE4,
                  Id::BMP_GAME_OBSTACLE5, Id::BMP_GAME_OBSTACLE6})
    {
        const char* name = nameOf(id);
        const Pixels obstacle = loadPicture(id);
        ASSERT_GT(obstacle.width, 0) << name;
        EXPECT_TRUE(isTight(obstacle)) << name << " has clear margins, which count towards its area";
        if (obstacle.width * obstacle.height < Obstacle::FATAL_AREA)
        {
            ++small;
            tallestSmall = std::max(tallestSmall, obstacle.height);
        }
        else
        {
            ++large;
            shortestLarge = std::min(shortestLarge, obstacle.height);
            // A full jump rises about 237 pixels; a wall must leave room to clear it.
            EXPECT_LE(obstacle.height, 130) << name << " is too tall to jump";
        }
    }
    EXPECT_EQ(small, 3);
    EXPECT_EQ(large, 3);
    EXPECT_LT(tallestSmall, shortestLarge) << "size alone should tell the harmless ones from the walls";
}

TEST_F(AssetPictures, SnowballRollsThroughFramesOfOneSize)
{
    const Pixels ball = loadPicture(Id::BMP_GAME_SNOWBALL);
    const int frames = AssetTable::picture(Id::BMP_GAME_SNOWBALL).frames;
    ASSERT_GE(frames, 2) << "a ball of one picture does not roll";
    ASSERT_GT(ball.width, 0);
    const int frameWidth = ball.width / frames;
    bool differ = false;
    for (int y = 0; y < ball.height; ++y)
    {
        for (int x = 0; x < frameWidth; ++x)
        {
            differ = differ || ball.at(x, y) != ball.at(x + frameWidth, y);
        }
    }
    EXPECT_TRUE(differ) << "a ball whose frames are the same does not roll";
    const Box first = opaqueBounds(ball, 0, 0, frameWidth, ball.height);
    const Box second = opaqueBounds(ball, frameWidth, 0, frameWidth, ball.height);
    EXPECT_EQ(first.bottom - first.top, second.bottom - second.top);
    EXPECT_EQ(first.right - first.left, second.right - second.left);
}

TEST_F(AssetPictures, IceSpikePointsLeftAndItsWarningIsSmaller)
{
    const Pixels spike = loadPicture(Id::BMP_GAME_ICESPIKE);
    const Pixels warning = loadPicture(Id::BMP_GAME_ICESPIKE_WARN);
    ASSERT_GT(spike.width, 0);
    ASSERT_GT(warning.width, 0);
    EXPECT_TRUE(isTight(spike));
    EXPECT_TRUE(isTight(warning));
    // Thin at the left end, thick at the right: the tip leads.
    const int tenth = spike.width / 10;
    const Box tip = opaqueBounds(spike, 0, 0, tenth, spike.height);
    const Box back = opaqueBounds(spike, spike.width - 3 * tenth, 0, tenth, spike.height);
    EXPECT_LT(tip.bottom - tip.top, (back.bottom - back.top) / 2);
    EXPECT_LT(warning.width * warning.height, spike.width * spike.height);
}

// ---------------------------------------------------------------------------------------------------------
// Sounds

// A sound's samples per channel as fractions of full scale.
struct Sound
{
    unsigned int frequency = 0;
    ALLEGRO_AUDIO_DEPTH depth = ALLEGRO_AUDIO_DEPTH_INT16;
    std::vector<std::vector<double>> channels;

    std::size_t length() const { return channels.empty() ? 0 : channels[0].size(); }
    double seconds() const { return frequency == 0 ? 0.0 : static_cast<double>(length()) / frequency; }
};

double decibels(double fraction)
{
    return 20.0 * std::log10(std::max(fraction, 1e-9));
}

double peakOf(const Sound& sound)
{
    double peak = 0.0;
    for (const auto& channel : sound.channels)
    {
        for (double sample : channel)
        {
            peak = std::max(peak, std::fabs(sample));
        }
    }
    return peak;
}

double rmsOf(const std::vector<double>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i)
    {
        sum += samples[i] * samples[i];
    }
    return count == 0 ? 0.0 : std::sqrt(sum / count);
}

double rmsOf(const Sound& sound)
{
    double sum = 0.0;
    for (const auto& channel : sound.channels)
    {
        const double rms = rmsOf(channel, 0, channel.size());
        sum += rms * rms;
    }
    return sound.channels.empty() ? 0.0 : std::sqrt(sum / sound.channels.size());
}

// A loop plays on without a click when the step from its last sample to its first is no larger than the
// ordinary steps between neighbouring samples inside it (all but the largest one in a thousand), and
// without a gap when neither end is silent.
bool loopsSeamlessly(const std::vector<double>& samples, unsigned int frequency)
{
    std::vector<double> steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
    {
        steps.push_back(std::fabs(samples[i] - samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const double ordinary = steps[steps.size() * 999 / 1000];
    const double wrap = std::fabs(samples.front() - samples.back());
    const std::size_t edge = frequency / 20;
    const bool endsSound = decibels(rmsOf(samples, 0, edge)) > -50.0 &&
                           decibels(rmsOf(samples, samples.size() - edge, edge)) > -50.0;
    return wrap <= ordinary && endsSound;
}

std::vector<double> tone(double cycles, std::size_t length, std::size_t silentTail)
{
    std::vector<double> samples(length + silentTail, 0.0);
    for (std::size_t i = 0; i < length; ++i)
    {
        samples[i] = 0.5 * std::sin(6.283185307179586 * cycles * i / length);
    }
    return samples;
}

TEST(AssetLoopCheck, TellsASeamlessToneFromACutOrAGap)
{
    EXPECT_TRUE(loopsSeamlessly(tone(100.0, 44100, 0), 44100));
    EXPECT_FALSE(loopsSeamlessly(tone(100.25, 44100, 0), 44100)) << "cut at the top of a wave: a click";
    EXPECT_FALSE(loopsSeamlessly(tone(100.0, 44100, 4410), 44100)) << "silence before the repeat: a gap";
}

// One sample as a fraction of full scale, whatever depth the codec decoded to; nullopt for a depth this
// does not know. The 24-bit depths sit in 32-bit words.
std::optional<double> sampleAt(const void* data, ALLEGRO_AUDIO_DEPTH depth, std::size_t index)
{
    switch (depth)
    {
    case ALLEGRO_AUDIO_DEPTH_INT8:
        return static_cast<const std::int8_t*>(data)[index] / 128.0;
    case ALLEGRO_AUDIO_DEPTH_UINT8:
        return (static_cast<const std::uint8_t*>(data)[index] - 128) / 128.0;
    case ALLEGRO_AUDIO_DEPTH_INT16:
        return static_cast<const std::int16_t*>(data)[index] / 32768.0;
    case ALLEGRO_AUDIO_DEPTH_UINT16:
        return (static_cast<const std::uint16_t*>(data)[index] - 32768) / 32768.0;
    case ALLEGRO_AUDIO_DEPTH_INT24:
        return static_cast<const std::int32_t*>(data)[index] / 8388608.0;
    case ALLEGRO_AUDIO_DEPTH_UINT24:
        return (static_cast<double>(static_cast<const std::uint32_t*>(data)[index]) - 8388608.0) / 8388608.0;
    case ALLEGRO_AUDIO_DEPTH_FLOAT32:
        return static_cast<const float*>(data)[index];
    }
    return std::nullopt;
}

// The sample's channels as fractions of full scale; a depth that cannot be read fails the test and leaves
// the sound empty, so that no check passes on silence.
Sound decode(ALLEGRO_SAMPLE* sample)
{
    Sound sound;
    sound.frequency = al_get_sample_frequency(sample);
    sound.depth = al_get_sample_depth(sample);
    const std::size_t channelCount = al_get_channel_count(al_get_sample_channels(sample));
    const std::size_t length = al_get_sample_length(sample);
    sound.channels.assign(channelCount, std::vector<double>(length));
    for (std::size_t i = 0; i < length * channelCount; ++i)
    {
        const std::optional<double> value = sampleAt(al_get_sample_data(sample), sound.depth, i);
        if (!value)
        {
            ADD_FAILURE() << "samples of depth " << sound.depth << " cannot be read";
            sound.channels.clear();
            break;
        }
        sound.channels[i % channelCount][i / channelCount] = *value;
    }
    return sound;
}

struct DepthCase
{
    ALLEGRO_AUDIO_DEPTH depth;
    std::vector<std::uint8_t> bytes;  // one stereo frame: a quarter of full scale on the left, minus a half on the right
};

TEST(AssetSoundDecoding, ReadsEveryDepthTheCodecMayGive)
{
    const DepthCase cases[] = {
        {ALLEGRO_AUDIO_DEPTH_INT8, {0x20, 0xC0}},
        {ALLEGRO_AUDIO_DEPTH_UINT8, {0xA0, 0x40}},
        {ALLEGRO_AUDIO_DEPTH_INT16, {0x00, 0x20, 0x00, 0xC0}},
        {ALLEGRO_AUDIO_DEPTH_UINT16, {0x00, 0xA0, 0x00, 0x40}},
        {ALLEGRO_AUDIO_DEPTH_INT24, {0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0xC0, 0xFF}},
        {ALLEGRO_AUDIO_DEPTH_UINT24, {0x00, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x40, 0x00}},
        {ALLEGRO_AUDIO_DEPTH_FLOAT32, {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0xBF}},
    };
    for (const DepthCase& c : cases)
    {
        std::vector<std::uint8_t> bytes = c.bytes;
        ALLEGRO_SAMPLE* sample = al_create_sample(bytes.data(), 1, 44100, c.depth, ALLEGRO_CHANNEL_CONF_2, false);
        ASSERT_NE(sample, nullptr) << "depth " << c.depth;
        const Sound sound = decode(sample);
        al_destroy_sample(sample);
        ASSERT_EQ(sound.channels.size(), 2u) << "depth " << c.depth;
        EXPECT_DOUBLE_EQ(sound.channels[0][0], 0.25) << "depth " << c.depth;
        EXPECT_DOUBLE_EQ(sound.channels[1][0], -0.5) << "depth " << c.depth;
    }
}

// Allegro's sample loader needs the audio addon installed, but not a sound device: the install prepares the
// sample support even when it finds no device. The quiet OSS driver is asked for so that a machine without
// sound does not fill the log with ALSA's complaints; the previous setting is restored afterwards. The audio
// addon stays installed for the rest of the binary, which takes it down with the library at exit.
class AssetSounds : public ::testing::Test
{
protected:
    static std::map<Id, Sound>* sounds;

    static void SetUpTestSuite()
    {
        startAllegro();
        ALLEGRO_CONFIG* config = al_get_system_config();
        const char* driver = al_get_config_value(config, "audio", "driver");
        const std::string previousDriver = driver != nullptr ? driver : "";
        al_set_config_value(config, "audio", "driver", "oss");
        al_install_audio();
        if (previousDriver.empty())
        {
            al_remove_config_key(config, "audio", "driver");
        }
        else
        {
            al_set_config_value(config, "audio", "driver", previousDriver.c_str());
        }
        sounds = new std::map<Id, Sound>();
        for (const AssetTable::Sound& row : AssetTable::SOUNDS)
        {
            ALLEGRO_SAMPLE* sample = al_load_sample(assetPath(row.id).string().c_str());
            if (sample != nullptr)
            {
                (*sounds)[row.id] = decode(sample);
                al_destroy_sample(sample);
            }
        }
    }

    static void TearDownTestSuite()
    {
        delete sounds;
        sounds = nullptr;
    }

    // A sound that did not decode, or decoded to nothing, fails the test that asks for it.
    static const Sound& sound(Id id)
    {
        static const Sound nothing;
        const auto found = sounds->find(id);
        if (found == sounds->end() || found->second.length() == 0)
        {
            ADD_FAILURE() << nameOf(id) << " does not decode";
            return nothing;
        }
        return found->second;
    }
};

std::map<Id, Sound>* AssetSounds::sounds = nullptr;

const Id MUSIC[] = {Id::MUS_GAME, Id::MUS_MENU};

std::vector<Id> effects()
{
    std::vector<Id> ids;
    for (const AssetTable::Sound& row : AssetTable::SOUNDS)
    {
        if (std::find(std::begin(MUSIC), std::end(MUSIC), row.id) == std::end(MUSIC))
        {
            ids.push_back(row.id);
        }
    }
    return ids;
}

TEST_F(AssetSounds, EffectsAreSixteenBitPcmAt44100Hz)
{
    for (Id id : effects())
    {
        const Sound& effect = sound(id);
        EXPECT_EQ(effect.depth, ALLEGRO_AUDIO_DEPTH_INT16) << nameOf(id);
        EXPECT_EQ(effect.frequency, 44100u) << nameOf(id);
    }
}

TEST_F(AssetSounds, NoSoundIsNearlySilent)
{
    for (const AssetTable::Sound& row : AssetTable::SOUNDS)
    {
        EXPECT_GT(decibels(peakOf(sound(row.id))), -12.0) << row.storedName;
    }
}

TEST_F(AssetSounds, MusicLastsHalfAMinuteToAMinuteAndStaysUnderTwoMegabytes)
{
    for (Id id : MUSIC)
    {
        const Sound& music = sound(id);
        EXPECT_GE(music.seconds(), 30.0) << nameOf(id);
        EXPECT_LE(music.seconds(), 60.0) << nameOf(id);
        EXPECT_LT(fs::file_size(assetPath(id)), 2u * 1024 * 1024) << nameOf(id);
    }
}

TEST_F(AssetSounds, NothingPeaksAboveMinusOneDecibel)
{
    for (const AssetTable::Sound& row : AssetTable::SOUNDS)
    {
        EXPECT_LE(decibels(peakOf(sound(row.id))), -1.0) << row.storedName;
    }
}

TEST_F(AssetSounds, MusicIsQuieterThanTheEffects)
{
    double loudestEffectPeak = 0.0;
    double quietestEffectRms = 1.0;
    for (Id id : effects())
    {
        loudestEffectPeak = std::max(loudestEffectPeak, peakOf(sound(id)));
        quietestEffectRms = std::min(quietestEffectRms, rmsOf(sound(id)));
    }
    for (Id id : MUSIC)
    {
        EXPECT_LE(decibels(peakOf(sound(id))), decibels(loudestEffectPeak) - 5.0) << nameOf(id);
        EXPECT_LT(rmsOf(sound(id)), quietestEffectRms) << nameOf(id);
    }
}

TEST_F(AssetSounds, LoopedSoundsLoopWithoutAClickOrAGap)
{
    for (const AssetTable::Sound& row : AssetTable::SOUNDS)
    {
        if (row.playing != AssetTable::LOOPED)
        {
            continue;
        }
        const Sound& loop = sound(row.id);
        for (std::size_t c = 0; c < loop.channels.size(); ++c)
        {
            EXPECT_TRUE(loopsSeamlessly(loop.channels[c], loop.frequency)) << row.storedName << ", channel " << c;
        }
    }
}
}

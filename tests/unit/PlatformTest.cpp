/*
 * Checks a platform from its creation at the right edge, through its movement with the world, to
 * the points where it calls for a successor and can be removed, and also its drawing. Platforms
 * take their tile size from a global bitmap, their speed from Allegro::PLAYER_VELOCITY and their
 * shape from rand(), so the tests fix the inputs they depend on first.
 */
#include "GameContent.h"
#include "Platform.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
class PlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        Allegro::PLAYER_VELOCITY = -2.0f;
    }

    static void useTile(int width, int height)
    {
        GameContent::BMP_GAME_PLATFORM = TestAllegro::bitmap(width, height);
    }

    // The constructor still uses up two random numbers and leaves the top edge random; only left
    // edge and length are fixed, so a test that needs a height sets it afterwards.
    static Platform platformAt(float x, int length)
    {
        Platform platform(360);
        platform.m_position.x = x;
        platform.length = length;
        return platform;
    }
};

TEST_F(PlatformTest, StartsAtTheRightEdgeWithHeightDrawnBeforeLength)
{
    useTile(32, 40);
    for (unsigned seed = 1; seed <= 100; ++seed)
    {
        srand(seed);
        // Looks ahead at the next three numbers, then seeds again so that the constructor meets
        // the same ones. The third shows whether it drew more or fewer than two.
        const int heightDraw = rand();
        const int lengthDraw = rand();
        const int next = rand();
        srand(seed);
        const Platform platform(360);
        SCOPED_TRACE(seed);
        EXPECT_EQ(platform.m_position.x, 1280.0f);
        // 320 tops are possible, 720 less the tile height of 40 less the minimum of 360, so 360 to
        // 679.
        EXPECT_EQ(platform.m_position.y, static_cast<float>(360 + heightDraw % 320));
        EXPECT_EQ(platform.length, lengthDraw % 10 + 6);
        EXPECT_EQ(rand(), next) << "a platform draws exactly two random numbers";
    }
}

// The top edge is min_y .. 719 - tile height, the length 6 .. 15; every value comes up.
TEST_F(PlatformTest, RandomHeightAndLengthCoverTheirWholeRanges)
{
    struct Case
    {
        int minY;
        int lowestTop;
    };
    const Case cases[] = {{360, 679}, {-100, 679}, {500, 679}};
    useTile(32, 40);
    srand(11);
    for (const Case& c : cases)
    {
        // Highest means the smallest y, as y grows downwards. The widest range, -100 to 679, has
        // 780 values, so 20000 draws are very unlikely to miss an end, and the fixed seed makes
        // the outcome repeatable.
        int highest = INT_MAX, lowest = INT_MIN, shortest = INT_MAX, longest = INT_MIN;
        for (int i = 0; i < 20000; ++i)
        {
            const Platform platform(c.minY);
            const int top = static_cast<int>(platform.m_position.y);
            ASSERT_EQ(platform.m_position.y, static_cast<float>(top)) << "the top edge is a whole pixel";
            highest = std::min(highest, top);
            lowest = std::max(lowest, top);
            shortest = std::min(shortest, platform.length);
            longest = std::max(longest, platform.length);
        }
        EXPECT_EQ(highest, c.minY);
        EXPECT_EQ(lowest, c.lowestTop);
        EXPECT_EQ(shortest, 6);
        EXPECT_EQ(longest, 15);
    }
}

TEST_F(PlatformTest, MovesByTheWorldSpeedReadOnEachUpdate)
{
    Platform platform(360);
    const float top = platform.m_position.y;
    for (int i = 0; i < 3; ++i)
    {
        platform.update();
    }
    EXPECT_EQ(platform.m_position.x, 1274.0f);
    EXPECT_EQ(platform.m_position.y, top);
    Allegro::PLAYER_VELOCITY = -7.5f;
    platform.update();
    EXPECT_EQ(platform.m_position.x, 1266.5f);
    Allegro::PLAYER_VELOCITY = 0;
    platform.update();
    EXPECT_EQ(platform.m_position.x, 1266.5f);
    EXPECT_EQ(platform.m_position.y, top);
}

struct EndCase
{
    float x;
    int length;
    bool needNew;
    bool needRemove;
};

// Standard tile: 32 px wide.
const EndCase END_CASES[] = {
    {1200 - 320, 10, true, false},     // right end exactly 1200
    {1200.5f - 320, 10, false, false}, // half a pixel further right
    {1280, 6, false, false},           // just made
    {-320, 10, true, true},            // right end exactly 0
    {0.25f - 320, 10, true, false},    // a quarter of a pixel still on screen
    {-500, 10, true, true},
};

// A right end at 1200 or less calls for a successor, at 0 or less permits removal; a platform past
// both lines answers true to both.
TEST_F(PlatformTest, SuccessorAndRetirementTestsIncludeTheirLines)
{
    for (const EndCase& c : END_CASES)
    {
        const Platform platform = platformAt(c.x, c.length);
        EXPECT_EQ(platform.needNew(), c.needNew) << "right end " << c.x + c.length * 32;
        EXPECT_EQ(platform.needRemove(), c.needRemove) << "right end " << c.x + c.length * 32;
    }
}

// In float, 880.00006 + 320 rounds to exactly 1200; the right end is in fact past the line.
TEST_F(PlatformTest, RightEndIsComparedWithoutRoundingTheSum)
{
    // Floats near 880 lie about 0.00006 apart but near 1200 twice that, so the sum falls halfway
    // and rounds to 1200. The assertion confirms this before needNew is asked.
    const Platform platform = platformAt(880.00006f, 10);
    ASSERT_EQ(platform.m_position.x + 320.0f, 1200.0f);
    EXPECT_FALSE(platform.needNew());
}

// Each tile is marked red in its first column, so every tile's start shows on the canvas.
TEST_F(PlatformTest, DrawsLengthTilesSideBySideFromItsCorner)
{
    ALLEGRO_BITMAP* tile = TestAllegro::bitmap(16, 8);
    al_set_target_bitmap(tile);
    al_clear_to_color(al_map_rgb(0, 0, 255));
    al_put_pixel(0, 0, al_map_rgb(255, 0, 0));
    GameContent::BMP_GAME_PLATFORM = tile;
    Platform platform = platformAt(3, 6);
    platform.m_position.y = 5;

    ALLEGRO_BITMAP* canvas = TestAllegro::bitmap(200, 20);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    platform.draw();
    for (int x = 0; x < 200; ++x)
    {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(canvas, x, 5), &r, &g, &b);
        // Six tiles of 16 px from column 3 cover columns 3 to 98, with red at 3, 19, 35, 51, 67
        // and 83.
        const bool onPlatform = x >= 3 && x < 3 + 6 * 16;
        const bool tileStart = onPlatform && (x - 3) % 16 == 0;
        EXPECT_EQ(r, tileStart ? 255 : 0) << "column " << x;
        EXPECT_EQ(b, onPlatform && !tileStart ? 255 : 0) << "column " << x;
    }
}
}

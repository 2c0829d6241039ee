/*
 * Follows an ice spike from its launch far to the right, through the approach in which it steers
 * towards the runner and a warning stands at the window's edge, to its flight across the window at
 * a fixed height. Positions are set or reached by single update() calls, and drawing is checked by
 * reading pixels back from a bitmap. The sprites, the random sequence and the world's speed are
 * globals, so they are set anew before each test, and a test that needs other sprites replaces
 * them before it constructs a spike.
 */
#include "GameContent.h"
#include "IceSpike.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
class IceSpikeTest : public ::testing::Test
{
protected:
    ALLEGRO_BITMAP* screen = nullptr;

    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        srand(11);
        Allegro::PLAYER_VELOCITY = -2.0f;
        screen = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    static ALLEGRO_BITMAP* paintedBitmap(int width, int height, ALLEGRO_COLOR colour)
    {
        ALLEGRO_BITMAP* bitmap = TestAllegro::bitmap(width, height);
        // The new bitmap stays the drawing target afterwards, which does no harm because redAt()
        // chooses its own target on each call.
        al_set_target_bitmap(bitmap);
        al_clear_to_color(colour);
        return bitmap;
    }

    // Draws the spike on a black screen and tells the red component of one pixel.
    unsigned char redAt(IceSpike& spike, int x, int y)
    {
        al_set_target_bitmap(screen);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        spike.draw();
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(screen, x, y), &r, &g, &b);
        return r;
    }

    // A spike beyond the right edge with its centre (y + 24 / 2) at the given height.
    static IceSpike warningSpikeCentredAt(float centre)
    {
        IceSpike spike;
        // init() picks a random height, so the wanted one can only be set after it.
        spike.init();
        spike.m_position.y = centre - 12;
        return spike;
    }
};

// Over many draws the heights reach both ends of the window exactly: the top row, and the row
// that leaves the spike's lowest pixels on the window's last row. A range one too wide or too
// narrow shows at one end.
TEST_F(IceSpikeTest, StartsFarBeyondTheRightEdgeAtEveryHeightThatKeepsItInTheWindow)
{
    GameContent::BMP_GAME_ICESPIKE = TestAllegro::bitmap(200, 64);
    IceSpike spike;
    ASSERT_EQ(spike.m_spriteW, 200);
    ASSERT_EQ(spike.m_spriteH, 64);
    const float lowestTop = SCREEN_HEIGHT - 64;
    // Both start outside the possible heights, so the first launch replaces them.
    float highest = SCREEN_HEIGHT;
    float lowest = -1;
    // The window is 720 high, which leaves 656 possible heights; with 10000 launches, missing one
    // of the two ends is very unlikely.
    for (int launch = 0; launch < 10000; ++launch)
    {
        // A velocity left from an earlier flight, which init() has to reset to zero.
        spike.m_velocity = Vector(-4, 3);
        spike.init();
        const float y = spike.m_position.y;
        ASSERT_EQ(y, static_cast<float>(static_cast<int>(y))) << "a height between rows";
        ASSERT_GE(y, 0.0f);
        ASSERT_LT(y, lowestTop) << "the spike's bottom row would be " << y + 63;
        EXPECT_FLOAT_EQ(spike.m_position.x, 6400.0f);
        EXPECT_FLOAT_EQ(spike.m_velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(spike.m_velocity.y, 0.0f);
        highest = std::min(highest, y);
        lowest = std::max(lowest, y);
    }
    EXPECT_EQ(highest, 0.0f);
    EXPECT_EQ(lowest, lowestTop - 1);
}

// Each launch takes one number from the run's random sequence, so a seed gives one run.
TEST_F(IceSpikeTest, DrawsOneRandomNumberPerLaunch)
{
    IceSpike spike;
    srand(5);
    rand();
    // The second number after the seed. Once init() has used the first, the next rand() must
    // return this one; had it used none or two, another number of the sequence would come.
    const int next = rand();
    srand(5);
    spike.init();
    EXPECT_EQ(rand(), next);
}

TEST_F(IceSpikeTest, ReachesTheRightEdgeOnThe732ndTickAtTheStartSpeed)
{
    IceSpike spike;
    spike.init();
    spike.update(300);
    EXPECT_FLOAT_EQ(spike.m_position.x, 6393.0f);
    EXPECT_FLOAT_EQ(spike.m_velocity.x, -7.0f);
    // Each tick moves the spike 7 pixels, 2 for the world and 5 of its own: 6400 - 731 * 7 = 1283
    // is still beyond the edge at 1280, and the next tick gives 1276.
    for (int tick = 2; tick <= 731; ++tick)
    {
        spike.update(300);
    }
    EXPECT_FLOAT_EQ(spike.m_position.x, 1283.0f);
    spike.update(300);
    EXPECT_FLOAT_EQ(spike.m_position.x, 1276.0f);
}

TEST_F(IceSpikeTest, StillComesInWhenTheWorldHasStopped)
{
    Allegro::PLAYER_VELOCITY = 0.0f;
    IceSpike spike;
    spike.init();
    spike.update(300);
    EXPECT_FLOAT_EQ(spike.m_position.x, 6395.0f);
}

TEST_F(IceSpikeTest, SteersByWholePixelsTowardsTheRunnerWhileBeyondTheEdge)
{
    struct Case
    {
        float runnerCentre;
        float centreAfter;
    };
    // Half a pixel below the spike's centre does not move it, half a pixel above moves it up by a
    // whole one, and a runner 300 pixels higher still moves it by only one per tick.
    const Case cases[] = {{401.0f, 401.0f}, {400.5f, 400.0f}, {400.0f, 400.0f}, {399.5f, 399.0f}, {100.0f, 399.0f}};
    for (const Case& c : cases)
    {
        IceSpike spike = warningSpikeCentredAt(400);
        spike.update(c.runnerCentre);
        EXPECT_FLOAT_EQ(spike.m_position.y + 12, c.centreAfter) << "runner centre " << c.runnerCentre;
    }
}

TEST_F(IceSpikeTest, KeepsItsHeightOnceItHasEnteredTheWindow)
{
    IceSpike spike = warningSpikeCentredAt(400);
    // One tick of 7 brings it exactly to 1280, which already counts as inside. The height is
    // unchanged after both ticks, so the tick that enters no longer steers either.
    spike.m_position.x = 1287;
    spike.update(600);
    ASSERT_FLOAT_EQ(spike.m_position.x, 1280.0f);
    spike.update(600);
    EXPECT_FLOAT_EQ(spike.m_position.y, 388.0f);
}

TEST_F(IceSpikeTest, ShowsTheWarningAtTheRightEdgeUntilItEnters)
{
    // Two different reds, so that a pixel tells which of the two bitmaps was drawn.
    GameContent::BMP_GAME_ICESPIKE_WARN = paintedBitmap(40, 36, al_map_rgb(255, 0, 0));
    GameContent::BMP_GAME_ICESPIKE = paintedBitmap(128, 24, al_map_rgb(100, 0, 0));
    IceSpike spike;
    spike.init();
    spike.m_position.y = 300;

    spike.m_position.x = 1281;
    // The warning is 40 by 36 and ends at the window's edge, so it covers columns 1240 to 1279 and
    // rows 300 to 335. The first two checks are opposite corners, the next three lie just outside.
    EXPECT_EQ(redAt(spike, 1240, 300), 255);
    EXPECT_EQ(redAt(spike, 1279, 335), 255);
    EXPECT_EQ(redAt(spike, 1239, 300), 0);
    EXPECT_EQ(redAt(spike, 1240, 299), 0);
    EXPECT_EQ(redAt(spike, 1240, 336), 0);

    spike.m_position.x = 1280;
    EXPECT_EQ(redAt(spike, 1240, 300), 0) << "the warning is gone once the spike is in";

    spike.m_position.x = 500;
    EXPECT_EQ(redAt(spike, 500, 300), 100);
    EXPECT_EQ(redAt(spike, 627, 323), 100);
    EXPECT_EQ(redAt(spike, 628, 300), 0);
    EXPECT_EQ(redAt(spike, 500, 324), 0);
}
}

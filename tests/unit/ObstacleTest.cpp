#include "GameContent.h"
#include "Obstacle.h"
#include "Platform.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
ALLEGRO_BITMAP** const PICTURES[6] = {&GameContent::BMP_GAME_OBSTACLE1, &GameContent::BMP_GAME_OBSTACLE2,
                                      &GameContent::BMP_GAME_OBSTACLE3, &GameContent::BMP_GAME_OBSTACLE4,
                                      &GameContent::BMP_GAME_OBSTACLE5, &GameContent::BMP_GAME_OBSTACLE6};

class ObstacleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        srand(7);
    }

    // Every obstacle picture the same size, so that the random pick does not matter.
    static void useOnePictureSize(int width, int height)
    {
        ALLEGRO_BITMAP* picture = TestAllegro::bitmap(width, height);
        for (ALLEGRO_BITMAP** slot : PICTURES)
        {
            *slot = picture;
        }
    }
};

TEST_F(ObstacleTest, PicksEachPictureFromOneRandomDrawAndStartsAtTheRightEdge)
{
    bool seen[6] = {};
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        srand(seed);
        const int expected = rand() % 6;
        const int next = rand();
        srand(seed);
        Obstacle obstacle;
        seen[expected] = true;
        ASSERT_EQ(obstacle.m_image, *PICTURES[expected]) << "seed " << seed;
        EXPECT_EQ(rand(), next) << "the obstacle draws exactly one random number";
        EXPECT_FLOAT_EQ(obstacle.m_position.x, 1280.0f);
        EXPECT_FLOAT_EQ(obstacle.m_position.y, 0.0f);
        const int* size = TestAllegro::OBSTACLE_SIZES[expected];
        EXPECT_EQ(obstacle.area, static_cast<float>(size[0] * size[1]));
    }
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_TRUE(seen[k]) << "picture " << k + 1 << " never picked";
    }
}

TEST_F(ObstacleTest, AreaDecidesBetweenSlowingAndFatalOnEitherSideOfTheLimit)
{
    struct Case
    {
        int width;
        int height;
        float area;
        bool fatal;
    };
    const Case cases[] = {{99, 100, 9900.0f, false}, {100, 100, 10000.0f, true}, {100, 99, 9900.0f, false}};
    for (const Case& c : cases)
    {
        useOnePictureSize(c.width, c.height);
        Obstacle obstacle;
        EXPECT_EQ(obstacle.area, c.area) << c.width << " x " << c.height;
        EXPECT_EQ(obstacle.area >= Obstacle::FATAL_AREA, c.fatal) << c.width << " x " << c.height;
    }
}

// A 40 x 50 obstacle at x = 1280 fits on a 32-pixel tile row that has begun to come in
// and reaches strictly further right than x = 1320.
TEST_F(ObstacleTest, FitsOnlyOnAPlatformThatHasComeInAndReachesPastIt)
{
    struct Case
    {
        float x;
        int length;
        bool fits;
    };
    const Case cases[] = {
        {1279.5f, 2, true},   // right end 1343.5
        {1256.5f, 2, true},   // right end 1320.5
        {1256.0f, 2, false},  // right end exactly 1320
        {1280.0f, 15, false}, // not yet come in
        {1300.0f, 15, false},
        {900.0f, 13, false},  // right end 1316: too short
        {900.0f, 14, true},   // right end 1348
    };
    useOnePictureSize(40, 50);
    for (const Case& c : cases)
    {
        Obstacle obstacle;
        const bool fits = obstacle.canCreateOnPlatform(TestAllegro::platformAt(c.x, 500, c.length));
        EXPECT_EQ(fits, c.fits) << "platform at " << c.x << ", " << c.length << " tiles";
        EXPECT_FLOAT_EQ(obstacle.m_position.x, 1280.0f);
        EXPECT_FLOAT_EQ(obstacle.m_position.y, c.fits ? 450.0f : 0.0f) << "platform at " << c.x;
    }
}

TEST_F(ObstacleTest, MovesByTheWorldSpeedOfEachTick)
{
    Obstacle obstacle;
    Allegro::PLAYER_VELOCITY = -3.5f;
    obstacle.update();
    Allegro::PLAYER_VELOCITY = -2.0f;
    obstacle.update();
    EXPECT_FLOAT_EQ(obstacle.m_position.x, 1274.5f);
    EXPECT_FLOAT_EQ(obstacle.m_position.y, 0.0f);
    EXPECT_FLOAT_EQ(obstacle.m_velocity.x, -2.0f);
}

TEST_F(ObstacleTest, IsRemovedOnlyOnceWhollyLeftOfTheWindow)
{
    useOnePictureSize(40, 50);
    Obstacle obstacle;
    struct Case
    {
        float x;
        bool removed;
    };
    const Case cases[] = {{-40.0f, true}, {-41.0f, true}, {-39.75f, false}, {0.0f, false}};
    for (const Case& c : cases)
    {
        obstacle.m_position.x = c.x;
        EXPECT_EQ(obstacle.needRemove(), c.removed) << "x " << c.x;
    }
}
}

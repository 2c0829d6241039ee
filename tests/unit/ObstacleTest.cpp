#include "GameContent.h"
#include "Obstacle.h"
#include "Platform.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace
{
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
        for (ALLEGRO_BITMAP** slot : Obstacle::PICTURES)
        {
            *slot = picture;
        }
    }
};

// The standard catalogue gives each picture its own area. Over many obstacles every picture comes
// up about as often as the others: a range that leaves one out or reaches past the list shows.
TEST_F(ObstacleTest, PicksEveryPictureAboutEquallyOftenAndStartsAtTheRightEdge)
{
    const int obstacles = 6000;
    int picked[Obstacle::PICTURE_COUNT] = {};
    for (int made = 0; made < obstacles; ++made)
    {
        Obstacle obstacle;
        const auto* size = std::find_if(std::begin(TestAllegro::OBSTACLE_SIZES), std::end(TestAllegro::OBSTACLE_SIZES),
                                        [&](const int* s) { return obstacle.area == static_cast<float>(s[0] * s[1]); });
        ASSERT_NE(size, std::end(TestAllegro::OBSTACLE_SIZES)) << "an obstacle of area " << obstacle.area;
        const int k = static_cast<int>(size - std::begin(TestAllegro::OBSTACLE_SIZES));
        ASSERT_EQ(obstacle.m_image, *Obstacle::PICTURES[k]);
        ++picked[k];
        EXPECT_FLOAT_EQ(obstacle.m_position.x, 1280.0f);
        EXPECT_FLOAT_EQ(obstacle.m_position.y, 0.0f);
    }
    for (int k = 0; k < Obstacle::PICTURE_COUNT; ++k)
    {
        EXPECT_NEAR(picked[k], obstacles / Obstacle::PICTURE_COUNT, obstacles / 60) << "picture " << k + 1;
    }
}

// Each obstacle takes one number from the run's random sequence, so a seed gives one run.
TEST_F(ObstacleTest, DrawsOneRandomNumberPerObstacle)
{
    srand(5);
    rand();
    const int next = rand();
    srand(5);
    Obstacle obstacle;
    EXPECT_EQ(rand(), next);
}

// Whether the area slows or ends the run is the run screen's decision, tested there.
TEST_F(ObstacleTest, AreaIsThePictureArea)
{
    const int sizes[][2] = {{99, 101}, {100, 100}, {1, 1}};
    for (const auto& size : sizes)
    {
        useOnePictureSize(size[0], size[1]);
        Obstacle obstacle;
        EXPECT_EQ(obstacle.area, static_cast<float>(size[0] * size[1])) << size[0] << " x " << size[1];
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

/*
 * Checks the snowball tick by tick: frame size, start, fall, roll, two-frame animation, bounce and
 * contact with platforms. Each test builds its own ball, sets its state through init or by writing
 * the fields, and compares the numbers after update, collide or bounce. The sideways speed follows
 * the global Allegro::PLAYER_VELOCITY, which the fixture puts back to -2 before each test, so the
 * expected x values depend on it.
 */
#include "GameContent.h"
#include "Platform.h"
#include "SnowBall.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class SnowBallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        srand(3);
        Allegro::PLAYER_VELOCITY = -2.0f;
        al_set_target_bitmap(TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT));
    }
};

TEST_F(SnowBallTest, TakesItsFrameSizeFromHalfTheStrip)
{
    GameContent::BMP_GAME_SNOWBALL = TestAllegro::bitmap(45, 20);
    SnowBall ball;
    EXPECT_EQ(ball.m_spriteW, 22);
    EXPECT_EQ(ball.m_spriteH, 20);
}

TEST_F(SnowBallTest, SpawnsAtTheTopRightAndShowsTheRightFrameFirst)
{
    SnowBall ball;
    // Stale values for init to replace: a fall speed left at 6 would put the ball at y 6.5 after
    // the first update, not 0.5.
    ball.m_position = Vector(300, 400);
    ball.m_velocity = Vector(-9, 6);
    ball.m_sPosition.x = 32;
    ball.m_animationFrameCount = 7;

    ball.init();
    EXPECT_FLOAT_EQ(ball.m_position.x, 1280.0f);
    EXPECT_FLOAT_EQ(ball.m_position.y, 0.0f);

    ball.update();
    EXPECT_FLOAT_EQ(ball.m_position.x, 1277.0f);
    EXPECT_FLOAT_EQ(ball.m_position.y, 0.5f);
    EXPECT_FLOAT_EQ(ball.m_velocity.x, -3.0f);
    EXPECT_FLOAT_EQ(ball.m_sPosition.x, static_cast<float>(ball.m_spriteW));
    EXPECT_FLOAT_EQ(ball.m_sPosition.y, 0.0f);
}

TEST_F(SnowBallTest, FallsWithGravityAndRollsOnePixelFasterThanTheWorld)
{
    SnowBall ball;
    ball.init();
    ball.update();
    // The first update ran at world speed -2 and took x from 1280 to 1277; with the world stopped,
    // each update still takes 1 px. The fall speed grows by 0.5 before it is added, so y is 0.5 +
    // 1 + 1.5 = 3.
    Allegro::PLAYER_VELOCITY = 0.0f;
    ball.update();
    ball.update();
    EXPECT_FLOAT_EQ(ball.m_position.x, 1275.0f);
    EXPECT_FLOAT_EQ(ball.m_position.y, 3.0f);
    EXPECT_FLOAT_EQ(ball.m_velocity.y, 1.5f);
}

TEST_F(SnowBallTest, ShowsEachFrameForTenDrawnFrames)
{
    SnowBall ball;
    ball.init();
    for (int tick = 0; tick < 40; ++tick)
    {
        ball.update();
        const bool rightFrame = (tick / 10) % 2 == 0;
        ASSERT_FLOAT_EQ(ball.m_sPosition.x, rightFrame ? 32.0f : 0.0f) << "tick " << tick;
        // The frame count moves on with drawing, not with update; without this call the second
        // update would already switch the frame.
        ball.draw();
    }
}

TEST_F(SnowBallTest, SwitchesAgainWhenTwoTicksRunWithoutAFrame)
{
    SnowBall ball;
    ball.init();
    ball.update();
    ball.update();
    EXPECT_FLOAT_EQ(ball.m_sPosition.x, 0.0f);
}

TEST_F(SnowBallTest, BounceKeepsSeventyPerCentOfTheSpeedInDoublePrecision)
{
    struct Case
    {
        float before;
        float after;
    };
    // 4.5 tells the double constant from the float one: 4.5f * -0.7f would give -3.14999986.
    const Case cases[] = {{10.0f, -7.0f}, {4.5f, -3.15f}, {-7.0f, 4.9f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SnowBall ball;
        ball.m_velocity = Vector(-3, c.before);
        ball.bounce();
        EXPECT_EQ(ball.m_velocity.y, c.after) << "from " << c.before;
        EXPECT_EQ(ball.m_velocity.x, -3.0f);
    }
}

TEST_F(SnowBallTest, LandingOnAPlatformSetsItOnTopAndSendsItBackUp)
{
    SnowBall ball;
    ball.init();
    ball.m_position = Vector(200, 380);
    ball.m_velocity = Vector(-3, 10);
    ASSERT_TRUE(ball.collide(TestAllegro::platformAt(100, 400, 5)));
    // The contact only corrects y to 400 - 32 = 368 and leaves the speed at 10; the turn to -7
    // comes from the bounce.
    ball.bounce();
    EXPECT_FLOAT_EQ(ball.m_position.y, 368.0f);
    EXPECT_FLOAT_EQ(ball.m_position.x, 200.0f);
    EXPECT_FLOAT_EQ(ball.m_velocity.y, -7.0f);
}

// The platform spans x 100 .. 259 and y 400 .. 431; the ball is 32 x 32.
TEST_F(SnowBallTest, AnyOverlapWithAPlatformLiftsTheBallOntoItsTop)
{
    struct Case
    {
        const char* what;
        float x;
        float y;
        bool touches;
    };
    // Edges are half open: at x 69 the ball's right edge is 101, so it shares column 100; at x 68
    // it ends at 100 and only abuts.
    const Case cases[] = {
        {"from above", 150, 380, true},
        {"one shared row", 150, 369, true},
        {"resting on top", 150, 368, false},
        {"from the left side", 69, 410, true},
        {"abutting on the left", 68, 410, false},
        {"from below", 150, 431, true},
        {"abutting below", 150, 432, false},
        {"abutting on the right", 260, 410, false},
    };
    for (const Case& c : cases)
    {
        SnowBall ball;
        ball.init();
        ball.m_position = Vector(c.x, c.y);
        ball.m_velocity = Vector(-3, 4);
        EXPECT_EQ(ball.collide(TestAllegro::platformAt(100, 400, 5)), c.touches) << c.what;
        EXPECT_FLOAT_EQ(ball.m_position.y, c.touches ? 368.0f : c.y) << c.what;
        EXPECT_FLOAT_EQ(ball.m_position.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(ball.m_velocity.y, 4.0f) << c.what;
    }
}
}

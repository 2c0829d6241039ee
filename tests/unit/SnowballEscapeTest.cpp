#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "SnowBall.h"
#include "SnowballEscape.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using TestAllegro::RUN_FRAME_H;
using TestAllegro::TILE_H;

// Where the run screen holds the runner.
const float RUNNER_X = 80.0f;
const float FLOOR_Y = 600.0f;
// Wider than the window and longer than any ball takes to pass the runner.
const int FLOOR_TILES = 80;
const float SPEED = -2.0f;

struct Situation
{
    const char* name;
    // Platforms besides the floor the runner stands on: left edge, top, tiles.
    std::vector<std::vector<float>> platforms;
    // How far above its floor the runner is, rising at the jump speed; 0 for standing.
    float inTheAir;
    bool escapable;
};

class SnowballEscapeTest : public ::testing::Test
{
protected:
    TestAllegro::TestRun run{5};

    bool decide(const Situation& situation)
    {
        Allegro::PLAYER_VELOCITY = SPEED;
        Allegro::PLAYER_ACCEL = 0;
        std::vector<Platform> platforms{TestAllegro::platformAt(0, FLOOR_Y, FLOOR_TILES)};
        for (const std::vector<float>& placed : situation.platforms)
        {
            platforms.push_back(TestAllegro::platformAt(placed[0], placed[1], static_cast<int>(placed[2])));
        }
        Player runner = standingOn(platforms.front());
        if (situation.inTheAir > 0)
        {
            runner.m_position.y -= situation.inTheAir;
            runner.m_onGround = false;
            runner.m_velocity.y = -1;
        }
        SnowBall ball;
        ball.init();
        return SnowballEscape::escapable(runner, platforms, std::vector<Obstacle>(), ball);
    }

    // Landed as the run screen's pass lands it: running, its bottom row in the floor's top row.
    static Player standingOn(const Platform& floor)
    {
        Player runner;
        runner.m_position = Vector(RUNNER_X, floor.m_position.y - runner.m_spriteH + 1);
        runner.m_velocity.y = 1;
        runner.collide(floor);
        EXPECT_EQ(runner.m_position.y, floor.m_position.y - RUN_FRAME_H + 1);
        return runner;
    }
};

// The ball drops in at the right, bounces down to the floor and rolls at the runner about 330
// ticks later. A ceiling 20 px above the runner's head, wide enough to still cover it then but
// ending left of where the ball lands, lets no jump clear the ball.
TEST_F(SnowballEscapeTest, LeavesOutOnlyABallThatNoWaitingOrJumpEscapes)
{
    const float lowCeiling = FLOOR_Y - RUN_FRAME_H + 1 - 20 - TILE_H;
    const float shelf = 400.0f;
    const Situation situations[] = {
        {"rolls along the floor: a jump clears it", {}, 0, true},
        {"the runner is already in the air above the floor", {}, 40, true},
        {"rolls along a shelf above the runner's head", {{0, shelf, FLOOR_TILES}}, 0, true},
        {"rolls along the floor under a low ceiling", {{0, lowCeiling, 31}}, 0, false},
        {"a ceiling high enough for a short jump over the ball", {{0, lowCeiling - 150, 31}}, 0, true},
    };
    for (const Situation& situation : situations)
    {
        EXPECT_EQ(decide(situation), situation.escapable) << situation.name;
    }
}
}

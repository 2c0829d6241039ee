#include "IceSpike.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "SnowBall.h"
#include "HazardEscape.h"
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

class HazardEscapeTest : public ::testing::Test
{
protected:
    TestAllegro::TestRun run{5};

    std::vector<Platform> platforms;
    Player runner;

    void place(const Situation& situation)
    {
        Allegro::PLAYER_VELOCITY = SPEED;
        Allegro::PLAYER_ACCEL = 0;
        platforms = {TestAllegro::platformAt(0, FLOOR_Y, FLOOR_TILES)};
        for (const std::vector<float>& placed : situation.platforms)
        {
            platforms.push_back(TestAllegro::platformAt(placed[0], placed[1], static_cast<int>(placed[2])));
        }
        runner = standingOn(platforms.front());
        if (situation.inTheAir > 0)
        {
            runner.m_position.y -= situation.inTheAir;
            runner.m_onGround = false;
            runner.m_velocity.y = -1;
        }
    }

    bool decide(const Situation& situation)
    {
        place(situation);
        SnowBall ball;
        ball.init();
        return HazardEscape::escapable(runner, platforms, std::vector<Obstacle>(), ball);
    }

    // The spike one pixel beyond the right edge, its centre `aboveCentre` above the runner's.
    bool decideSpike(const Situation& situation, float aboveCentre)
    {
        place(situation);
        IceSpike spike;
        spike.m_position = Vector(SCREEN_WIDTH + 1, runner.m_position.y + runner.m_spriteH / 2 - aboveCentre -
                                                        spike.m_spriteH / 2);
        return HazardEscape::escapable(runner, platforms, std::vector<Obstacle>(), spike);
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
TEST_F(HazardEscapeTest, LeavesOutOnlyABallThatNoWaitingOrJumpEscapes)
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

// The spike comes in at the right edge and reaches the runner about 170 ticks later.
TEST_F(HazardEscapeTest, TakesOutOnlyASpikeThatNoWaitingOrJumpEscapes)
{
    const float lowCeiling = FLOOR_Y - RUN_FRAME_H + 1 - 20 - TILE_H;
    const struct
    {
        Situation situation;
        float aboveCentre;
    } cases[] = {
        {{"at the runner's height over the floor: a jump clears it", {}, 0, true}, 0},
        {{"far above the runner's head", {}, 0, true}, 300},
        {{"the runner is already in the air above the floor", {}, 40, true}, 0},
        {{"at the runner's height under a low ceiling", {{0, lowCeiling, 31}}, 0, false}, 0},
        {{"under a ceiling high enough for a short jump over it", {{0, lowCeiling - 150, 31}}, 0, true}, -20},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(decideSpike(c.situation, c.aboveCentre), c.situation.escapable) << c.situation.name;
    }
}

// The runner stands under a low ceiling on a short ledge high in the window, the spike coming in at
// its height. Only walking off the ledge and dropping far down to the floor escapes it.
TEST_F(HazardEscapeTest, FollowsADropDownToTheBottomOfTheWindow)
{
    const struct
    {
        const char* name;
        float floorY;
        bool escapable;
    } cases[] = {
        {"a floor 500 px below the ledge", 650, true},
        {"no floor: the drop leaves the window", SCREEN_HEIGHT + 100, false},
    };
    const float ledgeY = 150;
    for (const auto& c : cases)
    {
        place(Situation{c.name, {}, 0, c.escapable});
        const float lowCeiling = ledgeY - RUN_FRAME_H + 1 - 20 - TILE_H;
        platforms = {TestAllegro::platformAt(0, ledgeY, 8), TestAllegro::platformAt(0, lowCeiling, 31),
                     TestAllegro::platformAt(0, c.floorY, FLOOR_TILES)};
        runner = standingOn(platforms.front());
        IceSpike spike;
        spike.m_position =
            Vector(SCREEN_WIDTH + 1, runner.m_position.y + runner.m_spriteH / 2 - spike.m_spriteH / 2);
        EXPECT_EQ(HazardEscape::escapable(runner, platforms, std::vector<Obstacle>(), spike), c.escapable) << c.name;
    }
}

// The same drop onto a floor that ends far to the right, with either an obstacle standing on it or
// the newest platform after it: either reaches the runner long after the spike has passed. Landing
// on the floor escapes the spike, but only where the runner can then go on past the obstacle or onto
// that platform.
TEST_F(HazardEscapeTest, EscapesOnlyWhereTheRunnerCanGoOnPastWhatIsAhead)
{
    const float ledgeY = 150;
    const float floorY = 650;
    const int floorTiles = 28;
    const float gap = 84;
    const struct
    {
        const char* name;
        // No obstacle when 0.
        int obstacleWidth;
        int obstacleHeight;
        // The top of the platform after the floor; none when 0.
        float nextTop;
        bool escapable;
    } cases[] = {
        {"an obstacle a jump clears", 30, 30, 0, true},
        {"a wall no jump clears", 40, 300, 0, false},
        {"the next platform level with the floor", 0, 0, floorY, true},
        {"the next platform higher than any jump", 0, 0, floorY - 300, false},
    };
    for (const auto& c : cases)
    {
        place(Situation{c.name, {}, 0, c.escapable});
        const float lowCeiling = ledgeY - RUN_FRAME_H + 1 - 20 - TILE_H;
        platforms = {TestAllegro::platformAt(0, ledgeY, 8), TestAllegro::platformAt(0, lowCeiling, 31),
                     TestAllegro::platformAt(0, floorY, floorTiles)};
        if (c.nextTop > 0)
        {
            platforms.push_back(TestAllegro::platformAt(platforms.back().width() + gap, c.nextTop, 20));
        }
        runner = standingOn(platforms.front());
        std::vector<Obstacle> obstacles;
        if (c.obstacleWidth > 0)
        {
            obstacles.emplace_back();
            obstacles.back().m_image = TestAllegro::bitmap(c.obstacleWidth, c.obstacleHeight);
            obstacles.back().m_position = Vector(700, floorY - c.obstacleHeight);
        }
        IceSpike spike;
        spike.m_position =
            Vector(SCREEN_WIDTH + 1, runner.m_position.y + runner.m_spriteH / 2 - spike.m_spriteH / 2);
        EXPECT_EQ(HazardEscape::escapable(runner, platforms, obstacles, spike), c.escapable) << c.name;
    }
}

// A stopped world never brings the wall to the runner: a jump over the spike is all it takes.
TEST_F(HazardEscapeTest, StoppedWorldBringsNoObstacleNearer)
{
    place(Situation{"standing on the floor", {}, 0, true});
    Allegro::PLAYER_VELOCITY = 0;
    Obstacle wall;
    wall.m_image = TestAllegro::bitmap(40, 300);
    wall.m_position = Vector(900, FLOOR_Y - 300);
    IceSpike spike;
    spike.m_position = Vector(SCREEN_WIDTH + 1, runner.m_position.y + runner.m_spriteH / 2 - spike.m_spriteH / 2);
    EXPECT_TRUE(HazardEscape::escapable(runner, platforms, {wall}, spike));
}
}

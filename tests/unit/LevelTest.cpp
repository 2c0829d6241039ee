/*
 * Checks how a run's level is generated and how traps in it are recognised. One test replays whole
 * runs from fixed seeds, condenses platforms, obstacle arrivals and random draws into a RunRecord
 * and holds it against values recorded earlier. The other lays out two platforms with obstacles by
 * hand and asks JumpReach::canPass for a verdict. The replay relies on global state: the C random
 * sequence and the world speed in Allegro are set before the ticks begin.
 */
#include "GameScreenTest.h"
#include "JumpReach.h"
#include "Obstacle.h"
#include "Platform.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Far above the window: the runner touches nothing and never slows or stops the world.
const float FLOATING_Y = -1000.0f;
const float TEST_SPEED = -8.0f;
const int TICKS = 3600;

// What a seed's run makes, tick by tick, when nothing touches the world.
struct RunRecord
{
    uint64_t platformStream = 14695981039346656037ull;
    int platforms = 0;
    std::vector<int> obstacleTicks;
    int nextDraw = 0;
};

// Folds the value in by exclusive or and then multiplies, with unsigned wrap-around, so that the
// order of the values counts as well as the values themselves.
void mix(uint64_t& digest, int value)
{
    digest = (digest ^ static_cast<uint64_t>(value)) * 1099511628211ull;
}

class LevelTest : public GameScreenTest
{
protected:
    // The speed is held fixed, so that the record depends on the random draws alone.
    RunRecord recordRun(unsigned seed)
    {
        srand(seed);
        screen->newGame();
        // Set after newGame, so that whatever speed a new run starts with has no part in the
        // record.
        Allegro::PLAYER_VELOCITY = TEST_SPEED;
        Allegro::PLAYER_ACCEL = 0;
        RunRecord record;
        size_t obstacleCount = 0;
        for (int tick = 0; tick < TICKS; ++tick)
        {
            player().m_position.y = FLOATING_Y;
            player().m_velocity = Vector(0, 0);
            player().m_onGround = true;
            screen->update();
            const Platform& newest = platforms().back();
            // A new platform starts at the right edge and moves 8 px left on each later tick, so
            // the newest one stands exactly there only in the tick it was made and is digested
            // once.
            if (newest.m_position.x == SCREEN_WIDTH)
            {
                mix(record.platformStream, static_cast<int>(newest.m_position.y));
                mix(record.platformStream, newest.length);
                ++record.platforms;
            }
            if (obstacles().size() > obstacleCount)
            {
                record.obstacleTicks.push_back(tick);
            }
            obstacleCount = obstacles().size();
        }
        // One draw past the end of the run: it matches the recorded number only if the run used up
        // the same stretch of the sequence.
        record.nextDraw = rand();
        return record;
    }
};

// Recorded before large obstacles were ever left out: the same platforms and the same next random
// number show that leaving one out changes no draw.
struct RecordedRun
{
    unsigned seed;
    uint64_t platformStream;
    int platforms;
    int nextDraw;
    std::vector<int> obstacleTicks;
    // Whether some large obstacle of the run is left out.
    bool leavesOneOut;
};

// The values belong to the rand() of the C library they were recorded with; another implementation
// may give other sequences for the same seeds.
const RecordedRun RECORDED_RUNS[] = {
    {1, 5399849675543596853ull, 73, 545698363, {1129, 1168, 1686, 3149}, true},
    {4, 1561508137348528025ull, 68, 1566759603,
     {9, 39, 139, 462, 613, 1505, 1943, 2202, 2300, 2411, 2736, 2945, 3094}, true},
    {5, 12509642136430664292ull, 67, 2028833225, {82, 369, 371, 1472, 2271, 2942, 3348, 3486}, false},
    {11, 13239966172187443008ull, 68, 749059462, {178, 251, 684, 1153, 1745, 2160, 3520}, false},
};

TEST_F(LevelTest, LeavesOutOnlyObstaclesAndDrawsTheSameNumbersAsBefore)
{
    for (const RecordedRun& before : RECORDED_RUNS)
    {
        const RunRecord now = recordRun(before.seed);
        SCOPED_TRACE("seed " + std::to_string(before.seed));
        EXPECT_EQ(now.platformStream, before.platformStream);
        EXPECT_EQ(now.platforms, before.platforms);
        EXPECT_EQ(now.nextDraw, before.nextDraw);
        // std::includes needs both lists sorted, which they are because ticks are recorded in
        // ascending order. It lets recorded ticks be absent but fails on a new one: for seed 1,
        // losing 1168 passes, an obstacle at 1200 does not.
        const bool keptInOrder = std::includes(before.obstacleTicks.begin(), before.obstacleTicks.end(),
                                               now.obstacleTicks.begin(), now.obstacleTicks.end());
        EXPECT_TRUE(keptInOrder);
        EXPECT_EQ(now.obstacleTicks.size() < before.obstacleTicks.size(), before.leavesOneOut);
    }
}

struct PlacedObstacle
{
    int width;
    int height;
    // From the platform's left edge, or on the predecessor from its right end.
    int offset;
};

struct Situation
{
    const char* name;
    float speed;
    // How much higher the platform is than its predecessor.
    int stepUp;
    int gap;
    std::vector<PlacedObstacle> onPredecessor;
    std::vector<PlacedObstacle> obstacles;
    bool passable;
};

const int PREDECESSOR_TOP = 600;
const int PREDECESSOR_TILES = 60;
const int PLATFORM_TILES = 60;

// y grows downwards, so subtracting the height stands the obstacle's bottom edge on the top: 104
// px high on a top of 461 gives y = 357.
Obstacle obstacleAt(const PlacedObstacle& placed, float x, float top)
{
    Obstacle obstacle;
    obstacle.m_image = TestAllegro::bitmap(placed.width, placed.height);
    obstacle.m_position = Vector(x + placed.offset, top - placed.height);
    return obstacle;
}

bool canPass(const Situation& situation)
{
    const Platform predecessor = TestAllegro::platformAt(0, PREDECESSOR_TOP, PREDECESSOR_TILES);
    const float end = static_cast<float>(predecessor.width());
    const float left = end + situation.gap;
    const float top = static_cast<float>(PREDECESSOR_TOP - situation.stepUp);
    const Platform platform = TestAllegro::platformAt(left, top, PLATFORM_TILES);
    std::vector<Obstacle> obstacles;
    // Offsets here are negative: -172 with a width of 104 covers the stretch from 172 to 68 px
    // before the predecessor's end.
    for (const PlacedObstacle& placed : situation.onPredecessor)
    {
        obstacles.push_back(obstacleAt(placed, end, PREDECESSOR_TOP));
    }
    for (const PlacedObstacle& placed : situation.obstacles)
    {
        obstacles.push_back(obstacleAt(placed, left, top));
    }
    // Speeds in the table are positive, while the world's speed is negative because it moves left.
    return JumpReach::canPass(predecessor, platform, obstacles, -situation.speed);
}

// The traps are those a search over the run screen's update found in generated levels.
TEST_F(LevelTest, TellsTrapsFromStretchesAJumpGetsPast)
{
    // Traps are set against near neighbours that can be passed: the obstacle at 84 blocks a step
    // of 139 but not one of 40, and the step of 139 passes with the obstacle at 600.
    const Situation situations[] = {
        {"high step, obstacle at the lip", 12.0f, 139, 88, {}, {{104, 104, 84}}, false},
        {"high step, landing spot taken", 11.3f, 139, 81, {}, {{112, 96, 121}}, false},
        {"two tall obstacles, landing between too short", 12.0f, 45, 80, {}, {{80, 126, 420}, {80, 126, 852}}, false},
        {"two obstacles after a step at low speed", 5.2f, 72, 80, {}, {{112, 96, 210}, {112, 96, 451}}, false},
        {"take-off spot on the predecessor taken", 12.0f, 119, 80, {{104, 104, -172}}, {{104, 104, 84}}, false},
        {"a small obstacle where the runner takes off for two large ones", 12.0f, -2, 84, {},
         {{36, 28, 204}, {80, 126, 468}, {104, 104, 840}}, false},
        {"the two large ones alone", 12.0f, -2, 84, {}, {{80, 126, 468}, {104, 104, 840}}, true},
        {"flat, obstacle at the lip", 12.0f, 0, 88, {}, {{104, 104, 84}}, true},
        {"gentle rise, obstacle at the lip", 12.0f, 40, 88, {}, {{104, 104, 84}}, true},
        {"high step, obstacle far from the lip", 12.0f, 139, 88, {}, {{104, 104, 600}}, true},
        {"one of the two tall obstacles", 12.0f, 45, 80, {}, {{80, 126, 420}}, true},
        {"the two tall obstacles further apart on the flat", 12.0f, 0, 80, {}, {{80, 126, 420}, {80, 126, 900}}, true},
        {"one obstacle after a step at low speed", 5.2f, 72, 80, {}, {{112, 96, 210}}, true},
        {"a step down and an obstacle at the lip", 12.0f, -144, 80, {}, {{80, 126, 12}}, true},
        {"high step, obstacle at the lip, predecessor clear where it matters", 12.0f, 119, 80, {{104, 104, -900}},
         {{104, 104, 84}}, true},
    };
    for (const Situation& situation : situations)
    {
        EXPECT_EQ(canPass(situation), situation.passable) << situation.name;
    }
}
}

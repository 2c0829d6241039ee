#include "Platform.h"
#include "Player.h"
#include "RunnerModel.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using Box = RunnerModel::Box;
using Contact = RunnerModel::Contact;
using TestAllegro::RUN_FRAME_H;
using TestAllegro::RUN_FRAME_W;

class RunnerModelTest : public ::testing::Test
{
protected:
    TestAllegro::TestRun run{3};
};

float peakOf(const std::vector<float>& arc)
{
    return *std::max_element(arc.begin(), arc.end());
}

// A 48 x 64 runner against a platform whose top-left corner is at (100, 500): the model's answer
// and what the runner's own update does with the same boxes.
TEST_F(RunnerModelTest, ContactRuleIsTheRunnersOwn)
{
    const struct
    {
        const char* name;
        float x;
        float y;
        Contact contact;
    } cases[] = {
        {"apart", 0, 400, Contact::None},
        {"bottom row in the top row, well over the platform", 120, 500 - RUN_FRAME_H + 1, Contact::Top},
        {"reaches 10 px in from the left, 4 px down", 100 - RUN_FRAME_W + 10, 500 - RUN_FRAME_H + 4, Contact::Top},
        {"reaches 4 px in from the left, 10 px down", 100 - RUN_FRAME_W + 4, 500 - RUN_FRAME_H + 10, Contact::Side},
        {"as far in from the left as down", 100 - RUN_FRAME_W + 6, 500 - RUN_FRAME_H + 6, Contact::Side},
    };
    Allegro::PLAYER_VELOCITY = -4.0f;
    const Platform platform = TestAllegro::platformAt(100, 500, 10);
    const Box platformBox{100, 500, static_cast<float>(platform.width()), static_cast<float>(platform.tileHeight())};
    for (const auto& c : cases)
    {
        EXPECT_EQ(RunnerModel::contactOf(Box{c.x, c.y, RUN_FRAME_W, RUN_FRAME_H}, platformBox), c.contact) << c.name;
        Player runner;
        runner.m_spriteW = RUN_FRAME_W;
        runner.m_spriteH = RUN_FRAME_H;
        runner.m_position = Vector(c.x, c.y);
        runner.m_velocity.y = 1;
        const bool stands = runner.collide(platform);
        EXPECT_EQ(stands, c.contact == Contact::Top) << c.name;
        EXPECT_EQ(Allegro::PLAYER_VELOCITY == 0, c.contact == Contact::Side) << c.name;
        Allegro::PLAYER_VELOCITY = -4.0f;
    }
}

// Each further update of holding the key makes a higher jump, up to the longest hold; a runner
// that takes off and lands on the same platform comes back to where it stood.
TEST_F(RunnerModelTest, ArcsRiseWithTheHoldUpToTheLongestHold)
{
    const std::vector<std::vector<float>>& arcs = RunnerModel::arcs();
    ASSERT_EQ(static_cast<int>(arcs.size()), RunnerModel::maxHold() + 1);
    for (size_t hold = 1; hold < arcs.size(); ++hold)
    {
        EXPECT_GT(peakOf(arcs[hold]), peakOf(arcs[hold - 1])) << "hold " << hold;
    }
    EXPECT_GE(peakOf(arcs.back()), Player::MAX_JUMP_HEIGHT);
    EXPECT_EQ(RunnerModel::takeOffTop(500) + RunnerModel::TAKE_OFF_LIFT, RunnerModel::standingTop(500));
    EXPECT_EQ(RunnerModel::standingTop(500), 500 - RUN_FRAME_H + Player::LANDING_SINK);
}

// The forecast is what the run screen's runner does to the world's speed, up to the top speed, and
// asking for it leaves the world's speed as it was.
TEST_F(RunnerModelTest, SpeedForecastFollowsTheRunnersUpdateAndLeavesTheWorldAlone)
{
    Allegro::PLAYER_VELOCITY = -3.0f;
    Allegro::PLAYER_ACCEL = Allegro::START_ACCEL;
    RunnerModel::SpeedForecast forecast(Allegro::PLAYER_VELOCITY);
    const float afterAThousandPixels = RunnerModel::speedAfter(1000);
    EXPECT_LE(forecast.at(3000), Player::TOP_SPEED);
    EXPECT_GT(forecast.at(3000), Player::TOP_SPEED + Allegro::START_ACCEL);
    EXPECT_EQ(Allegro::PLAYER_VELOCITY, -3.0f);
    Player runner;
    float moved = 0;
    for (int tick = 1; moved < 1000; ++tick)
    {
        runner.m_onGround = true;
        runner.update();
        moved -= Allegro::PLAYER_VELOCITY;
        EXPECT_EQ(forecast.at(tick), Allegro::PLAYER_VELOCITY) << "tick " << tick;
    }
    EXPECT_EQ(afterAThousandPixels, Allegro::PLAYER_VELOCITY);
}
}

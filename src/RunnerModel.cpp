#include "RunnerModel.h"

#include "Sprite.h"
#include "allegro.h"

#include <algorithm>

namespace
{
// An arc is followed until the runner has fallen this far below its take-off.
const float DEEPEST_FALL = SCREEN_HEIGHT / 2.0f;
}

RunnerModel::KeptWorldSpeed::KeptWorldSpeed() : speed(Allegro::PLAYER_VELOCITY)
{
}

RunnerModel::KeptWorldSpeed::~KeptWorldSpeed()
{
    Allegro::PLAYER_VELOCITY = speed;
}

RunnerModel::SpeedForecast::SpeedForecast(float now) : speeds{now}
{
}

float RunnerModel::SpeedForecast::at(int tick)
{
    const KeptWorldSpeed kept;
    while (static_cast<int>(speeds.size()) <= tick)
    {
        Allegro::PLAYER_VELOCITY = speeds.back();
        probe.m_onGround = true;
        probe.update();
        speeds.push_back(Allegro::PLAYER_VELOCITY);
    }
    return speeds[tick];
}

// Standing is touching: the runner's bottom row lies in the platform's top row.
float RunnerModel::standingTop(float platformTop)
{
    return platformTop - Player::STANDING_HEIGHT;
}

float RunnerModel::takeOffTop(float platformTop)
{
    return standingTop(platformTop) - TAKE_OFF_LIFT;
}

bool RunnerModel::overlap(const Box& a, const Box& b)
{
    return Sprite::collide(a.x, a.y, a.width, a.height, b.x, b.y, b.width, b.height);
}

bool RunnerModel::runsIntoSide(float reachRight, float reachBelow)
{
    return reachRight <= reachBelow;
}

RunnerModel::Contact RunnerModel::contactOf(const Box& runner, const Box& platform)
{
    if (!overlap(runner, platform))
    {
        return Contact::None;
    }
    const float reachRight = runner.x + runner.width - platform.x;
    const float reachBelow = runner.y + runner.height - platform.y;
    return runsIntoSide(reachRight, reachBelow) ? Contact::Side : Contact::Top;
}

// The runner as jump() leaves it, without the sound: rising, its jump frame's bottom on the
// take-off line.
const std::vector<std::vector<float>>& RunnerModel::arcs()
{
    static const std::vector<std::vector<float>> all = [] {
        Player runner;
        runner.m_position.y = 0;
        runner.m_jumpY0 = 0;
        runner.m_jumping = true;
        return arcsFrom(runner);
    }();
    return all;
}

// Holding on past the update where the runner ends the jump by itself changes nothing.
std::vector<std::vector<float>> RunnerModel::arcsFrom(const Player& runner)
{
    std::vector<std::vector<float>> made{arcOfHold(runner, 0, DEEPEST_FALL)};
    for (int hold = 1; arcOfHold(runner, hold, DEEPEST_FALL) != made.back(); ++hold)
    {
        made.push_back(arcOfHold(runner, hold, DEEPEST_FALL));
    }
    return made;
}

int RunnerModel::maxHold()
{
    return static_cast<int>(arcs().size()) - 1;
}

int RunnerModel::longestFlight()
{
    size_t longest = 0;
    for (const std::vector<float>& arc : arcs())
    {
        longest = std::max(longest, arc.size());
    }
    return static_cast<int>(longest);
}

// The world speeds up in the runner's update; a runner held on its feet shows by how much.
float RunnerModel::speedAfter(float distance)
{
    SpeedForecast forecast(Allegro::PLAYER_VELOCITY);
    int tick = 0;
    for (float moved = 0; moved < distance && forecast.at(tick) < 0; moved -= forecast.at(tick))
    {
        ++tick;
    }
    return forecast.at(tick);
}

bool RunnerModel::hasPassed(const Box& hazard, float runnerX)
{
    const Box window{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    return !overlap(hazard, window) || hazard.x + hazard.width <= runnerX;
}

// Followed from a copy moved up by whole pixels to the window's top, so that its fall never reaches
// the bottom edge, where the update would end the run.
std::vector<float> RunnerModel::arcOfHold(Player runner, int hold, float deepestFall)
{
    const KeptWorldSpeed kept;
    const int lift = static_cast<int>(runner.m_position.y);
    runner.m_position.y -= lift;
    runner.m_jumpY0 -= lift;
    const float start = runner.m_position.y;
    if (hold == 0)
    {
        runner.cancelJump();
    }
    std::vector<float> arc;
    for (int update = 1; start - runner.m_position.y > -deepestFall; ++update)
    {
        runner.update();
        if (update == hold)
        {
            runner.cancelJump();
        }
        arc.push_back(start - runner.m_position.y);
    }
    return arc;
}

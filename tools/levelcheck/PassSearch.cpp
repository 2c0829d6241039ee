#include "PassSearch.h"

#include "RunAccess.h"
#include "allegro.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>
#include <set>
#include <tuple>

namespace
{
// A try that has not landed after this many updates has fallen out of the world.
const int LONGEST_FLIGHT = 300;
// A runner put with its bottom row on a platform's top row lands on its first update.
const int SETTLING_TICKS = 1;
// Platforms after the second one that are put in place, so that none is drawn at random.
const size_t PLATFORMS_AFTER_SECOND = 2;
const int NO_JUMP = -1;

uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

using StandingKey = std::tuple<uint32_t, uint32_t, uint32_t, int, int, size_t, const void*>;
}

bool stretchOf(const Level& level, size_t second, size_t passedOnFirst, bool withObstacles, Stretch& stretch)
{
    const size_t last = second + PLATFORMS_AFTER_SECOND;
    if (second == 0 || last >= level.platforms.size())
    {
        return false;
    }
    const LevelPlatform& first = level.platforms[second - 1];
    double start = first.left;
    for (size_t i = 0; i < passedOnFirst; ++i)
    {
        start = first.obstacleLefts[i] + al_get_bitmap_width(first.obstacles[i].m_image);
    }
    size_t tick = SETTLING_TICKS;
    while (tick < level.ticks.size() && level.runnerX + level.ticks[tick].scrolled < start)
    {
        ++tick;
    }
    if (tick == level.ticks.size())
    {
        return false;
    }
    tick -= SETTLING_TICKS;
    const LevelTick& now = level.ticks[tick];
    const LevelPlatform& target = level.platforms[second];
    stretch = Stretch{{}, {}, now.velocity, now.accel, std::numeric_limits<float>::lowest(),
                      static_cast<float>(target.left - level.platforms[last].left)};
    for (size_t i = second - 1; i <= last; ++i)
    {
        const LevelPlatform& recorded = level.platforms[i];
        stretch.platforms.push_back(recorded.platform);
        stretch.platforms.back().m_position.x = static_cast<float>(recorded.left - now.scrolled);
        if (!withObstacles)
        {
            continue;
        }
        for (size_t k = (i == second - 1) ? passedOnFirst : 0; k < recorded.obstacles.size(); ++k)
        {
            stretch.obstacles.push_back(recorded.obstacles[k]);
            stretch.obstacles.back().m_position.x = static_cast<float>(recorded.obstacleLefts[k] - now.scrolled);
        }
    }
    for (size_t k = 0; k < target.obstacles.size() && withObstacles; ++k)
    {
        const double obstacleEnd = target.obstacleLefts[k] + al_get_bitmap_width(target.obstacles[k].m_image);
        stretch.goal = std::max(stretch.goal, static_cast<float>(obstacleEnd - target.left));
    }
    return true;
}

PassSearch::PassSearch(GameScreen& screen)
    : screen(screen)
{
}

void PassSearch::restore(const State& state)
{
    RunAccess access(screen);
    screen.player = state.player;
    access.platforms() = state.platforms;
    access.obstacles() = state.obstacles;
    Allegro::PLAYER_VELOCITY = state.velocity;
    Allegro::PLAYER_ACCEL = state.accel;
    marker = state.marker;
}

PassSearch::State PassSearch::capture() const
{
    RunAccess access(screen);
    return State{screen.player, access.platforms(), access.obstacles(), Allegro::PLAYER_VELOCITY,
                 Allegro::PLAYER_ACCEL, marker};
}

// Platforms leave only at the front and join only at the back, at the right edge.
void PassSearch::step()
{
    const std::vector<Platform>& platforms = RunAccess(screen).platforms();
    const size_t before = platforms.size();
    screen.update();
    const size_t joined = platforms.back().m_position.x == SCREEN_WIDTH ? 1 : 0;
    // The marker indexes a platform: it moves back by the number that left the front, the count
    // before the tick plus the one that joined less the count after it.
    marker -= before + joined - platforms.size();
    RunAccess(screen).clearHazards();
    ++updateCount;
}

// A side hit stops the world for good.
bool PassSearch::failed() const
{
    return !screen.player.m_alive || Allegro::PLAYER_VELOCITY == 0;
}

bool PassSearch::standOnFirst(const Stretch& stretch, State& standing)
{
    Player runner;
    runner.m_position.y = stretch.platforms.front().m_position.y - runner.m_spriteH + 1;
    restore(State{runner, stretch.platforms, stretch.obstacles, stretch.velocity, stretch.accel,
                  stretch.platforms.size() - 1});
    for (int tick = 0; tick < SETTLING_TICKS; ++tick)
    {
        step();
    }
    standing = capture();
    return !failed() && screen.player.m_onGround;
}


// Keys are pressed between updates: the jump before the first, the release after `hold` of them.
bool PassSearch::nextStanding(const State& from, int hold, State& landed)
{
    restore(from);
    if (hold != NO_JUMP)
    {
        screen.player.jump();
    }
    if (hold == 0)
    {
        screen.player.cancelJump();
    }
    for (int update = 1; update <= LONGEST_FLIGHT; ++update)
    {
        step();
        if (update == hold)
        {
            screen.player.cancelJump();
        }
        if (failed())
        {
            return false;
        }
        if (screen.player.m_onGround)
        {
            landed = capture();
            return true;
        }
    }
    return false;
}

float PassSearch::secondLeft(const State& state, const Stretch& stretch) const
{
    return state.platforms[state.marker].m_position.x + stretch.secondFromMarker;
}

bool PassSearch::isPast(const State& state, const Stretch& stretch) const
{
    const Player& runner = state.player;
    const float onSecond = 1.0f - runner.m_spriteW;
    return secondLeft(state, stretch) + std::max(stretch.goal, onSecond) <= runner.m_position.x;
}

// Best first: the standing state furthest along the level is tried next, so an easy stretch is
// passed after a handful of tries and only a trap is searched to the end.
bool PassSearch::passes(const Stretch& stretch)
{
    updateCount = 0;
    srand(0);
    State start;
    if (!standOnFirst(stretch, start))
    {
        return false;
    }
    const auto further = [this, &stretch](const State& a, const State& b) {
        return secondLeft(a, stretch) > secondLeft(b, stretch);
    };
    std::priority_queue<State, std::vector<State>, decltype(further)> open(further);
    std::set<StandingKey> seen;
    const auto visit = [&](const State& state) {
        const StandingKey key{bitsOf(secondLeft(state, stretch)), bitsOf(state.player.m_position.y),
                              bitsOf(state.velocity), state.player.m_state, state.player.m_animationFrameCount,
                              state.obstacles.size(), state.player.m_image};
        if (seen.insert(key).second)
        {
            open.push(state);
        }
    };
    visit(start);
    while (!open.empty())
    {
        const State current = open.top();
        open.pop();
        if (isPast(current, stretch))
        {
            return true;
        }
        for (int hold = NO_JUMP; hold <= MAX_HOLD; ++hold)
        {
            State landed;
            if (nextStanding(current, hold, landed))
            {
                visit(landed);
            }
        }
    }
    return false;
}

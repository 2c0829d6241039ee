#include "Level.h"

#include "Game.h"
#include "RunAccess.h"
#include "allegro.h"

#include <cstdlib>

namespace
{
const size_t NO_SPIKE = static_cast<size_t>(-1);

// The runner floats far above the window, so the spike's first steer was one pixel up.
float launchHeight(const IceSpike& spike)
{
    return spike.m_position.y + 1;
}

// Notes the hazards this tick started; `spike` indexes the spike still to enter the window, if any.
void noteHazards(RunAccess& access, bool ballWasInPlay, bool spikeWasInPlay, int tick, Level& level,
                 size_t& spike)
{
    if (!ballWasInPlay && access.ballStarted())
    {
        level.hazards.push_back(LevelHazard{Hazard::Snowball, tick, 0, 0});
    }
    if (!spikeWasInPlay && access.icespikeActive())
    {
        spike = level.hazards.size();
        level.hazards.push_back(LevelHazard{Hazard::IceSpike, tick, launchHeight(access.icespike()), 0});
    }
    if (spike != NO_SPIKE && access.icespike().m_position.x <= SCREEN_WIDTH)
    {
        level.hazards[spike].entry = tick;
        spike = NO_SPIKE;
    }
}

LevelPlatform recorded(const Platform& platform, double scrolled)
{
    return LevelPlatform{platform, platform.m_position.x + scrolled, {}, {}};
}

// A platform joins at the right edge and moves only from the next tick on.
bool joinedThisTick(const Platform& platform)
{
    return platform.m_position.x == SCREEN_WIDTH;
}

// An obstacle starts at the right edge and moves on the tick it starts.
bool startedThisTick(const Obstacle& obstacle)
{
    return obstacle.m_position.x > SCREEN_WIDTH + 1.5f * Allegro::PLAYER_VELOCITY;
}
}

Level recordLevel(unsigned seed, int ticks)
{
    srand(seed);
    GameScreen screen;
    RunAccess access(screen);
    Game::GAMESTATE = Game::STATE_GAME;
    screen.newGame();
    Level level;
    double scrolled = 0;
    level.platforms.push_back(recorded(access.platforms().front(), scrolled));
    size_t spike = NO_SPIKE;
    for (int tick = 0; tick < ticks; ++tick)
    {
        access.floatRunnerAbove();
        const bool ballWasInPlay = access.snowballActive();
        const bool spikeWasInPlay = access.icespikeActive();
        access.markBallUnstarted();
        screen.update();
        access.countDrawnFrame();
        noteHazards(access, ballWasInPlay, spikeWasInPlay, tick, level, spike);
        level.runnerX = screen.player.m_position.x;
        scrolled -= Allegro::PLAYER_VELOCITY;
        level.ticks.push_back(LevelTick{scrolled, Allegro::PLAYER_VELOCITY, Allegro::PLAYER_ACCEL});
        // Obstacles stand on the platform that was newest before this tick's successor joined.
        LevelPlatform* carrier = &level.platforms.back();
        if (joinedThisTick(access.platforms().back()))
        {
            level.platforms.push_back(recorded(access.platforms().back(), scrolled));
            carrier = &level.platforms[level.platforms.size() - 2];
        }
        const std::vector<Obstacle>& obstacles = access.obstacles();
        if (!obstacles.empty() && startedThisTick(obstacles.back()))
        {
            carrier->obstacles.push_back(obstacles.back());
            carrier->obstacleLefts.push_back(obstacles.back().m_position.x + scrolled);
        }
    }
    return level;
}

#include "Level.h"

#include "Game.h"
#include "RunAccess.h"
#include "allegro.h"

#include <cstdlib>

namespace
{
// The recording runner floats this far above the window, out of reach of platforms and obstacles.
const float GHOST_Y = -1000.0f;

void floatAbove(Player& runner)
{
    runner.m_position.y = GHOST_Y;
    runner.m_velocity = Vector(0, 0);
    runner.m_onGround = true;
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
    for (int tick = 0; tick < ticks; ++tick)
    {
        floatAbove(screen.player);
        screen.update();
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

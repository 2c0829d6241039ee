#pragma once

#include "GameScreen.h"
#include "allegro.h"

#include <vector>

// The way into a run for the programs that play runs without a window, the level checker and the
// seed finder: what is in play, and the platforms, obstacles and hazards, which the checker puts
// back to replay a stretch. The run screen names this class its friend for them; its tests have
// their own.
class RunAccess
{
public:
    explicit RunAccess(GameScreen& screen) : screen(screen) {}

    std::vector<Platform>& platforms() { return screen.platforms; }
    std::vector<Obstacle>& obstacles() { return screen.obstacles; }
    const std::vector<Obstacle>& obstacles() const { return screen.obstacles; }
    SnowBall& snowball() { return screen.snowball; }
    IceSpike& icespike() { return screen.icespike; }
    bool& snowballActive() { return screen.snowballActive; }
    bool& icespikeActive() { return screen.icespikeActive; }
    int& snowTimer() { return screen.snowTimer; }
    // The flakes draw random numbers while it snows, so a replay puts them back too.
    std::vector<Particle>& snowflakes() { return screen.snow.particles; }

    bool spikeAnnounced() const { return screen.icespikeActive; }
    bool spikeInWindow() const { return screen.icespikeActive && screen.icespike.m_position.x <= SCREEN_WIDTH; }
    bool snowballInPlay() const { return screen.snowballActive; }
    bool snowing() const { return screen.snowTimer > 0; }

    // The snowball, the ice spike and the snow are taken out of play: the level is checked alone.
    void clearHazards()
    {
        screen.snowballActive = false;
        screen.icespikeActive = false;
        screen.snowTimer = 0;
    }

    // What a drawn frame counts, without a window: the snowfall lasts a number of drawn frames.
    void countDrawnFrame()
    {
        if (screen.snowTimer > 0)
        {
            --screen.snowTimer;
        }
    }

private:
    GameScreen& screen;
};

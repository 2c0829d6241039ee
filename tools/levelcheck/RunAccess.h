#pragma once

#include "GameScreen.h"

#include <vector>

// The run screen opens its members to its test fixture; the level checker is one.
class GameScreenTest
{
public:
    explicit GameScreenTest(GameScreen& screen) : screen(screen) {}

    std::vector<Platform>& platforms() { return screen.platforms; }
    std::vector<Obstacle>& obstacles() { return screen.obstacles; }
    SnowBall& snowball() { return screen.snowball; }
    IceSpike& icespike() { return screen.icespike; }
    bool& snowballActive() { return screen.snowballActive; }
    bool& icespikeActive() { return screen.icespikeActive; }

    // The snowball, the ice spike and the snow are taken out of play: the level is checked alone.
    void clearHazards()
    {
        screen.snowballActive = false;
        screen.icespikeActive = false;
        screen.snowTimer = 0;
    }

    bool snowing() const { return screen.snowTimer > 0; }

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

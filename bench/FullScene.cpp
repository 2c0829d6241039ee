#include "FullScene.h"

#include "Game.h"

#include <cstdlib>

namespace
{
// With this seed and no key pressed, after SCENE_TICKS ticks the scene is full and stays so for
// the next TICKS_PER_REPLAY ticks. The seed was picked for the pictures of img/ as generated now:
// platform tiles of another width change when platforms are made, and with that the random draws.
const unsigned SCENE_SEED = 65;
const int SCENE_TICKS = 256;
}

void FullScene::startAllegro(const char* program)
{
    if (!Game::startUp(program))
    {
        std::exit(1);
    }
}

const GameScreen& FullScene::scene()
{
    static const GameScreen built = [] {
        srand(SCENE_SEED);
        GameScreen screen;
        screen.newGame();
        for (int tick = 0; tick < SCENE_TICKS; ++tick)
        {
            screen.update();
        }
        return screen;
    }();
    return built;
}

void FullScene::reseed()
{
    srand(SCENE_SEED);
}

#pragma once

#include "GameScreen.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Fixture for tests of the run screen: a standard memory-bitmap catalogue, a fresh run screen
// and access to its private members. Tests run in a scratch folder, so deaths that record a
// score write their own score file.
class GameScreenTest : public ::testing::Test
{
protected:
    TestAllegro::ScratchDir scratch;
    GameScreen* screen = nullptr;

    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        srand(1);
        screen = new GameScreen();
    }

    void TearDown() override
    {
        delete screen;
    }

    Player& player() { return screen->player; }
    Background& background() { return screen->background; }
    std::vector<Platform>& platforms() { return screen->platforms; }
    std::vector<Obstacle>& obstacles() { return screen->obstacles; }
    Snow& snow() { return screen->snow; }
    SnowBall& snowball() { return screen->snowball; }
    IceSpike& icespike() { return screen->icespike; }
    bool& snowballActive() { return screen->snowballActive; }
    bool& icespikeActive() { return screen->icespikeActive; }
    int& snowTimer() { return screen->snowTimer; }
};

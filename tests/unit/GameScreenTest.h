#pragma once

#include "GameScreen.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <vector>

// Fixture for tests of the run screen: a run in progress on the test platform, a fresh run
// screen and access to its private members.
class GameScreenTest : public ::testing::Test
{
protected:
    TestAllegro::TestRun run{1};
    GameScreen* screen = nullptr;

    void SetUp() override
    {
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
    void appendSuccessor() { screen->appendSuccessor(); }
};

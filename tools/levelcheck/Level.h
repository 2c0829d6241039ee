#pragma once

#include "GameScreen.h"

#include <vector>

// The level a seed gives when every tick is drawn (a snowfall is counted in drawn frames, and how
// long it lasts changes the later random draws): every platform and obstacle the
// run screen makes, in level coordinates (screen x plus the distance scrolled so far), recorded
// from a runner that touches nothing.
struct LevelPlatform
{
    Platform platform;
    double left;
    std::vector<Obstacle> obstacles;
    std::vector<double> obstacleLefts;

    double right() const { return left + platform.width(); }
};

// The world after each tick: how far it has scrolled and how fast it moves.
struct LevelTick
{
    double scrolled;
    float velocity;
    float accel;
};

enum class Hazard
{
    Snowball,
    IceSpike
};

// A snowball or ice spike the run started, in play or left out.
struct LevelHazard
{
    Hazard kind;
    // The tick whose update started it.
    int start;
    // The spike's height when launched, and the tick whose update takes it into the window.
    float launchY;
    int entry;
};

struct Level
{
    std::vector<LevelPlatform> platforms;
    std::vector<LevelTick> ticks;
    std::vector<LevelHazard> hazards;
    // Where the run screen holds the runner's left edge.
    float runnerX = 0;
};

// Plays `ticks` ticks of the run from `seed` the way the game does after seeding rand, when every
// tick is drawn.
Level recordLevel(unsigned seed, int ticks);

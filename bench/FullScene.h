#pragma once

#include "GameScreen.h"

// The run screen in a full scene, shared by the benchmarks: snow falling, the snowball bouncing
// in, the ice spike announced and two platforms carrying the runner and two obstacles.
namespace FullScene
{
// Every hazard of the scene stays in play for this many ticks after it is put back.
const int TICKS_PER_REPLAY = 60;

// Starts Allegro and loads the game's pictures and sounds; exits with a message naming `program`
// when that fails.
void startAllegro(const char* program);

// Built once, after the assets; copy it to play it.
const GameScreen& scene();

// Makes the random draws of a copy of the scene the same on every replay.
void reseed();
}

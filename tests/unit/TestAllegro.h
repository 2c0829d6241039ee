#pragma once

#include "Highscores.h"
#include "Platform.h"
#include "RunnerSheets.h"

#include <allegro5/allegro.h>

#include <cstdint>
#include <string>
#include <vector>

// Allegro without a window or a sound device: memory bitmaps, the built-in font, no mixer.
// Every test binary starts it once through a global gtest environment.
namespace TestAllegro
{
// A memory bitmap of the given size, filled with one opaque colour; owned by the environment.
ALLEGRO_BITMAP* bitmap(int width, int height);

// Every pixel of a bitmap, row by row, as little-endian ABGR words.
std::vector<uint32_t> pixels(ALLEGRO_BITMAP* bitmap);

// Fills the asset catalogue with memory bitmaps of the standard test sizes below and no samples,
// and sets the font to Allegro's built-in font.
void useStandardCatalogue();

// A platform of `length` tiles of the current tile picture with its top-left corner at (x, y).
Platform platformAt(float x, float y, int length);

// Standard sizes used by useStandardCatalogue().
const int RUN_FRAME_W = RunnerSheets::FRAME_WIDTH;
const int RUN_FRAME_H = RunnerSheets::RUN_FRAME_HEIGHT;
const int JUMP_FRAME_W = RunnerSheets::FRAME_WIDTH;
const int JUMP_FRAME_H = RunnerSheets::JUMP_FRAME_HEIGHT;
const int TILE_W = 32;
const int TILE_H = 32;
const int SNOWBALL_FRAME = 32;
const int SPIKE_W = 128;
const int SPIKE_H = 24;
const int WARN_W = 40;
const int WARN_H = 36;
// Obstacles 1 to 3 are small (area < 10000), 4 to 6 large.
const int OBSTACLE_SIZES[6][2] = {{30, 30}, {40, 50}, {60, 80}, {100, 100}, {90, 120}, {120, 110}};

// A scratch folder made fresh for one test; the working directory moves there while it lives.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const;

private:
    std::string dir;
    std::string previous;
};

// A run in progress for tests of the runner and of the run screen: the standard catalogue, a
// seeded random sequence, the start speed, the run state and an empty score table in a scratch
// folder, so that deaths record and write scores of their own. The table is put back as it was.
class TestRun
{
public:
    explicit TestRun(unsigned seed);
    ~TestRun();

private:
    ScratchDir scratch;
    int savedTable[Highscores::SIZE] = {};
};
}

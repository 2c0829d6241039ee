#pragma once

#include "Canvas.h"

#include <vector>

// Everything in a run besides the runner and the background, at half size.
namespace Props
{
// One block of packed ice, its cracks mirrored or not.
Canvas platformBlock(bool mirrored);
// The game's platform tile: a few blocks of ice side by side; a platform is a row of tiles.
Canvas platformTile();
// The six obstacles in file order: three small ones that only slow the runner down, then three walls.
std::vector<Canvas> obstacles();
// Two frames side by side; the lumps on the ball turn between them.
Canvas snowballStrip();
// A long icicle flying tip first to the left.
Canvas iceSpike();
// The sign that rides the right edge of the window while a spike is on its way.
Canvas spikeWarning();
}

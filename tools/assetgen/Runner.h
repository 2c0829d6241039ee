#pragma once

#include "Canvas.h"

// The runner in the red parka: running and jump strips and the hit picture, at half size.
namespace Runner
{
constexpr int FRAME_WIDTH = 24;
constexpr int RUN_FRAME_HEIGHT = 32;
// Six window pixels (three here) taller than a running frame: the game's landing offsets count on it.
constexpr int JUMP_FRAME_HEIGHT = RUN_FRAME_HEIGHT + 3;
constexpr int RUN_FRAMES = 8;
constexpr int JUMP_FRAMES = 4;

Canvas runStrip();
Canvas jumpStrip();
// The recoil pose with a flash, inside the top-left running frame of a jump-frame-sized picture.
Canvas hitPicture();
}

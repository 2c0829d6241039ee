#pragma once

#include "Canvas.h"
#include "ImageFile.h"
#include "RunnerSheets.h"

// The runner in the red parka: running and jump strips and the hit picture, at the drawn size.
namespace Runner
{
static_assert(RunnerSheets::FRAME_WIDTH % PIXEL == 0 && RunnerSheets::RUN_FRAME_HEIGHT % PIXEL == 0 &&
                  RunnerSheets::JUMP_FRAME_HEIGHT % PIXEL == 0,
              "the runner's frames must fall on the drawing grid");
constexpr int FRAME_WIDTH = RunnerSheets::FRAME_WIDTH / PIXEL;
constexpr int RUN_FRAME_HEIGHT = RunnerSheets::RUN_FRAME_HEIGHT / PIXEL;
constexpr int JUMP_FRAME_HEIGHT = RunnerSheets::JUMP_FRAME_HEIGHT / PIXEL;
constexpr int RUN_FRAMES = RunnerSheets::RUN_FRAMES;
constexpr int JUMP_FRAMES = RunnerSheets::JUMP_FRAMES;

Canvas runStrip();
Canvas jumpStrip();
// The recoil pose with a flash, inside the top-left running frame of a jump-frame-sized picture.
Canvas hitPicture();
}

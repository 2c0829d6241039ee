#pragma once

// The runner's sheets, shared by the generator that draws them and the game that cuts them:
// equal frames side by side in one row. Sizes in window pixels.
namespace RunnerSheets
{
constexpr int RUN_FRAMES = 8;
constexpr int JUMP_FRAMES = 4;
constexpr int FRAME_WIDTH = 48;
constexpr int RUN_FRAME_HEIGHT = 64;
// The landing from a jump sinks the frame by this much more than a landing on foot, so that
// both leave the running frame's bottom at the same place.
constexpr int JUMP_FRAME_EXTRA_HEIGHT = 6;
constexpr int JUMP_FRAME_HEIGHT = RUN_FRAME_HEIGHT + JUMP_FRAME_EXTRA_HEIGHT;
}

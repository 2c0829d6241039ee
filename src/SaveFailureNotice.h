#pragma once

// The one line the game-over and high-score screens show while the last score write failed: the
// reason, white on a black strip across the foot of the window, readable on either screen.
class SaveFailureNotice
{
public:
    static void draw();
};

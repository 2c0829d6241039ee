#pragma once

// Starts Allegro without a window or a sound device, moves to the repository root and loads the
// game's pictures and sounds into memory bitmaps and samples, for programs that play runs
// without showing them. Prints why to stderr, after `program`, and returns false when it cannot.
bool startHeadless(const char* program, const char* root);

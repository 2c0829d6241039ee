#pragma once

#include <filesystem>

// Starts Allegro without a window or a sound device, moves to the repository root and loads the
// game's pictures and sounds into memory bitmaps and samples, for programs that play runs
// without showing them. Prints why to stderr, after `program`, and returns false when it cannot.
bool startHeadless(const char* program, const char* root);

// Makes a scratch folder, in memory where the system has a folder for that, and moves into it:
// every death writes the score file, and a search makes many. Prints why to stderr, after
// `program`, and returns an empty path when it cannot; the caller removes the folder.
std::filesystem::path enterScratchFolder(const char* program);

// Both of the above, as every program that plays runs starts: returns the scratch folder, or an
// empty path when either step fails.
std::filesystem::path startHeadlessInScratchFolder(const char* program, const char* root);

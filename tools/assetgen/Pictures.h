#pragma once

#include <string>

// Draws the twenty pictures the game loads into the given folder.
void writePictures(const std::string& folder);

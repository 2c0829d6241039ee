#pragma once

#include <string>

// Draws the nineteen pictures the game loads into the given folder.
void writePictures(const std::string& folder);

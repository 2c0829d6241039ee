#pragma once

#include "Canvas.h"

#include <string>

// Every picture is drawn at the size of this many window pixels to one drawn pixel and enlarged
// when saved, so all of them share one pixel grid.
constexpr int PIXEL = 2;

// Enlarges the canvas by a whole factor (nearest neighbour) and saves it; the extension picks the format.
// Throws std::runtime_error when the file cannot be written.
void saveImage(const Canvas& canvas, int factor, const std::string& path);

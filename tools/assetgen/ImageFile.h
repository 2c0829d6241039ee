#pragma once

#include "Canvas.h"

#include <string>

// Enlarges the canvas by a whole factor (nearest neighbour) and saves it; the extension picks the format.
// Throws std::runtime_error when the file cannot be written.
void saveImage(const Canvas& canvas, int factor, const std::string& path);

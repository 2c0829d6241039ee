#pragma once

#include "Canvas.h"

#include <string>

// Capital letters, digits and a little punctuation, five pixels wide and seven high, one pixel apart.
namespace PixelFont
{
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;

// Width in pixels of text drawn at the given size; a size of 2 doubles every pixel of a glyph.
int textWidth(const std::string& text, int size = 1);
// Draws text with its top-left corner at (x, y). Characters the font lacks are drawn as blanks.
void drawText(Canvas& canvas, const std::string& text, int x, int y, Rgba colour, int size = 1);
}

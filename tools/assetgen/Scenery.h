#pragma once

#include "Canvas.h"
#include "ImageFile.h"
#include "allegro.h"

// The three layers of the run's background and the landscape the menu pictures share, drawn at half the
// window's size. Every layer repeats seamlessly across its width.
namespace Scenery
{
constexpr int WIDTH = SCREEN_WIDTH / PIXEL;
constexpr int HEIGHT = SCREEN_HEIGHT / PIXEL;

Canvas sky();
Canvas mountains();
Canvas dunes();
}

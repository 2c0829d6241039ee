#pragma once

#include "Canvas.h"

// The three layers of the run's background and the landscape the menu pictures share, drawn at half the
// window's size. Every layer repeats seamlessly across its width.
namespace Scenery
{
constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;

Canvas sky();
Canvas mountains();
Canvas dunes();
}

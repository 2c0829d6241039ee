#pragma once

#include "Canvas.h"

// The three menu pictures at half the window's size. The game writes its own key lines over them, so each
// keeps a dark, plain panel where those lines go.
namespace Screens
{
Canvas start();
Canvas instructions();
Canvas highscores();
}

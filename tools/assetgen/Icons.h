#pragma once

#include "Canvas.h"

#include <string>

namespace Icons
{
// The runner on a patch of night and ice, at its drawn size; the game's window shows it too.
Canvas icon();
}

// Draws the menu icon, the runner on a patch of night and ice, into a hicolor icon theme tree under
// the given folder (NxN/apps/icerunner.png for every size the desktop asks for).
void writeIcons(const std::string& themeFolder);

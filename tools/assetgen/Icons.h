#pragma once

#include <string>

// Draws the menu icon, the runner on a patch of night and ice, into a hicolor icon theme tree under
// the given folder (NxN/apps/icerunner.png for every size the desktop asks for).
void writeIcons(const std::string& themeFolder);

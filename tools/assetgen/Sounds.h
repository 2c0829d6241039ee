#pragma once

#include <string>

// Synthesises the seven sounds the game loads into the given folder.
void writeSounds(const std::string& folder);

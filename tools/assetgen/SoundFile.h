#pragma once

#include "Synth.h"

#include <string>

// Mono 16-bit PCM at 44.1 kHz, written by Allegro. Throws std::runtime_error when the file cannot be written.
void saveWav(const Synth::Signal& mono, const std::string& path);
// Interleaved stereo, encoded by libvorbis at the given quality (-0.1 … 1.0). Throws std::runtime_error on failure.
void saveOgg(const Synth::Signal& stereo, double quality, const std::string& title, const std::string& path);

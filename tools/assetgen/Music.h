#pragma once

#include "Synth.h"

// The two pieces of music, as interleaved stereo loops about 6 dB quieter than the effects.
namespace Music
{
// The run: E minor at 150 beats a minute, 32 bars (51.2 s).
Synth::Signal run();
// The menus: A minor at 90 beats a minute, 16 bars (42.7 s).
Synth::Signal menu();
}

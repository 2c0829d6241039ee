#pragma once

#include "Synth.h"

// The short sounds of a run, mono. Each is scaled to its own peak level just under -1 dBFS.
namespace Effects
{
Synth::Signal jump();
Synth::Signal land();
Synth::Signal hit();
Synth::Signal death();
// Two tones that wail up and down; the game loops it, so it ends one sample before it would begin again.
Synth::Signal siren();
}

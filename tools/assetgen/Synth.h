#pragma once

#include <cstdint>
#include <vector>

// The building blocks of every sound: band-limited pulse waves, a stepped triangle, a shift-register noise
// and simple envelopes, all at 44.1 kHz.
namespace Synth
{
constexpr int SAMPLE_RATE = 44100;
constexpr double TAU = 6.283185307179586;

using Signal = std::vector<float>;

double noteFrequency(int midiNote);

// A pulse wave whose high part lasts `duty` of a cycle, with its corners smoothed (PolyBLEP) so that high
// notes do not alias, and its average taken out so that starting or stopping a note does not thump.
class Pulse
{
public:
    float next(double frequency, double duty);

private:
    double phase = 0.0;
};

// The stepped triangle of old sound chips: sixteen levels, soft and round in the bass.
class Triangle
{
public:
    float next(double frequency);

private:
    double phase = 0.0;
};

// A 15-bit linear-feedback shift register clocked at a given rate: low rates rumble, high rates hiss.
class Noise
{
public:
    float next(double clockRate);

private:
    std::uint16_t reg = 1;
    double clock = 0.0;
    float level = 1.0f;
};

// Rises linearly over `attack` seconds, then falls exponentially with the given time constant.
double strike(double t, double attack, double decay);

// Scales the signal so that its largest magnitude is `peak` (a fraction of full scale).
void normalise(Signal& signal, double peak);
double peakOf(const Signal& signal);
}

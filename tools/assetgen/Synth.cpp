/*
 * Each oscillator returns one sample per call and keeps its phase or register for the next, so it
 * has to be called in sample order and not shared between notes that sound together. The envelope
 * and pitch functions hold no state, and normalise works on a finished signal.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace
{
// The PolyBLEP correction for a step at phase 0 of a wave advancing by `increment` per sample.
double polyBlep(double phase, double increment)
{
    if (phase < increment)
    {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment)
    {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}

namespace Synth
{
double noteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

float Pulse::next(double frequency, double duty)
{
    const double increment = frequency / SAMPLE_RATE;
    double value = phase < duty ? 1.0 : -1.0;
    value += polyBlep(phase, increment);
    // The falling edge sits at phase == duty, so the phase is shifted to put that edge at 0 and
    // the correction is subtracted.
    value -= polyBlep(std::fmod(phase - duty + 1.0, 1.0), increment);
    phase += increment;
    phase -= std::floor(phase);
    // The average is duty - (1 - duty): -0.5 at a duty of 0.25.
    return static_cast<float>(value - (2.0 * duty - 1.0));
}

float Triangle::next(double frequency)
{
    const double ramp = 4.0 * std::fabs(phase - 0.5) - 1.0;
    phase += frequency / SAMPLE_RATE;
    phase -= std::floor(phase);
    // ramp + 1 runs from 0 to 2, so times 7.5 it rounds to 0 … 15, the sixteen levels.
    return static_cast<float>(std::round((ramp + 1.0) * 7.5) / 7.5 - 1.0);
}

float Noise::next(double clockRate)
{
    clock += clockRate / SAMPLE_RATE;
    while (clock >= 1.0)
    {
        clock -= 1.0;
        const std::uint16_t feedback = (reg ^ (reg >> 1)) & 1u;
        // Starting from 1, the register never reaches 0, where it would stick.
        reg = static_cast<std::uint16_t>((reg >> 1) | (feedback << 14));
        level = (reg & 1u) ? 1.0f : -1.0f;
    }
    return level;
}

double strike(double t, double attack, double decay)
{
    if (t < 0.0)
    {
        return 0.0;
    }
    if (t < attack)
    {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

double peakOf(const Signal& signal)
{
    double peak = 0.0;
    for (float sample : signal)
    {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    return peak;
}

void normalise(Signal& signal, double peak)
{
    const double current = peakOf(signal);
    // Silence is left alone, as the gain would divide by zero.
    if (current <= 0.0)
    {
        return;
    }
    const double gain = peak / current;
    for (float& sample : signal)
    {
        sample = static_cast<float>(sample * gain);
    }
}
}

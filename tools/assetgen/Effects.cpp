#include "Effects.h"

#include <cmath>

namespace
{
using Synth::SAMPLE_RATE;
using Synth::Signal;

double fromDecibels(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// Effects stay a little under -1 dBFS; the landing, heard on every step down, and the siren, which the
// game loops for seconds on end, sit lower.
const double EFFECT_PEAK = fromDecibels(-1.2);
const double LANDING_PEAK = fromDecibels(-4.0);
const double SIREN_PEAK = fromDecibels(-5.0);

Signal silence(double seconds)
{
    return Signal(static_cast<std::size_t>(seconds * SAMPLE_RATE), 0.0f);
}

double secondsAt(std::size_t i)
{
    return static_cast<double>(i) / SAMPLE_RATE;
}

// Each siren cycle: hold the high tone, glide down, hold the low tone, glide up.
double sirenFrequency(double t)
{
    const double cycle = 1.0;
    const double high = 880.0;
    const double low = 660.0;
    const double hold = 0.36;
    const double glide = 0.14;
    const double u = std::fmod(t, cycle);
    if (u < hold)
    {
        return high;
    }
    if (u < hold + glide)
    {
        return high + (low - high) * (u - hold) / glide;
    }
    if (u < 2 * hold + glide)
    {
        return low;
    }
    return low + (high - low) * (u - 2 * hold - glide) / glide;
}
}

namespace Effects
{
Signal jump()
{
    Signal sound = silence(0.16);
    Synth::Pulse lead;
    Synth::Pulse shimmer;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        const double t = secondsAt(i);
        const double progress = t / 0.16;
        const double frequency = 260.0 * std::pow(900.0 / 260.0, progress);
        const double envelope = std::min(1.0, t / 0.004) * std::pow(1.0 - progress, 1.3);
        sound[i] = static_cast<float>(envelope * (lead.next(frequency, 0.25) + 0.3 * shimmer.next(frequency * 2.0, 0.125)));
    }
    Synth::normalise(sound, EFFECT_PEAK);
    return sound;
}

Signal land()
{
    Signal sound = silence(0.12);
    Synth::Noise crunch;
    double phase = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        const double t = secondsAt(i);
        const double fade = 1.0 - t / 0.12;
        phase += (50.0 + 70.0 * std::exp(-t / 0.02)) / SAMPLE_RATE;
        const double thump = std::sin(Synth::TAU * phase) * Synth::strike(t, 0.002, 0.035);
        const double snow = crunch.next(2600.0) * Synth::strike(t, 0.001, 0.02);
        sound[i] = static_cast<float>(fade * (thump + 0.45 * snow));
    }
    Synth::normalise(sound, LANDING_PEAK);
    return sound;
}

Signal hit()
{
    Signal sound = silence(0.34);
    Synth::Pulse tone;
    Synth::Noise burst;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        const double t = secondsAt(i);
        const double frequency = 720.0 * std::pow(110.0 / 720.0, t / 0.34);
        const double toneLevel = std::min(1.0, t / 0.003) * (1.0 - t / 0.34);
        const double noiseLevel = Synth::strike(t, 0.001, 0.035);
        sound[i] = static_cast<float>(0.7 * toneLevel * tone.next(frequency, 0.5) + 0.6 * noiseLevel * burst.next(18000.0));
    }
    Synth::normalise(sound, EFFECT_PEAK);
    return sound;
}

Signal death()
{
    // A falling arpeggio down two octaves of a minor chord, then a low buzz that fades out.
    const int notes[] = {84, 79, 75, 72, 67, 63, 60, 55};
    const double noteLength = 0.085;
    const double tail = 0.25;
    Signal sound = silence(noteLength * 8 + tail);
    Synth::Pulse voice;
    Synth::Noise rumble;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        const double t = secondsAt(i);
        const int index = std::min(7, static_cast<int>(t / noteLength));
        const double inNote = t - index * noteLength;
        const double duty = index % 2 == 0 ? 0.5 : 0.25;
        double frequency = Synth::noteFrequency(notes[index]);
        double level = std::min(1.0, inNote / 0.003) * (0.55 + 0.45 * std::exp(-inNote / 0.05));
        if (index == 7)
        {
            // The last note sags and wobbles as it dies away.
            frequency *= std::pow(0.5, inNote / 0.8) * (1.0 + 0.02 * std::sin(Synth::TAU * 9.0 * inNote));
            level *= std::pow(std::max(0.0, 1.0 - inNote / (noteLength + tail)), 1.5);
        }
        const double buzz = index == 7 ? 0.25 * rumble.next(1200.0) * level : 0.0;
        sound[i] = static_cast<float>(level * voice.next(frequency, duty) + buzz);
    }
    Synth::normalise(sound, EFFECT_PEAK);
    return sound;
}

Signal siren()
{
    const double length = 2.0;
    Signal sound = silence(length);
    // The wail is scaled so that a whole number of cycles fits the loop: the last sample then leads into
    // the first exactly as any sample leads into the next, at the same phase, on a zero crossing.
    double cycles = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        cycles += sirenFrequency(secondsAt(i)) / SAMPLE_RATE;
    }
    const double tune = std::round(cycles) / cycles;
    double phase = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        const double angle = Synth::TAU * phase;
        // Nearly a triangle: a reedy wail whose zero crossings are gentle enough for a quiet loop point.
        sound[i] = static_cast<float>(std::sin(angle) - 0.15 * std::sin(3.0 * angle) + 0.05 * std::sin(5.0 * angle));
        phase += tune * sirenFrequency(secondsAt(i)) / SAMPLE_RATE;
        phase -= std::floor(phase);
    }
    Synth::normalise(sound, SIREN_PEAK);
    return sound;
}
}

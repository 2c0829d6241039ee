#pragma once

#include <cstdint>
#include <cmath>
#include <initializer_list>

// Position-based randomness: the same (x, y, seed) always gives the same value, whatever was drawn before.
inline int hashNoise(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xff);
}

// One term of a curve that repeats across a picture: whole cycles per width, so its ends meet.
struct Wave
{
    double amplitude;
    int cycles;
    double phase;
};

inline double periodicCurve(int x, int width, std::initializer_list<Wave> waves)
{
    const double tau = 6.283185307179586;
    double sum = 0.0;
    for (const Wave& wave : waves)
    {
        sum += wave.amplitude * std::sin(tau * wave.cycles * x / width + wave.phase);
    }
    return sum;
}

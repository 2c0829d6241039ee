#pragma once

#include <cstdint>

// One pixel of a drawing. Alpha is either 0 or 255: pictures keep hard edges.
struct Rgba
{
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;

    bool operator==(const Rgba& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Rgba& other) const { return !(*this == other); }
    bool isOpaque() const { return a != 0; }
};

constexpr Rgba hex(std::uint32_t rgb)
{
    return Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), 255};
}

constexpr Rgba CLEAR{0, 0, 0, 0};

/*
 * Names the colours as compile-time constants, grouped by material and mostly stepped from dark to
 * light so that neighbouring shades can be dithered or used as shadow and highlight. Materials
 * borrow from each other: the night shades also draw cracks and facets in the ice, so changing one
 * alters more than the sky.
 */
#pragma once

#include "Rgba.h"

// The one cold palette every picture is drawn from.
namespace Palette
{
// Night sky, darkest first; NIGHT0 doubles as the outline colour of every sprite.
constexpr Rgba NIGHT0 = hex(0x0b1a33);
constexpr Rgba NIGHT1 = hex(0x142a4d);
constexpr Rgba NIGHT2 = hex(0x1f3b66);
constexpr Rgba NIGHT3 = hex(0x2d5486);
constexpr Rgba NIGHT4 = hex(0x3f6fa3);
constexpr Rgba DUSK = hex(0x6a92c4);

constexpr Rgba AURORA_DEEP = hex(0x1e7f78);
constexpr Rgba AURORA = hex(0x3fc9a0);
constexpr Rgba AURORA_LIGHT = hex(0x9cf2d4);

constexpr Rgba ROCK_DARK = hex(0x17305a);
constexpr Rgba ROCK = hex(0x24467a);
constexpr Rgba ROCK_LIGHT = hex(0x335f96);

// The platform face dithers from ICE_SHADOW into ICE_DEEP towards its base, so these two need to
// stay close enough to blend.
constexpr Rgba ICE_DEEP = hex(0x34587f);
constexpr Rgba ICE_SHADOW = hex(0x5b86b0);
constexpr Rgba ICE = hex(0xa8d8f0);
constexpr Rgba ICE_LIGHT = hex(0xe6f6ff);
constexpr Rgba SNOW = hex(0xf4fbff);
constexpr Rgba SNOW_SHADE = hex(0xc3dcef);
constexpr Rgba DRIFT = hex(0x8fb3d9);
// Has the same value as DUSK but is a separate constant, so changing one leaves the other as it
// was.
constexpr Rgba DRIFT_SHADOW = hex(0x6a92c4);

// The snowman's scarf uses PARKA and PARKA_DARK too.
constexpr Rgba PARKA = hex(0xd8434b);
constexpr Rgba PARKA_DARK = hex(0x98283c);
constexpr Rgba PARKA_LIGHT = hex(0xf27b74);
constexpr Rgba SKIN = hex(0xf1c6a6);
constexpr Rgba TROUSERS = hex(0x4a5a8c);
constexpr Rgba TROUSERS_DARK = hex(0x33406b);

constexpr Rgba FROZEN_WOOD = hex(0x7a6883);
constexpr Rgba FROZEN_WOOD_DARK = hex(0x4e4160);
constexpr Rgba FROZEN_WOOD_LIGHT = hex(0xa493ab);

constexpr Rgba WARNING_YELLOW = hex(0xffd23f);
constexpr Rgba DANGER_RED = hex(0xe5383b);
constexpr Rgba CARROT = hex(0xf08a3c);
}

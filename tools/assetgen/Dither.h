#pragma once

// Ordered dithering on the 4 × 4 Bayer matrix: the only way the pictures blend two palette colours.
// Its period of 4 divides every picture width, so dithered layers still tile.
inline bool ditherPicksSecond(int x, int y, double share)
{
    static const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int cell = BAYER[((y % 4) + 4) % 4][((x % 4) + 4) % 4];
    return (cell + 0.5) / 16.0 < share;
}

#pragma once

// Where the 1280 x 720 world shows in a window of any size: the largest rectangle of the world's
// shape that fits, centred, the rest of the window left to black bars.
class Letterbox
{
public:
    // Enlarged, the world is scaled so that its pattern of wide and narrow blocks repeats within
    // this many world pixels wherever a scale that near the exact fit exists: window pixel centres
    // then keep at least 1/256 of a pixel from the edges between world pixels (centreClearance).
    static constexpr int LONGEST_PATTERN = 128;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static Letterbox inside(int windowWidth, int windowHeight);
    // The window size to open at when the desktop leaves room of this size for the window's
    // inside: the world's own size when it fits, else the largest of the world's shape that does;
    // only the width and height count.
    static Letterbox openingSize(int roomWidth, int roomHeight);

    // Window pixels per world pixel, the same across and down: that of the side the window
    // bounds, which is exact. The other side is rounded down to whole window pixels, so at this
    // scale the world overhangs the box there by less than a pixel. An enlarged box whose exact
    // scale repeats only after more than LONGEST_PATTERN world pixels takes the nearest scale
    // that repeats within it instead, if there is one that moves the world's edges by less than
    // half a pixel.
    float scale() const;
    // Where the world's top-left corner lands in the window at scale(): the box's corner, moved
    // right and down by at most a quarter of a pixel, so that window pixel centres keep as far
    // as they can from the edges between world pixels.
    float worldX() const;
    float worldY() const;
    // How far, in window pixels, every window pixel's centre keeps from every edge between world
    // pixels placed at worldX(), worldY() and scale(): half a pixel at whole scales, less the more
    // world pixels the scale's pattern of wide and narrow blocks takes to repeat.
    float centreClearance() const;
    // The world shows pixel for pixel, only moved, when it is not scaled.
    bool isUnscaled() const;
    // A window too small to hold a single pixel of the world.
    bool isEmpty() const;
};

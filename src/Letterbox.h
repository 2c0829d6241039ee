#pragma once

// Where the 1280 x 720 world shows in a window of any size: the largest rectangle of the world's
// shape that fits, centred, the rest of the window left to black bars.
class Letterbox
{
public:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static Letterbox inside(int windowWidth, int windowHeight);
    // The window size to open at when the desktop leaves room of this size for the window's
    // inside: the world's own size when it fits, else the largest of the world's shape that does;
    // only the width and height count.
    static Letterbox openingSize(int roomWidth, int roomHeight);

    // Window pixels per world pixel.
    float scale() const;
    // The world shows pixel for pixel, only moved, when it is not scaled.
    bool isUnscaled() const;
    // Each world pixel is a square block of whole window pixels, one pixel when unscaled.
    bool hasWholeScale() const;
    // A window too small to hold a single pixel of the world.
    bool isEmpty() const;
};

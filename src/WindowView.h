#pragma once

#include "Letterbox.h"

#include <allegro5/allegro.h>

// Shows the 1280 x 720 world in a window of any size: scaled to the window's letterbox with
// nearest-neighbour sampling, so that pixel art stays sharp, and black bars around it. A frame
// is drawn between beginFrame() and endFrame() in world pixels, whatever the window's size.
// A frame whose drawing lands on whole world pixels is drawn straight into the window when it is
// enlarged, each world pixel a block, at most scales; any other frame, or scale, is drawn at the
// world's size and copied scaled.
class WindowView
{
public:
    // Makes the world's frame the drawing target. Returns false when there is nothing to draw:
    // a minimised window, or one too small to show a single world pixel. `onWholePixels` tells
    // that everything the frame draws is placed on whole world pixels.
    bool beginFrame(bool onWholePixels);
    // Puts the frame drawn since beginFrame() into the window and shows it.
    void endFrame();

    // Between the window and a fullscreen window the size of the desktop; the window manager
    // gives the window its earlier size back.
    static void toggleFullscreen(ALLEGRO_DISPLAY* display);

    // A new bitmap sampled nearest-neighbour whatever the new bitmaps' flags are, so that a
    // scaled copy of it shows its pixels as sharp blocks.
    static ALLEGRO_BITMAP* sharpBitmap(int width, int height);

private:
    // The window's own picture, the target when the frame began.
    ALLEGRO_BITMAP* window = nullptr;
    // The frame at the world's size, drawn into when the window is scaled; made when first needed.
    ALLEGRO_BITMAP* world = nullptr;
    Letterbox box;
    bool drawsIntoWindow = false;

    static bool isMinimised();
    bool showsWorldPixelsAlikeInEveryPicture() const;
    ALLEGRO_BITMAP* worldPicture();
    bool hasBars() const;
    bool isWindowsOwnSize() const;
    void placeWorldInWindow();
    void putBackWindowDrawing();
    void scaleWorldIntoWindow();
};

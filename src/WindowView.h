#pragma once

#include "Letterbox.h"

#include <allegro5/allegro.h>

// Shows the 1280 x 720 world in a window of any size: scaled to the window's letterbox with
// nearest-neighbour sampling, so that pixel art stays sharp, and black bars around it. A frame
// is drawn between beginFrame() and endFrame() in world pixels, whatever the window's size.
class WindowView
{
public:
    // Makes the world's frame the drawing target. Returns false when there is nothing to draw:
    // a minimised window, or one too small to show a single world pixel.
    bool beginFrame();
    // Puts the frame drawn since beginFrame() into the window and shows it.
    void endFrame();

    // Between the window and a fullscreen window the size of the desktop; the window manager
    // gives the window its earlier size back.
    static void toggleFullscreen(ALLEGRO_DISPLAY* display);

private:
    // The window's own picture, the target when the frame began.
    ALLEGRO_BITMAP* window = nullptr;
    // The frame at the world's size, drawn into when the window is scaled; made when first needed.
    ALLEGRO_BITMAP* world = nullptr;
    Letterbox box;

    static bool isMinimised();
    ALLEGRO_BITMAP* worldPicture();
    bool hasBars() const;
    void moveUnscaledWorld();
    void putBackWindowDrawing();
    void scaleWorldIntoWindow();
};

#pragma once

#include <allegro5/allegro.h>

// What the desktop leaves for the window: its work area (the screen less panels and docks)
// less the frame the window manager puts around the window.
class Desktop
{
public:
    struct Room
    {
        int x;
        int y;
        int width;
        int height;
    };

    // Where the inside of `display`'s window can go with its frame on the work area. Without a
    // window manager that tells, the whole first monitor.
    static Room roomFor(ALLEGRO_DISPLAY* display);
    // Shrinks a new window that the room cannot hold to the largest size of the world's shape
    // that it can, and puts it at the room's middle.
    static void fitWindow(ALLEGRO_DISPLAY* display);
};

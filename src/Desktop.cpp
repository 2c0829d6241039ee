/*
 * Fits a new window into the part of the desktop left free by panels and by its own frame. The
 * figures come from window manager properties, read over an X connection opened just for this and
 * closed again. The current virtual desktop's work area, less the frame widths, gives the room,
 * and the window is resized and centred in it. Without a usable work area the first monitor stands
 * in, and without frame widths nothing is taken off.
 */
#include "Desktop.h"

#include "Letterbox.h"

#include <allegro5/allegro_x.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace
{
// _NET_WORKAREA holds one rectangle per virtual desktop; _NET_FRAME_EXTENTS the frame's left,
// right, top and bottom widths.
const int RECTANGLE_FIELDS = 4;
// More than any of the properties read holds: 64 desktops' work areas.
const long MOST_WORDS = 64 * RECTANGLE_FIELDS;

// A CARDINAL property of an X window, empty when it is not set.
std::vector<long> cardinals(Display* connection, Window window, const char* name)
{
    Atom type;
    int format;
    unsigned long count;
    unsigned long remaining;
    unsigned char* data = nullptr;
    // True means the name is only looked up: one the X server does not know gives None, and the
    // list stays empty.
    const Atom property = XInternAtom(connection, name, True);
    std::vector<long> values;
    if (property != None &&
        XGetWindowProperty(connection, window, property, 0, MOST_WORDS, False, XA_CARDINAL, &type,
                           &format, &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32)
    {
        // Xlib hands over 32-bit items as an array of long, even where long has 64 bits.
        const long* words = reinterpret_cast<const long*>(data);
        values.assign(words, words + count);
    }
    if (data != nullptr)
    {
        XFree(data);
    }
    return values;
}

Desktop::Room firstMonitor()
{
    ALLEGRO_MONITOR_INFO monitor;
    if (!al_get_monitor_info(0, &monitor))
    {
        return {0, 0, 0, 0};
    }
    return {monitor.x1, monitor.y1, monitor.x2 - monitor.x1, monitor.y2 - monitor.y1};
}

Desktop::Room workArea(Display* connection)
{
    const Window root = DefaultRootWindow(connection);
    const std::vector<long> areas = cardinals(connection, root, "_NET_WORKAREA");
    const std::vector<long> current = cardinals(connection, root, "_NET_CURRENT_DESKTOP");
    const size_t desktop = current.empty() ? 0 : static_cast<size_t>(current[0]);
    const size_t first = desktop * RECTANGLE_FIELDS;
    // Desktop 1 starts at value 4, so it needs a list of at least 8.
    if (areas.size() < first + RECTANGLE_FIELDS)
    {
        return firstMonitor();
    }
    return {static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]), static_cast<int>(areas[first + 2]),
            static_cast<int>(areas[first + 3])};
}
}

Desktop::Room Desktop::roomFor(ALLEGRO_DISPLAY* display)
{
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr)
    {
        return firstMonitor();
    }
    Room room = workArea(connection);
    // Window ids are valid across the whole X server, so this connection can ask about Allegro's
    // window.
    const std::vector<long> frame = cardinals(connection, al_get_x_window_id(display), "_NET_FRAME_EXTENTS");
    XCloseDisplay(connection);
    if (frame.size() == RECTANGLE_FIELDS)
    {
        const int left = frame[0], right = frame[1], top = frame[2], bottom = frame[3];
        // A 1920 by 1040 area at (0, 40) with frame widths 2, 2, 30, 2 leaves 1916 by 1008 at (2,
        // 70).
        room = {room.x + left, room.y + top, room.width - left - right, room.height - top - bottom};
    }
    return room;
}

void Desktop::fitWindow(ALLEGRO_DISPLAY* display)
{
    const Room room = roomFor(display);
    const Letterbox size = Letterbox::openingSize(room.width, room.height);
    if (size.isUnscaled() || size.isEmpty())
    {
        return;
    }
    al_resize_display(display, size.width, size.height);
    al_set_window_position(display, room.x + (room.width - size.width) / 2, room.y + (room.height - size.height) / 2);
}

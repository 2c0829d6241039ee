#include "WindowView.h"

#include "allegro.h"

namespace
{
const int SMOOTHING_FLAGS = ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR | ALLEGRO_MIPMAP;

// Drawn straight into the window, each picture works out for itself which of its pixels a window
// pixel shows, from where that pixel's centre falls. A centre on an edge between world pixels
// could show a picture's pixel from one side over the pixel under it from the other side, a
// colour the frame does not have. The renderer rounds edges to the nearest 1/256 of a window
// pixel: centres twice as far from every edge as that moves one, as the letterbox's scales keep
// them wherever they can, fall on the same side in every picture.
const float LEAST_CENTRE_CLEARANCE = 0.5f / Letterbox::LONGEST_PATTERN;

ALLEGRO_COLOR black()
{
    return al_map_rgb(0, 0, 0);
}
}

bool WindowView::beginFrame(bool onWholePixels)
{
    window = al_get_target_bitmap();
    if (isMinimised())
    {
        return false;
    }
    box = Letterbox::inside(al_get_bitmap_width(window), al_get_bitmap_height(window));
    if (box.isEmpty())
    {
        return false;
    }
    drawsIntoWindow = box.isUnscaled() || (onWholePixels && showsWorldPixelsAlikeInEveryPicture());
    if (drawsIntoWindow)
    {
        placeWorldInWindow();
        return true;
    }
    ALLEGRO_BITMAP* picture = worldPicture();
    if (picture == nullptr)
    {
        return false;
    }
    al_set_target_bitmap(picture);
    return true;
}

void WindowView::endFrame()
{
    if (drawsIntoWindow)
    {
        putBackWindowDrawing();
    }
    else
    {
        scaleWorldIntoWindow();
    }
    al_flip_display();
}

void WindowView::toggleFullscreen(ALLEGRO_DISPLAY* display)
{
    // Before start-up there is no window to switch.
    if (display == nullptr)
    {
        return;
    }
    const bool fullscreen = al_get_display_flags(display) & ALLEGRO_FULLSCREEN_WINDOW;
    al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, !fullscreen);
}

bool WindowView::isMinimised()
{
    ALLEGRO_DISPLAY* display = al_get_current_display();
    return display != nullptr && (al_get_display_flags(display) & ALLEGRO_MINIMIZED);
}

ALLEGRO_BITMAP* WindowView::sharpBitmap(int width, int height)
{
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(flags & ~SMOOTHING_FLAGS);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_flags(flags);
    return bitmap;
}

ALLEGRO_BITMAP* WindowView::worldPicture()
{
    if (world == nullptr)
    {
        world = sharpBitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    return world;
}

// Straight into the window, a frame costs what it always did at the world's own size, and less
// per window pixel enlarged than drawn at the world's size and copied. Copied are the frames of
// an enlarged window whose pixel centres come too near the edges between world pixels, and those
// of a window smaller than the world, which cost less than the world's own size either way.
bool WindowView::showsWorldPixelsAlikeInEveryPicture() const
{
    return box.scale() > 1 && box.centreClearance() >= LEAST_CENTRE_CLEARANCE;
}

bool WindowView::isWindowsOwnSize() const
{
    return box.isUnscaled() && !hasBars();
}

bool WindowView::hasBars() const
{
    return box.width < al_get_bitmap_width(window) || box.height < al_get_bitmap_height(window);
}

// The world is scaled and moved into its letterbox and kept inside it; a window the world's
// size needs neither.
void WindowView::placeWorldInWindow()
{
    if (isWindowsOwnSize())
    {
        return;
    }
    if (hasBars())
    {
        al_clear_to_color(black());
    }
    ALLEGRO_TRANSFORM placed;
    al_identity_transform(&placed);
    al_scale_transform(&placed, box.scale(), box.scale());
    al_translate_transform(&placed, box.worldX(), box.worldY());
    al_use_transform(&placed);
    al_set_clipping_rectangle(box.x, box.y, box.width, box.height);
}

void WindowView::putBackWindowDrawing()
{
    if (isWindowsOwnSize())
    {
        return;
    }
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    al_use_transform(&identity);
    al_reset_clipping_rectangle();
}

// The world's frame is opaque, so it is copied without blending; placed as a frame drawn
// straight into the window is, its overhang cut at the box.
void WindowView::scaleWorldIntoWindow()
{
    al_set_target_bitmap(window);
    if (hasBars())
    {
        al_clear_to_color(black());
    }
    ALLEGRO_STATE blending;
    al_store_state(&blending, ALLEGRO_STATE_BLENDER);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_set_clipping_rectangle(box.x, box.y, box.width, box.height);
    al_draw_scaled_bitmap(world, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, box.worldX(), box.worldY(),
                          SCREEN_WIDTH * box.scale(), SCREEN_HEIGHT * box.scale(), 0);
    al_reset_clipping_rectangle();
    al_restore_state(&blending);
}

/*
 * Copies an enlarged canvas into a temporary Allegro bitmap and saves that to disk, throwing if
 * the bitmap cannot be created or the file cannot be written.
 */
#include "ImageFile.h"

#include <allegro5/allegro.h>

#include <stdexcept>

void saveImage(const Canvas& canvas, int factor, const std::string& path)
{
    // A memory bitmap needs no display, but the flag stays set for bitmaps this thread creates
    // later.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(canvas.width() * factor, canvas.height() * factor);
    if (!bitmap)
    {
        throw std::runtime_error("cannot create a bitmap for " + path);
    }
    // This format lays the bytes out as red, green, blue, alpha on any machine, which the four
    // writes below rely on. A write-only lock does not supply the old contents, so the loops must
    // fill every pixel.
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < canvas.height() * factor; ++y)
    {
        // Rows are stepped by the pitch because it may include padding or be negative.
        auto* row = static_cast<unsigned char*>(region->data) + y * region->pitch;
        for (int x = 0; x < canvas.width() * factor; ++x)
        {
            const Rgba colour = canvas.at(x / factor, y / factor);
            unsigned char* pixel = row + 4 * x;
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = colour.a;
        }
    }
    al_unlock_bitmap(bitmap);
    const bool saved = al_save_bitmap(path.c_str(), bitmap);
    al_destroy_bitmap(bitmap);
    // The bitmap is already destroyed here, so a failed save does not leak it.
    if (!saved)
    {
        throw std::runtime_error("cannot write " + path);
    }
}

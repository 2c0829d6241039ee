// Preloaded into the game or the empty loop by frame_budget.sh: counts the timer events the
// program takes from its queue (ticks) and the frames it flips, and keeps the two counts in
// the file named by FRAME_COUNT_FILE, rewritten on every flip. Preloaded by startup.py, it
// writes into the file named by FIRST_PICTURE_FILE the CLOCK_MONOTONIC time, in seconds, at which
// the first frame with a picture in it had been flipped: a program's start clears the window to
// black first.

#include <allegro5/allegro.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
unsigned long ticks = 0;
unsigned long frames = 0;
bool pictureDrawn = false;
bool pictureFlipped = false;

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void writeCounts()
{
    static const int file = [] {
        const char* path = std::getenv("FRAME_COUNT_FILE");
        return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }();
    if (file < 0)
    {
        return;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%20lu %20lu\n", ticks, frames);
    if (pwrite(file, line, length, 0) != length)
    {
        std::fprintf(stderr, "frame_counter: the count file could not be written\n");
    }
}

void writeFirstPictureTime()
{
    const char* path = std::getenv("FIRST_PICTURE_FILE");
    FILE* file = path == nullptr ? nullptr : std::fopen(path, "w");
    if (file == nullptr)
    {
        return;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file, "%ld.%09ld\n", static_cast<long>(now.tv_sec), now.tv_nsec);
    std::fclose(file);
}
}

extern "C" void al_draw_bitmap(ALLEGRO_BITMAP* bitmap, float x, float y, int flags)
{
    static const auto real = next<void (*)(ALLEGRO_BITMAP*, float, float, int)>("al_draw_bitmap");
    real(bitmap, x, y, flags);
    pictureDrawn = true;
}

extern "C" void al_wait_for_event(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event)
{
    static const auto real = next<void (*)(ALLEGRO_EVENT_QUEUE*, ALLEGRO_EVENT*)>("al_wait_for_event");
    real(queue, event);
    if (event != nullptr && event->type == ALLEGRO_EVENT_TIMER)
    {
        ++ticks;
    }
}

extern "C" void al_flip_display()
{
    static const auto real = next<void (*)()>("al_flip_display");
    real();
    ++frames;
    writeCounts();
    if (pictureDrawn && !pictureFlipped)
    {
        pictureFlipped = true;
        writeFirstPictureTime();
    }
}

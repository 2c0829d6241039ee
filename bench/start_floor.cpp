// The floor of the game's start: the library, window, font, timer and sound set up as the game
// sets them up, then one full-screen picture, the start screen's, loaded and drawn every tick
// until escape is pressed. bench/startup.py times its first frame and reads its peak memory
// beside the game's.
//   start_floor      (in the folder holding img/, audio/ and the font)

#include "AssetTable.h"
#include "StartupError.h"
#include "allegro.h"

#include <cstdio>

namespace
{
bool isEscape(const ALLEGRO_EVENT& event)
{
    return event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE;
}

void drawEveryTick(ALLEGRO_BITMAP* picture)
{
    ALLEGRO_EVENT event{};
    while (!isEscape(event))
    {
        al_wait_for_event(Allegro::event_queue, &event);
        if (event.type == ALLEGRO_EVENT_TIMER && al_is_event_queue_empty(Allegro::event_queue))
        {
            al_clear_to_color(al_map_rgb(0, 0, 0));
            al_draw_bitmap(picture, 0, 0, 0);
            al_flip_display();
        }
    }
}
}

int main()
{
    try
    {
        Allegro::initialize();
    }
    catch (const StartupError& error)
    {
        std::fprintf(stderr, "start_floor: %s\n", error.what());
        return 1;
    }
    const std::string path = AssetTable::localPath(AssetTable::picture(AssetTable::Id::BMP_START_BACKGROUND).storedName);
    ALLEGRO_BITMAP* picture = al_load_bitmap(path.c_str());
    if (picture == nullptr)
    {
        std::fprintf(stderr, "start_floor: %s: missing or not a readable picture\n", path.c_str());
        Allegro::shutdown();
        return 1;
    }
    drawEveryTick(picture);
    al_destroy_bitmap(picture);
    Allegro::shutdown();
    return 0;
}

#include "Game.h"
#include "GameContent.h"
#include "StartupError.h"
#include "allegro.h"

#include <cstdio>

namespace
{
bool startUp()
{
    try
    {
        Allegro::initialize();
        GameContent::loadContent();
        // The window exists before the pictures load, so it gets its icon once they have.
        al_set_display_icon(Allegro::display, GameContent::BMP_WINDOW_ICON);
        return true;
    }
    catch (const StartupError& error)
    {
        std::fprintf(stderr, "icerunner: %s\n", error.what());
        Allegro::shutdown();
        return false;
    }
}
}

int main()
{
    if (!startUp())
    {
        return 1;
    }
    // The game must be built after the assets: its screens take their bitmaps when constructed.
    Game game;
    Game::catchStopSignals();
    const bool scoresSaved = game.loop();
    Allegro::shutdown();
    return scoresSaved ? 0 : 1;
}

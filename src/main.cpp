#include "Game.h"
#include "allegro.h"

int main()
{
    if (!Game::startUp("icerunner"))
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

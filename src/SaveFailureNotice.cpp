#include "SaveFailureNotice.h"

#include "Game.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <string>

void SaveFailureNotice::draw()
{
    const std::string line = Game::highscores.saveFailureLine();
    if (line.empty())
    {
        return;
    }
    const int lh = al_get_font_line_height(Allegro::fontGameOver);
    // Half a line clear of the window's foot, below the screens' last key line.
    const int top = SCREEN_HEIGHT - lh * 3 / 2;
    al_draw_filled_rectangle(0, top, SCREEN_WIDTH, top + lh, al_map_rgb(0, 0, 0));
    al_draw_text(Allegro::fontGameOver, al_map_rgb(255, 255, 255), SCREEN_WIDTH / 2, top, ALLEGRO_ALIGN_CENTRE,
                 line.c_str());
}

/*
 * Paints the high score table from the shared static array on each draw, so a changed score shows
 * without any update step.
 */
#include "HighscoreScreen.h"

#include "GameContent.h"
#include "Highscores.h"
#include "MenuText.h"
#include "SaveFailureNotice.h"
#include "allegro.h"

HighscoreScreen::HighscoreScreen() {}

HighscoreScreen::~HighscoreScreen() {}

void HighscoreScreen::update() {}

void HighscoreScreen::draw()
{
    ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    al_draw_bitmap(GameContent::BMP_HIGHSCORES_BACKGROUND, 0, 0, 0);
    for (int i = 0; i < Highscores::SIZE; ++i)
    {
        int lh = al_get_font_line_height(Allegro::fontGameOver);
        // Ranks count from 1, so slot 0 prints as "1.", and an unfilled slot shows 0.
        al_draw_textf(Allegro::fontGameOver, white, MenuText::MIDDLE_X, MenuText::scoreLineY(i, lh),
                      ALLEGRO_ALIGN_LEFT, "%i. %i", i + 1, Highscores::ordenedHighscores[i]);
    }
    al_draw_text(Allegro::fontGameOver, white, MenuText::MIDDLE_X, MenuText::KEYS_Y, ALLEGRO_ALIGN_LEFT,
                 "[BACKSPACE] - STARTSCREEN");
    // Comes last, or the background would cover it.
    SaveFailureNotice::draw();
}

/*
 * Paints the end of a run from scratch on each draw, reading the distance from Allegro::metresRun
 * and keeping nothing itself; the font must be loaded before.
 */
#include "GameOverScreen.h"

#include "MenuText.h"
#include "SaveFailureNotice.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

GameOverScreen::GameOverScreen() {}

GameOverScreen::~GameOverScreen() {}

void GameOverScreen::update() {}

void GameOverScreen::draw()
{
    int lh = al_get_font_line_height(Allegro::fontGameOver);
    ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    // Covers the whole window first, so nothing of the previous frame shows through.
    al_draw_filled_rectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, al_map_rgb(0, 0, 0));
    al_draw_textf(Allegro::fontGameOver, white, MenuText::MIDDLE_X, MenuText::MIDDLE_Y, ALLEGRO_ALIGN_CENTRE,
                  "YOU RAN %im", Allegro::metresRun());
    // Left-aligned from the middle, so the three key lines share one left edge.
    al_draw_text(Allegro::fontGameOver, white, MenuText::MIDDLE_X, MenuText::keyLineY(0, lh), ALLEGRO_ALIGN_LEFT,
                 "[SPACE] - RETRY");
    al_draw_text(Allegro::fontGameOver, white, MenuText::MIDDLE_X, MenuText::keyLineY(1, lh), ALLEGRO_ALIGN_LEFT,
                 "[BACKSPACE] - STARTSCREEN");
    al_draw_text(Allegro::fontGameOver, white, MenuText::MIDDLE_X, MenuText::keyLineY(2, lh), ALLEGRO_ALIGN_LEFT,
                 "[ESC] - EXIT");
    SaveFailureNotice::draw();
}

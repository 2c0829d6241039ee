/*
 * Shows the menu picture with its key lines and starts the menu music. update() starts the track
 * only while Game::isPlayingMenuBGM is false and then sets it, so repeated updates do not restart
 * it; the flag must be cleared before the track can start here again.
 */
#include "StartScreen.h"

#include "Audio.h"
#include "Game.h"
#include "GameContent.h"
#include "MenuText.h"
#include "allegro.h"

StartScreen::StartScreen() : bmpBackground(GameContent::BMP_START_BACKGROUND) {}

StartScreen::~StartScreen() {}

void StartScreen::update()
{
    if (Game::isPlayingMenuBGM)
    {
        return;
    }
    Audio::playMusic(GameContent::MUS_MENU, 1.0f);
    Game::isPlayingMenuBGM = true;
}

void StartScreen::draw()
{
    int lh = al_get_font_line_height(Allegro::fontGameOver);
    ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    // Drawn first, as the text goes on top of it.
    al_draw_bitmap(bmpBackground, 0, 0, 0);
    al_draw_text(Allegro::fontGameOver, white, MenuText::KEYS_X, MenuText::keyLineY(0, lh), ALLEGRO_ALIGN_LEFT,
                 "[SPACE] - PLAY");
    al_draw_text(Allegro::fontGameOver, white, MenuText::KEYS_X, MenuText::keyLineY(1, lh), ALLEGRO_ALIGN_LEFT,
                 "[TAB] - HIGHSCORES");
    al_draw_text(Allegro::fontGameOver, white, MenuText::KEYS_X, MenuText::keyLineY(2, lh), ALLEGRO_ALIGN_LEFT,
                 "[ESC] - EXIT");
}

/*
 * Paints the instructions picture from the window's top-left corner, then the key line, which must
 * come second to stay visible on top of it.
 */
#include "InstructionsScreen.h"

#include "GameContent.h"
#include "MenuText.h"
#include "allegro.h"

InstructionsScreen::InstructionsScreen() {}

InstructionsScreen::~InstructionsScreen() {}

void InstructionsScreen::update() {}

void InstructionsScreen::draw()
{
    al_draw_bitmap(GameContent::BMP_INSTRUCTIONS_BACKGROUND, 0, 0, 0);
    al_draw_text(Allegro::fontGameOver, al_map_rgb(255, 255, 255), MenuText::KEYS_X, MenuText::KEYS_Y,
                 ALLEGRO_ALIGN_LEFT, "[ENTER] - OK, I GOT IT");
}

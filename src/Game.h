#pragma once

#include "GameOverScreen.h"
#include "GameScreen.h"
#include "HighscoreScreen.h"
#include "Highscores.h"
#include "InstructionsScreen.h"
#include "StartScreen.h"

#include <allegro5/allegro.h>

// The top-level object: the five screens, the screen state and the keys that change it.
class Game
{
public:
    static constexpr short STATE_GAME = 0;
    static constexpr short STATE_START = 1;
    static constexpr short STATE_OVER = 2;
    static constexpr short STATE_HIGHSCORE = 3;
    static constexpr short STATE_INSTRUCTIONS = 4;

    static short GAMESTATE;
    static Highscores highscores;
    static bool isPlayingMenuBGM;

    Game();
    ~Game();

    void processEvent(ALLEGRO_EVENT& event);
    void update();
    void draw();
    // Runs until the player quits, then writes the score table. Returns whether it was written.
    bool loop();

    // One pass of the loop: waits for an event, handles it and draws a frame when one is due.
    // Takes and returns whether a tick has happened since the last frame.
    bool handleNextEvent(bool refresh);
    bool hasQuit() const;
    GameScreen& runScreen();

private:
    bool quit = false;
    GameScreen gameScreen;
    StartScreen startScreen;
    HighscoreScreen highscoreScreen;
    GameOverScreen gameOverScreen;
    InstructionsScreen instructionsScreen;

    void drawFrame();
};

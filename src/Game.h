#pragma once

#include "GameOverScreen.h"
#include "GameScreen.h"
#include "HighscoreScreen.h"
#include "Highscores.h"
#include "InstructionsScreen.h"
#include "StartScreen.h"
#include "WindowView.h"

#include <allegro5/allegro.h>

#include <csignal>

// The top-level object: the five screens, the screen state and the keys that change it.
class Game
{
public:
    static constexpr short STATE_GAME = 0;
    static constexpr short STATE_START = 1;
    static constexpr short STATE_OVER = 2;
    static constexpr short STATE_HIGHSCORE = 3;
    static constexpr short STATE_INSTRUCTIONS = 4;
    static constexpr short STATE_NONE = -1;

    static short GAMESTATE;
    static Highscores highscores;
    static bool isPlayingMenuBGM;

    // Starts the library, opens the window and loads every picture and sound. When a step fails,
    // says why on standard error after `program`, shuts the library down and returns false.
    static bool startUp(const char* program);

    Game();
    ~Game();

    // SIGTERM, SIGINT and SIGHUP end the game as a closed window does, at the loop's next event
    // (the timer wakes it 60 times a second, and a still screen's wait ten), unless they were
    // ignored when the game started.
    static void catchStopSignals();

    void processEvent(ALLEGRO_EVENT& event);
    void update();
    void draw();
    // Runs until the player quits (Escape, a closed window or a stop signal), then writes the
    // score table. Returns whether it was written.
    bool loop();

    // One pass of the loop: waits for an event, handles it and draws a frame when one is due.
    // Takes and returns whether a tick has happened since the last frame.
    bool handleNextEvent(bool refresh);
    // Whether the next frame would differ from the one shown: a run changes every tick, a still
    // screen only when another screen takes its place or the window has lost what it showed.
    bool screenNeedsDrawing() const;
    bool hasQuit() const;
    GameScreen& runScreen();

private:
    bool quit = false;
    // The screen the last frame showed; none before the first.
    short drawnState = STATE_NONE;
    // The screen the last tick updated; none before the first.
    short updatedState = STATE_NONE;
    // Set when the window was exposed, resized or switched back to, cleared by the next frame.
    bool windowDamaged = false;
    GameScreen gameScreen;
    StartScreen startScreen;
    HighscoreScreen highscoreScreen;
    GameOverScreen gameOverScreen;
    InstructionsScreen instructionsScreen;
    WindowView view;

    // Set by the signal handler, which may do nothing else safely; read by the loop.
    static volatile std::sig_atomic_t stopSignalled;

    static void noteStopSignal(int signalNumber);
    static void showStartScreen();

    // F11 and Alt+Enter switch fullscreen on every screen and do nothing else.
    static bool isFullscreenKey(const ALLEGRO_EVENT& event);
    void noteWindowEvent(const ALLEGRO_EVENT& event);
    void processStartScreenKey(const ALLEGRO_EVENT& event);
    void processHighscoreScreenKey(const ALLEGRO_EVENT& event);
    void processInstructionsScreenKey(const ALLEGRO_EVENT& event);
    void processRunKey(const ALLEGRO_EVENT& event);
    void processGameOverScreenKey(const ALLEGRO_EVENT& event);
    void startRun();
    // Quits as Escape on the start screen does, from any screen.
    void endGame();
    void drawFrame();
    // Waits for the next event; false when a resting timer's wait ended without one.
    bool waitForEvent(ALLEGRO_EVENT& event);
    void restTimerOnStillScreen();
};

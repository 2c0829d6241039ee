#include "Game.h"

#include "GameContent.h"
#include "StartupError.h"
#include "allegro.h"

#include <cstdio>
#include <signal.h>

short Game::GAMESTATE = Game::STATE_START;
Highscores Game::highscores;
bool Game::isPlayingMenuBGM = false;
volatile std::sig_atomic_t Game::stopSignalled = 0;

namespace
{
// What a logout, a terminal's interrupt key and a closed terminal send.
const int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// While the timer rests, the loop still looks for a stop signal this often, in seconds.
const float STOP_SIGNAL_LOOK = 0.1f;

bool isKeyDown(const ALLEGRO_EVENT& event, int keycode)
{
    return event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == keycode;
}

bool isKeyUp(const ALLEGRO_EVENT& event, int keycode)
{
    return event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == keycode;
}

// What leaves the window's contents lost or stale: uncovered or restored, resized, or back in front.
bool damagesWindow(const ALLEGRO_EVENT& event)
{
    return event.type == ALLEGRO_EVENT_DISPLAY_EXPOSE || event.type == ALLEGRO_EVENT_DISPLAY_RESIZE ||
           event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_IN;
}
}

bool Game::startUp(const char* program)
{
    try
    {
        Allegro::initialize();
        GameContent::loadStartScreen();
        // The window exists before the pictures load, so it gets its icon once that one has.
        al_set_display_icon(Allegro::display, GameContent::BMP_WINDOW_ICON);
        showStartScreen();
        GameContent::loadTheRest();
        return true;
    }
    catch (const StartupError& error)
    {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        Allegro::shutdown();
        return false;
    }
}

// The first frame, shown while the rest of the pictures and sounds load; the loop draws the same.
void Game::showStartScreen()
{
    WindowView view;
    if (view.beginFrame(false))
    {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        StartScreen().draw();
        view.endFrame();
    }
}

Game::Game() {}

Game::~Game() {}

// Each event is handled by the screen that is current when it arrives, so a key that changes
// the screen is never seen by the next one as well.
void Game::processEvent(ALLEGRO_EVENT& event)
{
    if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE)
    {
        endGame();
        return;
    }
    noteWindowEvent(event);
    if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE)
    {
        al_acknowledge_resize(event.display.source);
        return;
    }
    if (isFullscreenKey(event))
    {
        WindowView::toggleFullscreen(Allegro::display);
        return;
    }
    switch (GAMESTATE)
    {
    case STATE_START:
        processStartScreenKey(event);
        break;
    case STATE_HIGHSCORE:
        processHighscoreScreenKey(event);
        break;
    case STATE_INSTRUCTIONS:
        processInstructionsScreenKey(event);
        break;
    case STATE_GAME:
        processRunKey(event);
        break;
    case STATE_OVER:
        processGameOverScreenKey(event);
        break;
    }
}

bool Game::isFullscreenKey(const ALLEGRO_EVENT& event)
{
    const bool altEnter = isKeyDown(event, ALLEGRO_KEY_ENTER) && (event.keyboard.modifiers & ALLEGRO_KEYMOD_ALT);
    return isKeyDown(event, ALLEGRO_KEY_F11) || altEnter;
}

// Switching fullscreen may change the window's size without a resize event.
void Game::noteWindowEvent(const ALLEGRO_EVENT& event)
{
    if (damagesWindow(event) || isFullscreenKey(event))
    {
        windowDamaged = true;
    }
}

void Game::processStartScreenKey(const ALLEGRO_EVENT& event)
{
    if (isKeyDown(event, ALLEGRO_KEY_SPACE))
    {
        GAMESTATE = STATE_INSTRUCTIONS;
    }
    if (isKeyDown(event, ALLEGRO_KEY_TAB))
    {
        GAMESTATE = STATE_HIGHSCORE;
    }
    if (isKeyDown(event, ALLEGRO_KEY_ESCAPE))
    {
        quit = true;
    }
}

void Game::processHighscoreScreenKey(const ALLEGRO_EVENT& event)
{
    if (isKeyDown(event, ALLEGRO_KEY_BACKSPACE))
    {
        GAMESTATE = STATE_START;
    }
}

void Game::processInstructionsScreenKey(const ALLEGRO_EVENT& event)
{
    if (isKeyDown(event, ALLEGRO_KEY_ENTER))
    {
        startRun();
    }
}

void Game::processRunKey(const ALLEGRO_EVENT& event)
{
    if (isKeyDown(event, ALLEGRO_KEY_X))
    {
        gameScreen.player.jump();
    }
    if (isKeyDown(event, ALLEGRO_KEY_COMMA))
    {
        gameScreen.player.die();
    }
    if (isKeyUp(event, ALLEGRO_KEY_X))
    {
        gameScreen.player.cancelJump();
    }
}

void Game::processGameOverScreenKey(const ALLEGRO_EVENT& event)
{
    if (isKeyDown(event, ALLEGRO_KEY_SPACE))
    {
        startRun();
    }
    if (isKeyDown(event, ALLEGRO_KEY_BACKSPACE))
    {
        GAMESTATE = STATE_START;
    }
    if (isKeyDown(event, ALLEGRO_KEY_ESCAPE))
    {
        quit = true;
    }
}

void Game::startRun()
{
    GAMESTATE = STATE_GAME;
    gameScreen.newGame();
}

// A run in progress is given up first, so that its distance enters the table written at quit.
void Game::endGame()
{
    if (GAMESTATE == STATE_GAME)
    {
        gameScreen.player.die();
    }
    quit = true;
}

void Game::update()
{
    updatedState = GAMESTATE;
    switch (GAMESTATE)
    {
    case STATE_START:
        startScreen.update();
        break;
    case STATE_GAME:
        gameScreen.update();
        break;
    case STATE_HIGHSCORE:
        highscoreScreen.update();
        break;
    case STATE_OVER:
        gameOverScreen.update();
        break;
    case STATE_INSTRUCTIONS:
        instructionsScreen.update();
        break;
    }
}

void Game::draw()
{
    switch (GAMESTATE)
    {
    case STATE_START:
        startScreen.draw();
        break;
    case STATE_GAME:
        gameScreen.draw();
        break;
    case STATE_HIGHSCORE:
        highscoreScreen.draw();
        break;
    case STATE_OVER:
        gameOverScreen.draw();
        break;
    case STATE_INSTRUCTIONS:
        instructionsScreen.draw();
        break;
    }
}

void Game::catchStopSignals()
{
    Highscores::stopWaitingWhen(&stopSignalled);
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : STOP_SIGNALS)
    {
        // A signal ignored when the game starts stays so: `nohup icerunner` outlives its terminal.
        struct sigaction before = {};
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
        {
            sigaction(signalNumber, &action, nullptr);
        }
    }
}

void Game::noteStopSignal(int)
{
    stopSignalled = 1;
}

bool Game::loop()
{
    bool refresh = true;
    quit = false;
    while (!quit)
    {
        refresh = handleNextEvent(refresh);
    }
    return highscores.writeFileOrReport();
}

// Every tick is an update; a frame is drawn only once the queue has been emptied, so a machine
// that falls behind skips frames, never ticks.
bool Game::handleNextEvent(bool refresh)
{
    ALLEGRO_EVENT event;
    const bool arrived = waitForEvent(event);
    if (stopSignalled)
    {
        stopSignalled = 0;
        endGame();
    }
    if (!arrived)
    {
        return refresh;
    }
    if (event.type == ALLEGRO_EVENT_TIMER)
    {
        refresh = true;
        update();
    }
    // A new window size shows at once, not only after the next tick. Leaving fullscreen may
    // resize the window without a resize event.
    if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE || isFullscreenKey(event))
    {
        refresh = true;
    }
    processEvent(event);
    const bool frameDue = refresh && al_is_event_queue_empty(Allegro::event_queue);
    if (frameDue && screenNeedsDrawing())
    {
        drawFrame();
    }
    restTimerOnStillScreen();
    return refresh && !frameDue;
}

// With the timer resting, nothing but keys and the window wakes the loop; it looks for a stop
// signal all the same.
bool Game::waitForEvent(ALLEGRO_EVENT& event)
{
    if (al_get_timer_started(Allegro::timer))
    {
        al_wait_for_event(Allegro::event_queue, &event);
        return true;
    }
    return al_wait_for_event_timed(Allegro::event_queue, &event, STOP_SIGNAL_LOOK);
}

// A still screen changes nothing on its ticks once it has had one and been drawn, so the timer
// rests there until a key brings up another screen or the window needs drawing again.
void Game::restTimerOnStillScreen()
{
    const bool still = GAMESTATE != STATE_GAME && updatedState == GAMESTATE && !screenNeedsDrawing();
    const bool ticking = al_get_timer_started(Allegro::timer);
    if (still && ticking)
    {
        al_stop_timer(Allegro::timer);
    }
    if (!still && !ticking)
    {
        al_start_timer(Allegro::timer);
    }
}

bool Game::screenNeedsDrawing() const
{
    return GAMESTATE == STATE_GAME || GAMESTATE != drawnState || windowDamaged;
}

void Game::drawFrame()
{
    // The run places everything on whole world pixels; the menus centre their text.
    if (!view.beginFrame(GAMESTATE == STATE_GAME))
    {
        return;
    }
    al_clear_to_color(al_map_rgb(0, 0, 0));
    draw();
    view.endFrame();
    drawnState = GAMESTATE;
    windowDamaged = false;
}

bool Game::hasQuit() const
{
    return quit;
}

GameScreen& Game::runScreen()
{
    return gameScreen;
}

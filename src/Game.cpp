#include "Game.h"

#include "allegro.h"

short Game::GAMESTATE = Game::STATE_START;
Highscores Game::highscores;
bool Game::isPlayingMenuBGM = false;

namespace
{
bool isKeyDown(const ALLEGRO_EVENT& event, int keycode)
{
    return event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == keycode;
}

bool isKeyUp(const ALLEGRO_EVENT& event, int keycode)
{
    return event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == keycode;
}
}

Game::Game() {}

Game::~Game() {}

// The blocks run in this order and each reads the state afresh; every transition leads to a
// state that is tested earlier or binds other keys, so one key never skips a screen.
void Game::processEvent(ALLEGRO_EVENT& event)
{
    if (GAMESTATE == STATE_START)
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
    if (GAMESTATE == STATE_HIGHSCORE)
    {
        if (isKeyDown(event, ALLEGRO_KEY_BACKSPACE))
        {
            GAMESTATE = STATE_START;
        }
    }
    if (GAMESTATE == STATE_INSTRUCTIONS)
    {
        if (isKeyDown(event, ALLEGRO_KEY_ENTER))
        {
            GAMESTATE = STATE_GAME;
            gameScreen.newGame();
        }
    }
    if (GAMESTATE == STATE_GAME)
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
    if (GAMESTATE == STATE_OVER)
    {
        if (isKeyDown(event, ALLEGRO_KEY_SPACE))
        {
            GAMESTATE = STATE_GAME;
            gameScreen.newGame();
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
}

void Game::update()
{
    if (GAMESTATE == STATE_START)
    {
        startScreen.update();
    }
    if (GAMESTATE == STATE_GAME)
    {
        gameScreen.update();
    }
    if (GAMESTATE == STATE_HIGHSCORE)
    {
        highscoreScreen.update();
    }
    if (GAMESTATE == STATE_OVER)
    {
        gameOverScreen.update();
    }
    if (GAMESTATE == STATE_INSTRUCTIONS)
    {
        instructionsScreen.update();
    }
}

void Game::draw()
{
    if (GAMESTATE == STATE_START)
    {
        startScreen.draw();
    }
    if (GAMESTATE == STATE_GAME)
    {
        gameScreen.draw();
    }
    if (GAMESTATE == STATE_HIGHSCORE)
    {
        highscoreScreen.draw();
    }
    if (GAMESTATE == STATE_OVER)
    {
        gameOverScreen.draw();
    }
    if (GAMESTATE == STATE_INSTRUCTIONS)
    {
        instructionsScreen.draw();
    }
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
    al_wait_for_event(Allegro::event_queue, &event);
    if (event.type == ALLEGRO_EVENT_TIMER)
    {
        refresh = true;
        update();
    }
    processEvent(event);
    if (refresh && al_is_event_queue_empty(Allegro::event_queue))
    {
        drawFrame();
        return false;
    }
    return refresh;
}

void Game::drawFrame()
{
    al_clear_to_color(al_map_rgb(0, 0, 0));
    draw();
    al_flip_display();
}

bool Game::hasQuit() const
{
    return quit;
}

GameScreen& Game::runScreen()
{
    return gameScreen;
}

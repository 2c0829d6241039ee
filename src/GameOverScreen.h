/*
 * Declares the stateless screen that shows a finished run's distance.
 */
#pragma once

class GameOverScreen
{
public:
    GameOverScreen();
    ~GameOverScreen();

    void update();
    void draw();
};

/*
 * A screen that holds no state; drawing reads shared data.
 */
#pragma once

class HighscoreScreen
{
public:
    HighscoreScreen();
    ~HighscoreScreen();

    void update();
    void draw();
};

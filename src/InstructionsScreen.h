/*
 * A screen that keeps no state of its own between calls.
 */
#pragma once

class InstructionsScreen
{
public:
    InstructionsScreen();
    ~InstructionsScreen();

    void update();
    void draw();
};

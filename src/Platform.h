#pragma once

#include "Sprite.h"

// A row of ice tiles that scrolls in from the right edge at the world speed.
class Platform : public Sprite
{
public:
    static constexpr int MAX_LENGTH_PLATFORM = 15;
    // Nothing reads it: the shortest platform drawn is one tile longer (Platform.cpp).
    static constexpr int MIN_LENGTH_PLATFORM = 5;
    // A run's first platform has its top edge from here down, so a tile must be less high than
    // this to leave it room.
    static constexpr int FIRST_MIN_Y = 360;

    int length;

    // A platform at x = 1280 with a random top edge from min_y down and a random length of 6 to 15 tiles.
    explicit Platform(int min_y);
    ~Platform();

    void update();
    void move();
    void draw();
    bool needNew() const;
    bool needRemove() const;

    int tileWidth() const;
    int tileHeight() const;
    int width() const;

private:
    double rightEnd() const;
};

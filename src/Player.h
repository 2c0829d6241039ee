#pragma once

#include "RunnerSheets.h"
#include "Sprite.h"

class Platform;
class Obstacle;

// The runner: held at x = 80, falls, lands, jumps and ends the run when it dies.
class Player : public Sprite
{
public:
    static constexpr int MAX_JUMP_HEIGHT = 144;
    // The world speeds up to this and no further.
    static constexpr float TOP_SPEED = -12.0f;
    // A landing leaves the frame's bottom this far inside the platform, so that standing keeps touching it.
    static constexpr int LANDING_SINK = 1;
    // How far a standing runner reaches above the top of its platform.
    static constexpr int STANDING_HEIGHT = RunnerSheets::RUN_FRAME_HEIGHT - LANDING_SINK;
    static constexpr short PLAYER_RUN = 1;
    static constexpr short PLAYER_JUMP = 2;
    static constexpr short PLAYER_HIT = 3;

    bool m_alive;
    bool m_onGround;
    Vector m_sPosition;
    int m_spriteW;
    int m_spriteH;
    int m_state;
    int m_animationFrameCount;
    bool m_jumping;
    int m_jumpY0;
    int m_gameFrameCount;

    Player();
    ~Player();

    void init();
    // One tick; ends the run once the runner's top is below the window.
    void update();
    void draw();
    void move();
    void jump();
    void cancelJump();
    void die();
    // A slow-down hit: the hit picture, cut to the frame size shown before, for ten more updates.
    void takeHit();
    bool collide(Platform p);
    bool collide(Obstacle o);

private:
    void land(const Platform& p);
    void hitCeiling(float underside);
    void runIntoSide(const Platform& p);
    void advanceAnimation(int frames);
    void showRunSheet();
    void showJumpSheet();
    void showSheet(int state, ALLEGRO_BITMAP* sheet, int frames);
};

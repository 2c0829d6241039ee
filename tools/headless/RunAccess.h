#pragma once

#include "GameScreen.h"
#include "allegro.h"

#include <vector>

// The way into a run for the programs that play runs without a window, the level checker and the
// seed finder: what is in play, and the platforms, obstacles and hazards, which the checker puts
// back to replay a stretch. The run screen names this class its friend for them; its tests have
// their own.
class RunAccess
{
public:
    explicit RunAccess(GameScreen& screen) : screen(screen) {}

    std::vector<Platform>& platforms() { return screen.platforms; }
    std::vector<Obstacle>& obstacles() { return screen.obstacles; }
    const std::vector<Obstacle>& obstacles() const { return screen.obstacles; }
    SnowBall& snowball() { return screen.snowball; }
    IceSpike& icespike() { return screen.icespike; }
    bool& snowballActive() { return screen.snowballActive; }
    bool& icespikeActive() { return screen.icespikeActive; }
    int& snowTimer() { return screen.snowTimer; }
    // The flakes draw random numbers while it snows, so a replay puts them back too.
    std::vector<Particle>& snowflakes() { return screen.snow.particles; }

    bool spikeAnnounced() const { return screen.icespikeActive; }
    bool spikeInWindow() const { return screen.icespikeActive && screen.icespike.m_position.x <= SCREEN_WIDTH; }
    bool snowballInPlay() const { return screen.snowballActive; }
    bool snowing() const { return screen.snowTimer > 0; }

    // A ball not in play is put where none starts, so that a start shows even when the run screen
    // leaves the ball out: it is set up at its starting place all the same.
    void markBallUnstarted()
    {
        if (!screen.snowballActive)
        {
            screen.snowball.m_position = Vector(BALL_NOT_STARTED, BALL_NOT_STARTED);
        }
    }
    // After an update that followed markBallUnstarted(): whether it started a ball, in play or left out.
    bool ballStarted() const { return screen.snowballActive || screen.snowball.m_position.x == SCREEN_WIDTH; }

    // The runner floats far above the window, out of reach of platforms, obstacles and hazards, and
    // never slows or stops the world.
    void floatRunnerAbove()
    {
        screen.player.m_position.y = GHOST_Y;
        screen.player.m_velocity = Vector(0, 0);
        screen.player.m_onGround = true;
    }

    // The snowball, the ice spike and the snow are taken out of play: the level is checked alone.
    void clearHazards()
    {
        screen.snowballActive = false;
        screen.icespikeActive = false;
        screen.snowTimer = 0;
    }

    // What a drawn frame counts, without a window: the snowfall lasts a number of drawn frames.
    void countDrawnFrame()
    {
        if (screen.snowTimer > 0)
        {
            --screen.snowTimer;
        }
    }

private:
    static constexpr float BALL_NOT_STARTED = -1.0f;
    static constexpr float GHOST_Y = -1000.0f;

    GameScreen& screen;
};

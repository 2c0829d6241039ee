#pragma once

#include "Background.h"
#include "HazardEscape.h"
#include "IceSpike.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "Snow.h"
#include "SnowBall.h"

#include <vector>

// The run: owns every object of a run, advances it one tick at a time and draws it.
class GameScreen
{
public:
    // The highest top a new platform may have: a runner standing on it just fits below the window's top.
    static constexpr int HIGHEST_PLATFORM_TOP = Player::STANDING_HEIGHT;
    // The run's music plays at this gain.
    static constexpr float MUSIC_GAIN = 0.5f;

    Player player;

    GameScreen();
    virtual ~GameScreen();

    void newGame();
    void update();
    void draw();

    // Whether the tick's random number r makes an obstacle attempt at the current world speed.
    static bool obstacleAttemptDue(int r);
    // The distance run so far, in the window's top-right corner.
    static void drawDistance();

private:
    Background background;
    std::vector<Platform> platforms;
    std::vector<Obstacle> obstacles;
    Snow snow;
    SnowBall snowball;
    IceSpike icespike;
    bool snowballActive;
    bool icespikeActive;
    int snowTimer;

    void updateSnow();
    void countDistance();
    void retireOldestPlatform();
    void startSnowfall();
    void startSnowball();
    void startIceSpike();
    void updateSnowball();
    void updateIceSpike();
    bool comesInUnescapable() const;
    const IceSpike* spikeInWindow() const;
    HazardEscape::Hazards hazardsInPlay() const;
    bool touchesRunner(const Vector& corner, int width, int height) const;
    // Returns the number of platforms the runner stands on or hangs under.
    size_t passPlatforms();
    void appendSuccessor();
    int highestSuccessorTop(const Platform& predecessor) const;
    void levelSuccessorForHazards();
    // `newest` indexes the platform that was newest before this tick's successor joined.
    void startObstacle(size_t newest);
    bool leavesWayPast(size_t newest, const Obstacle& candidate) const;
    bool keepsHazardsEscapable(const Obstacle& candidate) const;
    void passObstacles();
    void slowDown(float area);
    void drawSnow();

    friend class GameScreenTest;
    // The level checker's and the seed finder's way in.
    friend class RunAccess;
};

#pragma once

#include "GameScreen.h"
#include "Level.h"

#include <vector>

// One stretch of level put on the run screen: the runner stands on the first platform, past some of
// its obstacles, with the world at the speed it has there; passed means standing past the last obstacle
// of the second platform (or on a later platform) with the world still moving.
struct Stretch
{
    std::vector<Platform> platforms;
    std::vector<Obstacle> obstacles;
    float velocity;
    float accel;
    // How far past the second platform's left edge the runner's left edge must be: the end of its
    // last obstacle, or, with none, anywhere the runner stands on it.
    float goal;
    // Where the second platform's left edge is from the last platform's, which stays in play
    // through the whole search and marks how far the world has moved.
    float secondFromMarker;
};

// Builds the stretch from platform `from` to platform `second` of a level, with or without its
// obstacles. The runner starts past the first `passedOnFirst` obstacles of platform `from`.
// Fails (returns false) near the end of the recording, where the level is unfinished.
bool stretchOf(const Level& level, size_t from, size_t second, size_t passedOnFirst, bool withObstacles,
               Stretch& stretch);

// What a hazard search found: whether some play escapes, and whether the play found is one on which
// the game leaves the snowball out.
enum class Escape
{
    InPlay,
    LeftOut,
    None,
    // No tick shortly before the hazard is decided from which some play lives without it until it
    // would have passed, or the level ends.
    NotSearched
};

// Decides by search over the run screen's own update whether some play passes a stretch or escapes
// a hazard: from every standing tick the runner may wait or jump and let go after 0 to MAX_HOLD updates.
class PassSearch
{
public:
    static const int MAX_HOLD = 16;

    explicit PassSearch(GameScreen& screen);

    bool passes(const Stretch& stretch);
    // From standing at the latest tick where the runner can stand and some play without the hazard
    // lives until it would have passed, up to the tick at which the hazard is decided (the
    // snowball's start, the spike's last steering tick), until the hazard has passed the runner or
    // left play and the runner stands with the world still moving. The snowball is
    // started by the run screen itself, which decides whether to put it in play; the spike is put
    // where it would be had it steered towards the standing runner since its launch.
    Escape escapes(const Level& level, const LevelHazard& hazard);
    // Run screen updates the last call to passes() or escapes() made.
    long updates() const { return updateCount; }

private:
    struct Hazards
    {
        SnowBall snowball;
        IceSpike icespike;
        bool snowballActive;
        bool icespikeActive;
        // The tested hazard has passed the runner or left play.
        bool done;
        // The run screen did not put the tested snowball in play.
        bool leftOut;
    };

    struct State
    {
        Player player;
        std::vector<Platform> platforms;
        std::vector<Obstacle> obstacles;
        float velocity;
        float accel;
        size_t marker;
        // The level tick of the last update.
        int tick;
        Hazards hazards;
    };

    GameScreen& screen;
    long updateCount = 0;
    size_t marker = 0;
    int tick = 0;
    // What escapes() tests: the hazard, and the tick whose update starts the snowball.
    const LevelHazard* tested = nullptr;
    unsigned ballSeed;
    bool hazardDone = false;
    bool hazardLeftOut = false;
    bool foundLeftOut = false;
    // The search without the tested hazard, which tells a start that fails anyway, and the tick until
    // which it must live.
    bool withoutHazard = false;
    int referenceDone = 0;

    Hazards noHazards() const;
    void restore(const State& state);
    State capture() const;
    void step();
    void keepTestedHazard();
    bool failed() const;
    bool standOn(const State& placed, size_t under, State& standing);
    // The state after the next landing, if the runner lands before anything ends the try.
    bool nextStanding(const State& from, int hold, State& landed);
    float secondLeft(const State& state, const Stretch& stretch) const;
    bool isPast(const State& state, const Stretch& stretch) const;
    bool standingAt(const Level& level, int at, State& standing);
    Escape searchEscape(const State& start);
    int passingTick(const Level& level, const State& start) const;
    IceSpike steeredSpike(const Level& level, const LevelHazard& hazard, int to, float runnerCentre) const;
    // Best first from `start`: `further` orders the standing states, `reached` is the goal.
    template <typename Further, typename Reached>
    bool search(const State& start, Further further, Reached reached);
};

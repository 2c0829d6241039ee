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
// the game leaves the hazard out (the snowball not put in play, the spike taken out of play).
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
// a hazard: from every standing tick the runner may wait or jump and let go after 0 to the runner
// model's longest hold of updates.
class PassSearch
{
public:
    // The try that does not jump.
    static const int NO_JUMP = -1;
    // A try that has not landed after this many updates has fallen out of the world.
    static const int LONGEST_FLIGHT = 300;

    explicit PassSearch(GameScreen& screen);

    bool passes(const Stretch& stretch);
    // From standing at the latest tick where the runner can stand and some play without the hazard
    // lives until it would have passed, up to the tick at which the hazard is decided (the
    // snowball's start, the spike's last steering tick), until the hazard has passed the runner or
    // left play and the runner stands with the world still moving. The snowball is
    // started by the run screen itself, which decides whether to put it in play; the spike is put
    // where it would be had it steered towards the standing runner since its launch, and the run
    // screen decides whether to take it out of play as it comes in.
    Escape escapes(const Level& level, const LevelHazard& hazard);
    // Run screen updates the last call to passes() or escapes() made.
    long updates() const { return updateCount; }

private:
    // One trial's settings: the hazard tested, if any, and whether the play is searched without it,
    // living until it would have passed.
    struct Trial
    {
        const LevelHazard* tested;
        bool withoutHazard;
        int referenceDone;
    };

    // How far a play has come with the tested hazard.
    struct Progress
    {
        // The tested hazard has passed the runner or left play.
        bool done;
        // The run screen did not put the tested snowball in play, or took the tested spike out of play.
        bool leftOut;
    };

    struct Hazards
    {
        SnowBall snowball;
        IceSpike icespike;
        bool snowballActive;
        bool icespikeActive;
        Progress progress;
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
    const int maxHold;
    long updateCount = 0;
    size_t marker = 0;
    int tick = 0;
    // The seed whose first update starts a snowball: a tested snowball starts with it.
    unsigned ballSeed;

    Hazards noHazards() const;
    // Puts the state on the run screen and returns the play's progress with the tested hazard.
    Progress restore(const State& state);
    State capture(const Progress& progress) const;
    void step(const Trial& trial, Progress& progress);
    void keepTestedHazard(const Trial& trial, Progress& progress);
    bool failed() const;
    bool standOn(const State& placed, size_t under, State& standing);
    // The state after the next landing, if the runner lands before anything ends the try.
    bool nextStanding(const State& from, int hold, const Trial& trial, State& landed);
    float secondLeft(const State& state, const Stretch& stretch) const;
    bool isPast(const State& state, const Stretch& stretch) const;
    bool standingAt(const Level& level, int at, State& standing);
    Escape searchEscape(const State& start, const Trial& trial);
    int passingTick(const Level& level, const LevelHazard& hazard, const State& start) const;
    IceSpike steeredSpike(const Level& level, const LevelHazard& hazard, int to, float runnerCentre) const;
    // Best first from `start`: `further` orders the standing states, `reached` is the goal.
    template <typename Further, typename Reached>
    Escape search(const State& start, const Trial& trial, Further further, Reached reached);
};

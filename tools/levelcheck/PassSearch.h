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

// Decides by search over the run screen's own update whether some play passes the stretch: from
// every standing tick the runner may wait or jump and let go after 0 to MAX_HOLD updates.
class PassSearch
{
public:
    static const int MAX_HOLD = 16;

    explicit PassSearch(GameScreen& screen);

    bool passes(const Stretch& stretch);
    // Run screen updates the last call to passes() made.
    long updates() const { return updateCount; }

private:
    struct State
    {
        Player player;
        std::vector<Platform> platforms;
        std::vector<Obstacle> obstacles;
        float velocity;
        float accel;
        size_t marker;
    };

    GameScreen& screen;
    long updateCount = 0;
    size_t marker = 0;

    void restore(const State& state);
    State capture() const;
    void step();
    bool failed() const;
    bool standOnFirst(const Stretch& stretch, State& standing);
    // The state after the next landing, if the runner lands before anything ends the try.
    bool nextStanding(const State& from, int hold, State& landed);
    float secondLeft(const State& state, const Stretch& stretch) const;
    bool isPast(const State& state, const Stretch& stretch) const;
};

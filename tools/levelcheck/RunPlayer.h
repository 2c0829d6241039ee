#pragma once

#include "Draws.h"
#include "GameScreen.h"

#include <cstdint>
#include <deque>
#include <vector>

// How a play ended.
enum class Ending
{
    LargeObstacle,
    Snowball,
    IceSpike,
    Fall,
    SideTouch,
    SmallObstacle
};

// What a failure no play escapes needs: the hazards whose taking out, at the same moment with the
// same draws, lets some play escape it.
enum class Cause
{
    Snowball,
    IceSpike,
    EitherHazard,
    BothHazards,
    LevelAlone
};

// A place where the player had to back off further than it looks ahead: the tick of the end the
// furthest play met, the world's speed before it, and whether any play from standing 1.5 s or 3 s
// before gets past it.
struct RunFailure
{
    int tick;
    float speed;
    Ending ending;
    bool unfairNear;
    bool unfairFar;
    Cause cause;
    // Some search over it gave up before it had tried every play: the verdicts may be too harsh.
    bool searchGivenUp;
};

struct HazardCount
{
    long met = 0;
    long leftOut = 0;
};

struct RunRecord
{
    std::vector<RunFailure> failures;
    HazardCount balls;
    HazardCount spikes;
    long updates = 0;
};

// Plays a seed's whole run through the run screen's own update, hazards in play and every tick
// drawn, as a player that searches key sequences: depth first over the moments it stands, waiting
// before any jump, backing off to earlier choices when a play fails. Where it has to back off
// further than it looks ahead, searches every play from standing 1.5 s and 3 s before the end the
// furthest play met, then with the snowball, the ice spike or both taken out. Past a failure no
// play escapes from 3 s before, the runner is put back standing beyond it.
class RunPlayer
{
public:
    explicit RunPlayer(GameScreen& screen);

    RunRecord play(unsigned seed, int ticks);

private:
    // One search's rules: whether a hit on a small obstacle ends a play (the player avoids them:
    // each one slows the world), and which hazards are taken out of play.
    struct Trial
    {
        bool hitsAllowed;
        bool ballOut;
        bool spikeOut;
    };
    static constexpr Trial NO_HITS{false, false, false};
    static constexpr Trial HITS_ALLOWED{true, false, false};

    struct Moment
    {
        Player player;
        std::vector<Platform> platforms;
        std::vector<Obstacle> obstacles;
        SnowBall snowball;
        IceSpike icespike;
        bool snowballActive;
        bool icespikeActive;
        int snowTimer;
        std::vector<Particle> snowflakes;
        float velocity;
        float accel;
        float score;
        Draws::State draws;
        // Run screen updates so far.
        int tick;
        HazardCount balls;
        HazardCount spikes;
    };

    struct Node
    {
        Moment moment;
        int nextAction;
    };

    using Path = std::deque<Node>;

    enum class Outcome
    {
        Reached,
        BackedOff,
        Exhausted
    };

    GameScreen& screen;
    const int maxHold;
    Draws draws;
    int tick = 0;
    HazardCount balls;
    HazardCount spikes;
    long updateCount = 0;
    // The furthest tick at which a play of the last search ended, how it ended there and the speed before.
    int deepest = 0;
    Ending deepestEnding = Ending::Fall;
    float deepestSpeed = 0;
    Ending lastEnding = Ending::Fall;
    bool gaveUp = false;

    Moment capture();
    void restore(const Moment& moment);
    // One update of the run as the game makes it when every tick is drawn; false when it ends the play.
    bool step(const Trial& trial);
    void countHazards(bool ballWasInPlay, bool spikeWasActive, bool spikeWasInPlay);
    void takeOut(const Trial& trial);
    bool failed(const Trial& trial, float speedBefore);
    Ending endingOf() const;
    bool touchesRunner(const Sprite& hazard, int width, int height) const;
    // The moment of the next landing after `action` (wait a tick, or jump and let go after a number of updates).
    bool advance(const Moment& from, int action, const Trial& trial, Moment& landed);
    uint64_t keyOf(const Moment& moment) const;
    // Depth first from the path's last node until a node at `goal` or later stands; backs off no
    // further than `backLimit` ticks before the furthest end met.
    Outcome search(Path& path, int goal, int backLimit, const Trial& trial);
    bool escapes(const Moment& start, int past, const Trial& trial, Path& path);
    bool escapesAvoidingHits(const Moment& start, int past, Path& path);
    const Moment& standingBefore(const Path& path, int tick) const;
    Cause causeOf(const Moment& start, int failure);
    Moment revivedPast(const Moment& from, int failure);
    bool standUnderRunner();
    void trim(Path& path) const;
    Path joined(const Path& before, Path escape) const;
};

#pragma once

#include "Player.h"
#include "RunnerSheets.h"

#include <cstddef>
#include <vector>

// The runner's physics as the deciders see it, taken from the runner's own update: the arcs of its
// jumps and falls, where it stands and takes off, how it meets a platform, how the world speeds up
// under it and when a hazard has passed it. Every decision that asks what the runner can do asks here.
class RunnerModel
{
public:
    // A standing runner's frame reaches this far above its platform's top; a jump lifts the frame
    // by this much more, putting the taller jump frame's bottom exactly on the platform's top edge.
    static constexpr int TAKE_OFF_LIFT = RunnerSheets::JUMP_FRAME_EXTRA_HEIGHT + Player::LANDING_SINK;

    struct Box
    {
        float x;
        float y;
        float width;
        float height;
    };

    enum class Contact
    {
        None,
        Top,
        Side
    };

    // Keeps the world's speed as it is while a probe updates runners and hazards, and puts it back
    // when the probe is done.
    class KeptWorldSpeed
    {
    public:
        KeptWorldSpeed();
        ~KeptWorldSpeed();
        KeptWorldSpeed(const KeptWorldSpeed&) = delete;
        KeptWorldSpeed& operator=(const KeptWorldSpeed&) = delete;

    private:
        const float speed;
    };

    // The world speed of each tick from now, as the update of a runner held on its feet speeds it up.
    class SpeedForecast
    {
    public:
        explicit SpeedForecast(float now);
        float at(int tick);

    private:
        Player probe;
        std::vector<float> speeds;
    };

    // The top of a running frame whose bottom row lies in the top row of a platform at `platformTop`.
    static float standingTop(float platformTop);
    // The top of the jump frame as a jump from that platform leaves it.
    static float takeOffTop(float platformTop);

    static bool overlap(const Box& a, const Box& b);
    // A runner that reaches further into a platform sideways, from its left edge, than from above,
    // from its top, has run into its side.
    static bool runsIntoSide(float reachRight, float reachBelow);
    static Contact contactOf(const Box& runner, const Box& platform);

    // The height of the runner's bottom edge above its take-off after each update, one arc for each
    // number of updates the key is held, the last one a jump the runner ends by itself; each followed
    // until the runner has fallen half the window's height below its take-off.
    static const std::vector<std::vector<float>>& arcs();
    // The same for a runner already in the air, from where it is now: one arc for each number of
    // further updates the key is held, a single one when it no longer rises under the key.
    static std::vector<std::vector<float>> arcsFrom(const Player& runner);
    // The most updates a held key changes a jump: holding on longer is the same jump.
    static int maxHold();
    // The most updates any jump from standing takes to fall past the window's bottom.
    static int longestFlight();
    // The world's speed once it has moved `distance` pixels further, if nothing slows it.
    static float speedAfter(float distance);

    // Whether a hazard's box can no longer touch the runner: it is wholly left of the runner's left
    // edge or out of the window.
    static bool hasPassed(const Box& hazard, float runnerX);

private:
    static std::vector<float> arcOfHold(Player runner, int hold, float deepestFall);
};

#pragma once

#include <vector>

class Obstacle;
class Platform;
class Player;

// What the runner's jumps can get past: decides whether a platform with its obstacles can be
// passed coming from its predecessor, from arcs taken from the runner's own update. A stretch
// passes when, wherever the ticks fall, some take-offs and key holds carry the runner from the
// predecessor over the lip and the obstacles of both onto the hardest successor the platform
// may get: as high as the stream allows and as far off.
class JumpReach
{
public:
    // Obstacles standing on neither platform are not looked at. Speed is the world's, in pixels per
    // tick: negative, as the world moves to the left.
    static bool canPass(const Platform& predecessor, const Platform& platform, const std::vector<Obstacle>& obstacles,
                        float speed);
    // The world's speed once it has moved `distance` pixels further, if nothing slows it.
    static float speedAfter(float distance);

    // The height of the runner's bottom edge above its take-off after each update, one arc for
    // each number of updates the key is held, the last one a jump the runner ends by itself.
    static const std::vector<std::vector<float>>& arcs();
    // The same for a runner already in the air, from where it is now: one arc for each number of
    // further updates the key is held, a single one when it no longer rises under the key.
    static std::vector<std::vector<float>> arcsFrom(const Player& runner);

private:
    static std::vector<float> arcOfHold(Player runner, int hold);
};

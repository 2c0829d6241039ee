#pragma once

#include <vector>

class Obstacle;
class Platform;
class Player;

// What the runner's jumps can get past: decides whether a platform with its obstacles can be
// passed coming from its predecessor, from the arcs of the runner's model. A stretch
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
};

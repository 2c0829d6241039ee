#pragma once

#include <vector>

class IceSpike;
class Obstacle;
class Platform;
class Player;
class SnowBall;

// Decides whether some play escapes a snowball that would start now, or an ice spike that comes in
// now, from the runner's state, the platforms and obstacles in the window and the hazard's own path,
// which nothing but the platforms steers (a spike flies straight) until it has passed the runner or
// left the window. The runner's plays are waiting and the jumps of the runner's model, taken from any
// standing tick. A try that touches an obstacle, runs into a platform's side or underside or falls
// out of the window fails, so a doubtful hazard counts as one no play escapes.
class HazardEscape
{
public:
    // The ball as init() leaves it; the world's speed is the one of this tick.
    static bool escapable(const Player& runner, const std::vector<Platform>& platforms,
                          const std::vector<Obstacle>& obstacles, const SnowBall& ball);
    // The same for an ice spike that comes into the window on this tick, before its update: from
    // then on it flies straight at its height.
    static bool escapable(const Player& runner, const std::vector<Platform>& platforms,
                          const std::vector<Obstacle>& obstacles, const IceSpike& spike);
};

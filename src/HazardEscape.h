#pragma once

#include <vector>

class IceSpike;
class Obstacle;
class Platform;
class Player;
class SnowBall;

// Decides whether some play escapes a snowball that would start now, an ice spike that comes in
// now, or the hazards in play when something new would come in, from the runner's state, the
// platforms and obstacles in the window and each hazard's own path, which nothing but the platforms
// steers (a spike flies straight), until every one has passed the runner or left the window, and
// on until the runner stands past every obstacle now in the world and on the newest platform: a play
// that gets away from a hazard only to stand where it cannot go on past what is already on its way
// escapes nothing. The runner's plays are waiting and the jumps of the runner's model, taken from
// any standing tick. A try that touches an obstacle, runs into a platform's side or underside or
// falls out of the window fails, so a doubtful hazard counts as one no play escapes.
class HazardEscape
{
public:
    // The hazards in play at a decision, as the run screen holds them then.
    struct Hazards
    {
        const SnowBall* ball = nullptr;
        // Whether this tick's update has moved the ball already.
        bool ballMoved = false;
        // In the window or coming into it on this tick, not yet moved: from then on it flies straight
        // at its height.
        const IceSpike* spike = nullptr;

        bool none() const { return ball == nullptr && spike == nullptr; }
    };

    // The ball as init() leaves it; the world's speed is the one of this tick.
    static bool escapable(const Player& runner, const std::vector<Platform>& platforms,
                          const std::vector<Obstacle>& obstacles, const SnowBall& ball);
    // The same for an ice spike that comes into the window on this tick, before its update.
    static bool escapable(const Player& runner, const std::vector<Platform>& platforms,
                          const std::vector<Obstacle>& obstacles, const IceSpike& spike);
    // Every hazard given must be escaped by one play, from the runner as this tick's update left it.
    static bool escapable(const Player& runner, const std::vector<Platform>& platforms,
                          const std::vector<Obstacle>& obstacles, const Hazards& hazards);
    // The same once this tick's platform pass is over, before the obstacles move: what the next tick
    // starts from.
    static bool escapableFromNextTick(const Player& runner, const std::vector<Platform>& platforms,
                                      const std::vector<Obstacle>& obstacles, const Hazards& hazards);
};

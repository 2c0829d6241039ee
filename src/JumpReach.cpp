#include "JumpReach.h"

#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "allegro.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// An arc is followed until the runner has fallen this far below its take-off.
const float DEEPEST_FALL = SCREEN_HEIGHT / 2.0f;
// Take-offs are tried at every whole pixel of where the ticks may fall; obstacles are widened and
// the lip moved by this much, so that a tick falling between two tried pixels cannot do worse.
const float MARGIN = 1.0f;

// The stretch measured from the platform's left edge and top: x to the right, heights upwards.
struct Box
{
    float left;
    float right;
    float top;
};

struct Stretch
{
    float predecessorLeft;
    float predecessorRight;
    float predecessorTop;
    float platformRight;
    std::vector<Box> obstacles;
    float goal;
    float step;
    float runnerWidth;
};

enum class Flight
{
    Fails,
    Lands,
    Passes
};

bool overlapsObstacle(const Stretch& stretch, float x, float bottom)
{
    for (const Box& box : stretch.obstacles)
    {
        if (x + stretch.runnerWidth > box.left && x < box.right && bottom < box.top)
        {
            return true;
        }
    }
    return false;
}

// One jump from `x` on ground at height `ground`. The runner meets the platforms where they stood
// before the tick's move and the obstacles where they stand after it, as the run screen's tick does.
Flight fly(const Stretch& stretch, float x, float ground, const std::vector<float>& arc, float& landing)
{
    for (size_t k = 1; k <= arc.size(); ++k)
    {
        const float bottom = ground + arc[k - 1];
        const float againstPlatforms = x + (k - 1) * stretch.step;
        const float againstObstacles = x + k * stretch.step;
        if (againstPlatforms >= stretch.platformRight)
        {
            return Flight::Passes;
        }
        if (overlapsObstacle(stretch, againstObstacles, bottom))
        {
            return Flight::Fails;
        }
        const bool falling = k > 1 && arc[k - 1] < arc[k - 2];
        if (againstPlatforms + stretch.runnerWidth > -MARGIN && bottom < 0)
        {
            const bool intoSide = againstPlatforms + stretch.runnerWidth - MARGIN <= -bottom;
            if (intoSide || !falling)
            {
                return Flight::Fails;
            }
            landing = againstObstacles;
            return Flight::Lands;
        }
        // Back on the predecessor: every take-off from there is tried on its own.
        if (againstPlatforms < stretch.predecessorRight && bottom < stretch.predecessorTop)
        {
            return Flight::Fails;
        }
    }
    return Flight::Fails;
}

// Depth first, longest jump first: a stretch that can be passed usually is after a few flights,
// and only a trap is searched through.
class Search
{
public:
    Search(const Stretch& stretch, const std::vector<std::vector<float>>& arcs) : stretch(stretch), arcs(arcs) {}

    // Take-offs from the predecessor fall every `step` pixels from `phase` before its right end;
    // only those from which some jump is still above the platform's top on reaching it are tried.
    bool passesAtPhase(float phase)
    {
        const float reach = longestReachAbove(-stretch.predecessorTop);
        for (float x = stretch.predecessorRight - 1 - phase;
             x + stretch.runnerWidth > stretch.predecessorLeft && x + reach + stretch.runnerWidth > -MARGIN;
             x -= stretch.step)
        {
            if (jumpFrom(x, stretch.predecessorTop))
            {
                return true;
            }
        }
        return false;
    }

private:
    const Stretch& stretch;
    const std::vector<std::vector<float>>& arcs;
    std::set<int> landed;

    // How far a jump gets while its bottom is still at least `height` above the take-off.
    float longestReachAbove(float height) const
    {
        size_t longest = 0;
        for (const std::vector<float>& arc : arcs)
        {
            for (size_t k = 0; k < arc.size(); ++k)
            {
                if (arc[k] >= height)
                {
                    longest = std::max(longest, k + 1);
                }
            }
        }
        return longest * stretch.step;
    }

    bool jumpFrom(float x, float ground)
    {
        for (auto arc = arcs.rbegin(); arc != arcs.rend(); ++arc)
        {
            float landing = 0;
            const Flight flight = fly(stretch, x, ground, *arc, landing);
            if (flight == Flight::Passes)
            {
                return true;
            }
            if (flight == Flight::Lands && landed.insert(static_cast<int>(std::floor(landing))).second &&
                runOnFrom(landing))
            {
                return true;
            }
        }
        return false;
    }

    // Standing on the platform: runs on, jumping from every tick, until an obstacle is in the way.
    bool runOnFrom(float x)
    {
        for (; !overlapsObstacle(stretch, x, 0); x += stretch.step)
        {
            if (x >= stretch.goal || x >= stretch.platformRight || jumpFrom(x, 0))
            {
                return true;
            }
        }
        return false;
    }
};

Stretch stretchOf(const Platform& predecessor, const Platform& platform, const std::vector<Obstacle>& obstacles,
                  float speed)
{
    const Player runner;
    Stretch stretch;
    stretch.predecessorLeft = predecessor.m_position.x - platform.m_position.x;
    stretch.predecessorRight = stretch.predecessorLeft + predecessor.width();
    stretch.predecessorTop = platform.m_position.y - predecessor.m_position.y;
    stretch.platformRight = static_cast<float>(platform.width());
    stretch.goal = 0;
    for (const Obstacle& obstacle : obstacles)
    {
        const float left = obstacle.m_position.x - platform.m_position.x;
        const float right = left + al_get_bitmap_width(obstacle.m_image);
        stretch.obstacles.push_back(
            Box{left - MARGIN, right + MARGIN, static_cast<float>(al_get_bitmap_height(obstacle.m_image))});
        stretch.goal = std::max(stretch.goal, right + MARGIN);
    }
    stretch.step = -speed;
    stretch.runnerWidth = static_cast<float>(runner.m_spriteW);
    return stretch;
}
}

bool JumpReach::canPass(const Platform& predecessor, const Platform& platform, const std::vector<Obstacle>& obstacles,
                        float speed)
{
    const Stretch stretch = stretchOf(predecessor, platform, obstacles, speed);
    for (float phase = 0; phase < stretch.step; phase += MARGIN)
    {
        Search search(stretch, arcs());
        if (!search.passesAtPhase(phase))
        {
            return false;
        }
    }
    return true;
}

// The world speeds up in the runner's update; a runner held on its feet shows by how much.
float JumpReach::speedAfter(float distance)
{
    const float worldSpeed = Allegro::PLAYER_VELOCITY;
    Player runner;
    for (float moved = 0; moved < distance && Allegro::PLAYER_VELOCITY < 0; moved -= Allegro::PLAYER_VELOCITY)
    {
        runner.m_onGround = true;
        runner.update();
    }
    const float reached = Allegro::PLAYER_VELOCITY;
    Allegro::PLAYER_VELOCITY = worldSpeed;
    return reached;
}

const std::vector<std::vector<float>>& JumpReach::arcs()
{
    // Holding on past the update where the runner ends the jump by itself changes nothing.
    static const std::vector<std::vector<float>> all = [] {
        std::vector<std::vector<float>> made{arcOfHold(0)};
        for (int hold = 1; arcOfHold(hold) != made.back(); ++hold)
        {
            made.push_back(arcOfHold(hold));
        }
        return made;
    }();
    return all;
}

// The runner as jump() leaves it, without the sound: rising, its jump frame's bottom on the
// take-off line. The world's speed-up in the runner's update is undone afterwards.
std::vector<float> JumpReach::arcOfHold(int hold)
{
    const float worldSpeed = Allegro::PLAYER_VELOCITY;
    Player runner;
    runner.m_position.y = 0;
    runner.m_jumpY0 = 0;
    runner.m_jumping = hold > 0;
    std::vector<float> arc;
    for (int update = 1; -runner.m_position.y > -DEEPEST_FALL; ++update)
    {
        runner.update();
        if (update == hold)
        {
            runner.cancelJump();
        }
        arc.push_back(-runner.m_position.y);
    }
    Allegro::PLAYER_VELOCITY = worldSpeed;
    return arc;
}

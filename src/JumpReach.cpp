#include "JumpReach.h"

#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "RunnerModel.h"
#include "allegro.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace
{
// Take-offs are tried at every whole pixel of where the ticks may fall; obstacles are widened and
// the lip moved by this much, so that a tick falling between two tried pixels cannot do worse.
const float MARGIN = 1.0f;

// A platform or an obstacle, measured from the platform's left edge and top: x to the right,
// heights upwards.
struct Surface
{
    float left;
    float right;
    float top;
};

struct Stretch
{
    Surface predecessor;
    Surface platform;
    // The hardest platform that may come after: as high above as the stream allows, as far off.
    Surface successor;
    // The obstacles on both.
    std::vector<Surface> obstacles;
    // Where the runner's left edge is past the platform's last obstacle.
    float goal;
    // The left edge of the predecessor's last obstacle, or with none the platform's lip: the first
    // thing a take-off must get past.
    float firstHurdle;
    float step;
    float runnerWidth;
};

enum class Flight
{
    Fails,
    LandsOnPredecessor,
    LandsOnPlatform,
    LandsOnSuccessor
};

bool overlapsObstacle(const Stretch& stretch, float x, float bottom)
{
    for (const Surface& box : stretch.obstacles)
    {
        if (x + stretch.runnerWidth > box.left && x < box.right && bottom < box.top)
        {
            return true;
        }
    }
    return false;
}

// The runner's bottom row reaches a platform's top row once its bottom edge is a pixel below it.
bool reachesTop(float bottom, const Surface& surface)
{
    return bottom <= surface.top - 1;
}

// Landing needs the runner's bottom to come down through the top; one that meets the platform
// lower, or rising, has run into its side or its underside.
Flight meet(const Stretch& stretch, const Surface& surface, float againstPlatforms, float bottom, bool falling,
            Flight landing)
{
    const float reachRight = againstPlatforms + stretch.runnerWidth - surface.left;
    const bool intoSide = RunnerModel::runsIntoSide(reachRight - MARGIN, surface.top - bottom);
    return intoSide || !falling ? Flight::Fails : landing;
}

// One jump from `x` on ground at height `ground`. The runner meets the platforms where they stood
// before the tick's move and the obstacles where they stand after it, as the run screen's tick does.
Flight fly(const Stretch& stretch, float x, float ground, const std::vector<float>& arc, float& landing)
{
    const Surface& predecessor = stretch.predecessor;
    const Surface& platform = stretch.platform;
    const Surface& successor = stretch.successor;
    for (size_t k = 1; k <= arc.size(); ++k)
    {
        const float bottom = ground + arc[k - 1];
        const float againstPlatforms = x + (k - 1) * stretch.step;
        landing = x + k * stretch.step;
        const bool falling = k > 1 && arc[k - 1] < arc[k - 2];
        const bool overPlatform = againstPlatforms + stretch.runnerWidth > platform.left - MARGIN &&
                                  againstPlatforms < platform.right;
        if (overlapsObstacle(stretch, landing, bottom))
        {
            return Flight::Fails;
        }
        if (againstPlatforms + stretch.runnerWidth > successor.left - MARGIN && reachesTop(bottom, successor))
        {
            return meet(stretch, successor, againstPlatforms, bottom, falling, Flight::LandsOnSuccessor);
        }
        if (overPlatform && reachesTop(bottom, platform))
        {
            return meet(stretch, platform, againstPlatforms, bottom, falling, Flight::LandsOnPlatform);
        }
        if (againstPlatforms < predecessor.right && reachesTop(bottom, predecessor))
        {
            return falling ? Flight::LandsOnPredecessor : Flight::Fails;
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

    // Ticks fall every `step` pixels, `phase` before the predecessor's right end. The runner may
    // stand on any of them before the predecessor's last obstacle; past it, only where it lands.
    bool passesAtPhase(float phase)
    {
        const Surface& predecessor = stretch.predecessor;
        const float tick = predecessor.right - 1 - phase;
        lastTakeOff = lastTakeOffToSuccessor(tick);
        const float reach = longestReachAbove(std::min(0.0f, -predecessor.top));
        for (float x = tick; x + stretch.runnerWidth > predecessor.left; x -= stretch.step)
        {
            const bool beforeHurdle = x + stretch.runnerWidth <= stretch.firstHurdle;
            const bool mayStart = beforeHurdle && !overlapsObstacle(stretch, x, predecessor.top);
            if (mayStart && jumpFrom(x, predecessor))
            {
                return true;
            }
            if (x + reach + stretch.runnerWidth < stretch.firstHurdle)
            {
                return false;
            }
        }
        return false;
    }

private:
    const Stretch& stretch;
    const std::vector<std::vector<float>>& arcs;
    std::set<std::pair<bool, int>> landed;
    // The furthest tick on the platform from which a jump reaches the successor.
    float lastTakeOff = std::numeric_limits<float>::lowest();

    // Searched from the platform's end back, over the ticks past its last obstacle.
    float lastTakeOffToSuccessor(float tick) const
    {
        const float onPlatform = std::floor((stretch.platform.right - 1 - tick) / stretch.step);
        for (float x = tick + onPlatform * stretch.step; x >= stretch.goal; x -= stretch.step)
        {
            for (const std::vector<float>& arc : arcs)
            {
                float landing = 0;
                if (fly(stretch, x, stretch.platform.top, arc, landing) == Flight::LandsOnSuccessor)
                {
                    return x;
                }
            }
        }
        return std::numeric_limits<float>::lowest();
    }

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

    // jumpFrom and runOnFrom call each other: every landing is run on from, and every tick of a
    // run is jumped from. For example at 4 px a tick, with the platform's obstacle at 500 to 540
    // and the goal at 600: jumpFrom(260, predecessor) tries the longest arc first, which lands on
    // the platform at 452. That landing is new, so runOnFrom(452, platform) stands there and calls
    // jumpFrom(452, platform), whose longest arc clears the obstacle and lands at 620; past the
    // goal, runOnFrom(620, platform) answers at once whether 620 is no later than the last tick
    // from which a jump reaches the successor. If it is later, jumpFrom(452) tries its shorter
    // arcs, then runOnFrom goes on to 456, 460 and so on until the runner meets the obstacle. A
    // landing already tried is not run on again, so the search ends.
    bool jumpFrom(float x, const Surface& ground)
    {
        for (auto arc = arcs.rbegin(); arc != arcs.rend(); ++arc)
        {
            float landing = 0;
            const Flight flight = fly(stretch, x, ground.top, *arc, landing);
            if (flight == Flight::LandsOnSuccessor)
            {
                return true;
            }
            if (flight == Flight::Fails)
            {
                continue;
            }
            const bool onPlatform = flight == Flight::LandsOnPlatform;
            const bool firstTime = landed.insert({onPlatform, static_cast<int>(std::floor(landing))}).second;
            if (firstTime && runOnFrom(landing, onPlatform ? stretch.platform : stretch.predecessor))
            {
                return true;
            }
        }
        return false;
    }

    // Standing: runs on, jumping from every tick, until an obstacle is in the way or the ground ends.
    bool runOnFrom(float x, const Surface& ground)
    {
        const bool onPlatform = &ground == &stretch.platform;
        for (; x < ground.right && !overlapsObstacle(stretch, x, ground.top); x += stretch.step)
        {
            if (onPlatform && x >= stretch.goal)
            {
                return x < lastTakeOff + stretch.step / 2;
            }
            if (jumpFrom(x, ground))
            {
                return true;
            }
        }
        return false;
    }
};

bool standsOn(const Obstacle& obstacle, const Platform& platform)
{
    const float x = obstacle.m_position.x;
    return obstacle.m_position.y + al_get_bitmap_height(obstacle.m_image) == platform.m_position.y &&
           x >= platform.m_position.x && x < platform.m_position.x + platform.width();
}

// The successor joins at the right edge on the first tick the platform's right end is on or past
// the line where it asks for one, which the world may have crossed by up to a tick's move.
float widestGap(const Platform& platform, float step)
{
    Platform probe = platform;
    probe.m_position.x = static_cast<float>(SCREEN_WIDTH - probe.width());
    while (!probe.needNew())
    {
        probe.m_position.x -= 1;
    }
    return SCREEN_WIDTH - (probe.m_position.x + probe.width()) + step;
}

Stretch stretchOf(const Platform& predecessor, const Platform& platform, const std::vector<Obstacle>& obstacles,
                  float speed)
{
    const Player runner;
    Stretch stretch;
    const float predecessorLeft = predecessor.m_position.x - platform.m_position.x;
    stretch.predecessor = Surface{predecessorLeft, predecessorLeft + predecessor.width(),
                                  platform.m_position.y - predecessor.m_position.y};
    stretch.platform = Surface{0, static_cast<float>(platform.width()), 0};
    const float successorLeft = stretch.platform.right + widestGap(platform, -speed);
    stretch.successor = Surface{successorLeft, std::numeric_limits<float>::max(), Player::MAX_JUMP_HEIGHT};
    stretch.goal = 0;
    float lastOnPredecessor = std::numeric_limits<float>::lowest();
    stretch.step = -speed;
    stretch.runnerWidth = static_cast<float>(runner.m_spriteW);
    for (const Obstacle& obstacle : obstacles)
    {
        const bool onPredecessor = standsOn(obstacle, predecessor);
        if (!onPredecessor && !standsOn(obstacle, platform))
        {
            continue;
        }
        const Surface& ground = onPredecessor ? stretch.predecessor : stretch.platform;
        const float left = obstacle.m_position.x - platform.m_position.x - MARGIN;
        const float right = left + al_get_bitmap_width(obstacle.m_image) + 2 * MARGIN;
        stretch.obstacles.push_back(Surface{left, right, ground.top + al_get_bitmap_height(obstacle.m_image)});
        if (onPredecessor)
        {
            lastOnPredecessor = std::max(lastOnPredecessor, left);
        }
        else
        {
            stretch.goal = std::max(stretch.goal, right);
        }
    }
    const bool predecessorClear = lastOnPredecessor == std::numeric_limits<float>::lowest();
    stretch.firstHurdle = predecessorClear ? stretch.platform.left : lastOnPredecessor;
    return stretch;
}
}

bool JumpReach::canPass(const Platform& predecessor, const Platform& platform, const std::vector<Obstacle>& obstacles,
                        float speed)
{
    const Stretch stretch = stretchOf(predecessor, platform, obstacles, speed);
    for (float phase = 0; phase < stretch.step; phase += MARGIN)
    {
        Search search(stretch, RunnerModel::arcs());
        if (!search.passesAtPhase(phase))
        {
            return false;
        }
    }
    return true;
}

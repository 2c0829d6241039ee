#include "JumpReach.h"

#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "RunnerModel.h"
#include "RunnerSheets.h"
#include "allegro.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace
{
// The most updates of flights one decision follows, over all the places ticks may fall: under a
// millisecond. A stretch that needs more is taken for a trap, and its large obstacle left out, so
// that no decision holds up a tick; the passable stretches of seeded runs need less but for a few.
const long FLIGHT_UPDATE_BUDGET = 170000;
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
    // How far the lowest obstacle on the predecessor stands above its top: a jump that is lower by
    // the time it comes to the first hurdle has run into it.
    float lowestOnPredecessor;
    float step;
    float runnerWidth;
    // A flight whose bottom gets this low is below every top by more than a tick's move: all it can
    // still meet is a side.
    float floor;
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
// Each update followed is taken from `budget`.
Flight fly(const Stretch& stretch, float x, float ground, const std::vector<float>& arc, float& landing, long& budget)
{
    const Surface& predecessor = stretch.predecessor;
    const Surface& platform = stretch.platform;
    const Surface& successor = stretch.successor;
    for (size_t k = 1; k <= arc.size(); ++k)
    {
        --budget;
        const float bottom = ground + arc[k - 1];
        const float againstPlatforms = x + (k - 1) * stretch.step;
        landing = x + k * stretch.step;
        if (bottom < stretch.floor)
        {
            return Flight::Fails;
        }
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
    Search(const Stretch& stretch, const std::vector<std::vector<float>>& arcs, long& budget)
        : stretch(stretch), arcs(arcs), budget(budget)
    {
    }

    // Ticks fall every `step` pixels, `phase` before the predecessor's right end. The runner may
    // stand on any of them before the predecessor's last obstacle; past it, only where it lands.
    bool passesAtPhase(float phase)
    {
        const Surface& predecessor = stretch.predecessor;
        const float tick = predecessor.right - 1 - phase;
        firstTick = tick;
        lastTakeOff = lastTakeOffToSuccessor(tick);
        const float reach = longestReachAbove(std::max(std::min(0.0f, -predecessor.top), stretch.lowestOnPredecessor));
        for (float x = tick; x + stretch.runnerWidth > predecessor.left; x -= stretch.step)
        {
            const bool beforeHurdle = x + stretch.runnerWidth <= stretch.firstHurdle;
            const bool mayStart = beforeHurdle && !overlapsObstacle(stretch, x, predecessor.top);
            if (mayStart && firstStandAt(x, false) && jumpFrom(x, predecessor))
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
    long& budget;
    std::set<std::pair<bool, int>> landed;
    // Every tick stood at, on the platform or not, counted from `firstTick`: everything a jump from
    // there reaches has been tried once, and a run that comes to it goes on the same way from there.
    // Counted, as the same tick reached along two ways may differ in its last bits.
    std::set<std::pair<bool, long>> stood;
    float firstTick = 0;
    // The furthest tick on the platform from which a jump reaches the successor.
    float lastTakeOff = std::numeric_limits<float>::lowest();

    // Searched from the platform's end back, over the ticks past its last obstacle.
    float lastTakeOffToSuccessor(float tick)
    {
        const float onPlatform = std::floor((stretch.platform.right - 1 - tick) / stretch.step);
        for (float x = tick + onPlatform * stretch.step; x >= stretch.goal; x -= stretch.step)
        {
            for (const std::vector<float>& arc : arcs)
            {
                float landing = 0;
                if (fly(stretch, x, stretch.platform.top, arc, landing, budget) == Flight::LandsOnSuccessor)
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
            if (budget <= 0)
            {
                return false;
            }
            const Flight flight = fly(stretch, x, ground.top, *arc, landing, budget);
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
            if (!firstStandAt(x, onPlatform))
            {
                return false;
            }
            if (jumpFrom(x, ground))
            {
                return true;
            }
        }
        return false;
    }

    bool firstStandAt(float x, bool onPlatform)
    {
        return stood.insert({onPlatform, std::lround((x - firstTick) / stretch.step)}).second;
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
    stretch.lowestOnPredecessor = std::numeric_limits<float>::max();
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
            stretch.lowestOnPredecessor =
                std::min(stretch.lowestOnPredecessor, static_cast<float>(al_get_bitmap_height(obstacle.m_image)));
        }
        else
        {
            stretch.goal = std::max(stretch.goal, right);
        }
    }
    const bool predecessorClear = lastOnPredecessor == std::numeric_limits<float>::lowest();
    stretch.firstHurdle = predecessorClear ? stretch.platform.left : lastOnPredecessor;
    if (predecessorClear)
    {
        stretch.lowestOnPredecessor = std::numeric_limits<float>::lowest();
    }
    stretch.floor = std::min(stretch.predecessor.top, stretch.platform.top) - RunnerSheets::JUMP_FRAME_HEIGHT -
                    stretch.step - MARGIN;
    return stretch;
}
}

bool JumpReach::canPass(const Platform& predecessor, const Platform& platform, const std::vector<Obstacle>& obstacles,
                        float speed)
{
    const Stretch stretch = stretchOf(predecessor, platform, obstacles, speed);
    long budget = FLIGHT_UPDATE_BUDGET;
    for (float phase = 0; phase < stretch.step; phase += MARGIN)
    {
        Search search(stretch, RunnerModel::arcs(), budget);
        if (!search.passesAtPhase(phase))
        {
            return false;
        }
    }
    return true;
}

#include "HazardEscape.h"

#include "IceSpike.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "RunnerModel.h"
#include "RunnerSheets.h"
#include "SnowBall.h"
#include "allegro.h"

#include <algorithm>

namespace
{
using Box = RunnerModel::Box;
using Contact = RunnerModel::Contact;

class Search
{
public:
    Search(const Player& runner, const std::vector<Platform>& platforms, const std::vector<Obstacle>& obstacles,
           const HazardEscape::Hazards& hazards)
        : runner(runner),
          platforms(platforms),
          column(std::max(static_cast<float>(RunnerSheets::FRAME_WIDTH), static_cast<float>(runner.m_spriteW)))
    {
        if (hazards.ball != nullptr)
        {
            followBall(*hazards.ball, hazards.ballMoved);
        }
        if (hazards.spike != nullptr)
        {
            followSpike(*hazards.spike);
        }
        for (const Path& path : paths)
        {
            escapedTick = std::max(escapedTick, path.passedTick);
        }
        escapedTick = std::max(escapedTick, goesOnUntil(obstacles));
        lastTick = escapedTick + longestFlight;
        placeWorld(obstacles);
    }

    bool escapes()
    {
        const Box now{runner.m_position.x, runner.m_position.y, static_cast<float>(runner.m_spriteW),
                      static_cast<float>(runner.m_spriteH)};
        if (hitsSomething(0, now))
        {
            return false;
        }
        size_t platform = 0;
        const Contact contact = firstContact(0, now, platform);
        if (contact == Contact::Side)
        {
            return false;
        }
        const bool falling = runner.m_velocity.y > 0;
        if (contact == Contact::Top && (runner.m_onGround || falling))
        {
            return standsFrom(0, platform);
        }
        if (contact == Contact::Top)
        {
            return false;
        }
        if (runner.m_onGround)
        {
            return flies(0, now, RunnerModel::arcs().front());
        }
        for (const std::vector<float>& arc : RunnerModel::arcsFrom(runner))
        {
            if (flies(0, now, arc))
            {
                return true;
            }
        }
        return false;
    }

private:
    struct Frame
    {
        float width;
        float height;
    };

    struct PlacedPlatform
    {
        size_t index;
        Box box;
    };

    // Where a hazard is at each tick's runner test, up to the first tick from which it can no longer
    // touch the runner.
    struct Path
    {
        std::vector<Box> boxes;
        int passedTick;
    };

    const Player& runner;
    std::vector<Platform> platforms;
    static constexpr Frame running{RunnerSheets::FRAME_WIDTH, RunnerSheets::RUN_FRAME_HEIGHT};
    static constexpr Frame jumping{RunnerSheets::FRAME_WIDTH, RunnerSheets::JUMP_FRAME_HEIGHT};
    // The first tick at which a standing runner has escaped: no hazard can touch it any more and it
    // has gone on far enough (goesOnUntil); and the last tick followed.
    int escapedTick = 0;
    const int longestFlight = RunnerModel::longestFlight();
    const int longestAirTime = RunnerModel::longestAirTime();
    int lastTick = 0;
    RunnerModel::SpeedForecast speeds{Allegro::PLAYER_VELOCITY};
    std::vector<Path> paths;
    // Where each tick's pass meets the platforms in the runner's column, and where the obstacles in
    // it stand when they are tested.
    std::vector<std::vector<PlacedPlatform>> platformBoxes;
    std::vector<std::vector<Box>> obstacleBoxes;
    // For each tick, the first tick from it on that is not quiet.
    std::vector<int> nextBusy;
    // As wide as any of the runner's frames.
    const float column;
    std::vector<bool> visited;

    // The ball's box at each tick's runner test, bounced by the platforms as the pass does; a ball
    // this tick's update has moved already is tested where it is.
    void followBall(SnowBall ball, bool moved)
    {
        const RunnerModel::KeptWorldSpeed kept;
        std::vector<Platform> moving = platforms;
        paths.emplace_back();
        for (int tick = 0;; ++tick)
        {
            Allegro::PLAYER_VELOCITY = speeds.at(tick);
            if (tick > 0 || !moved)
            {
                ball.update();
            }
            if (follows(tick, Box{ball.m_position.x, ball.m_position.y, static_cast<float>(ball.m_spriteW),
                                  static_cast<float>(ball.m_spriteH)}))
            {
                break;
            }
            for (Platform& platform : moving)
            {
                if (ball.collide(platform))
                {
                    ball.bounce();
                }
                platform.update();
            }
        }
    }

    // The spike's box at each tick's runner test: nothing steers it once it is in the window.
    void followSpike(IceSpike spike)
    {
        const RunnerModel::KeptWorldSpeed kept;
        paths.emplace_back();
        for (int tick = 0;; ++tick)
        {
            Allegro::PLAYER_VELOCITY = speeds.at(tick);
            spike.fly();
            if (follows(tick, Box{spike.m_position.x, spike.m_position.y, static_cast<float>(spike.m_spriteW),
                                  static_cast<float>(spike.m_spriteH)}))
            {
                break;
            }
        }
    }

    // Notes the newest hazard's box of this tick; true once it has passed the runner or left the window.
    bool follows(int tick, const Box& box)
    {
        Path& path = paths.back();
        path.boxes.push_back(box);
        path.passedTick = tick;
        return RunnerModel::hasPassed(box, runner.m_position.x);
    }

    // An escape goes on until the runner stands past every obstacle now in the world and on the
    // newest platform: one that ends before then may have left the runner where it cannot get past
    // them, or up or across to that platform.
    int goesOnUntil(const std::vector<Obstacle>& obstacles)
    {
        float rightmost = platforms.back().m_position.x;
        for (const Box& box : boxesOf(obstacles))
        {
            rightmost = std::max(rightmost, box.x + box.width);
        }
        return reachesRunnerAt(rightmost);
    }

    // The first tick at whose test a place that moves with the world, now at `x`, is at or left of
    // the runner's left edge. A stopped world stays stopped and brings nothing nearer.
    int reachesRunnerAt(float x)
    {
        if (speeds.at(0) == 0)
        {
            return 0;
        }
        int tick = 0;
        for (float place = x + speeds.at(0); place > runner.m_position.x; place += speeds.at(tick))
        {
            ++tick;
        }
        return tick;
    }

    // Only what comes into the runner's column is kept: nothing else can touch it.
    void placeWorld(const std::vector<Obstacle>& obstacles)
    {
        visited.assign((lastTick + 1) * platforms.size(), false);
        std::vector<Box> platformsNow = boxesOf(platforms);
        std::vector<Box> obstaclesNow = boxesOf(obstacles);
        for (int tick = 0; tick <= lastTick; ++tick)
        {
            const float speed = speeds.at(tick);
            platformBoxes.emplace_back();
            for (size_t index = 0; index < platformsNow.size(); ++index)
            {
                Box& box = platformsNow[index];
                if (inColumn(box))
                {
                    platformBoxes.back().push_back(PlacedPlatform{index, box});
                }
                box.x += speed;
            }
            obstacleBoxes.emplace_back();
            for (Box& box : obstaclesNow)
            {
                box.x += speed;
                if (inColumn(box))
                {
                    obstacleBoxes.back().push_back(box);
                }
            }
        }
        markQuietTicks();
    }

    static std::vector<Box> boxesOf(const std::vector<Platform>& platforms)
    {
        std::vector<Box> boxes;
        for (const Platform& platform : platforms)
        {
            boxes.push_back(Box{platform.m_position.x, platform.m_position.y, static_cast<float>(platform.width()),
                                static_cast<float>(platform.tileHeight())});
        }
        return boxes;
    }

    static std::vector<Box> boxesOf(const std::vector<Obstacle>& obstacles)
    {
        std::vector<Box> boxes;
        for (const Obstacle& obstacle : obstacles)
        {
            boxes.push_back(Box{obstacle.m_position.x, obstacle.m_position.y,
                                static_cast<float>(al_get_bitmap_width(obstacle.m_image)),
                                static_cast<float>(al_get_bitmap_height(obstacle.m_image))});
        }
        return boxes;
    }

    bool inColumn(const Box& box) const
    {
        return RunnerModel::overlap(box, Box{runner.m_position.x, box.y, column, box.height});
    }

    // A tick is quiet when the hazard and every obstacle are out of the runner's column and the
    // platforms in it are those of the tick before: a jump over quiet ticks only comes back down
    // where waiting would have left the runner.
    void markQuietTicks()
    {
        nextBusy.assign(lastTick + 2, lastTick + 1);
        for (int tick = lastTick; tick >= 0; --tick)
        {
            const bool hazardNear = std::any_of(paths.begin(), paths.end(), [&](const Path& path) {
                return tick <= path.passedTick && inColumn(path.boxes[tick]);
            });
            const bool samePlatforms = tick > 0 && samePlaces(platformBoxes[tick], platformBoxes[tick - 1]);
            const bool busy = hazardNear || !obstacleBoxes[tick].empty() || !samePlatforms;
            nextBusy[tick] = busy ? tick : nextBusy[tick + 1];
        }
    }

    static bool samePlaces(const std::vector<PlacedPlatform>& now, const std::vector<PlacedPlatform>& before)
    {
        return std::equal(now.begin(), now.end(), before.begin(), before.end(),
                          [](const PlacedPlatform& a, const PlacedPlatform& b) { return a.index == b.index; });
    }

    Box runnerBox(float top, const Frame& frame) const
    {
        return Box{runner.m_position.x, top, frame.width, frame.height};
    }

    bool hitsSomething(int tick, const Box& box) const
    {
        for (const Path& path : paths)
        {
            if (tick <= path.passedTick && RunnerModel::overlap(box, path.boxes[tick]))
            {
                return true;
            }
        }
        for (const Box& obstacle : obstacleBoxes[tick])
        {
            if (RunnerModel::overlap(box, obstacle))
            {
                return true;
            }
        }
        return box.y > SCREEN_HEIGHT;
    }

    // The first platform in list order the box touches, and how.
    Contact firstContact(int tick, const Box& box, size_t& platform) const
    {
        for (const PlacedPlatform& placed : platformBoxes[tick])
        {
            const Contact contact = RunnerModel::contactOf(box, placed.box);
            if (contact != Contact::None)
            {
                platform = placed.index;
                return contact;
            }
        }
        return Contact::None;
    }

    // Waiting first, then every jump, the longest first.
    bool standsFrom(int tick, size_t platform)
    {
        const size_t state = tick * platforms.size() + platform;
        if (visited[state])
        {
            return false;
        }
        visited[state] = true;
        const float top = RunnerModel::standingTop(platforms[platform].m_position.y);
        const Box box = runnerBox(top, running);
        if (hitsSomething(tick, box))
        {
            return false;
        }
        if (tick >= escapedTick)
        {
            return true;
        }
        if (waits(tick + 1, platform, box))
        {
            return true;
        }
        if (nextBusy[tick + 1] > tick + longestAirTime)
        {
            return false;
        }
        const Box takeOff = runnerBox(RunnerModel::takeOffTop(platforms[platform].m_position.y), jumping);
        const std::vector<std::vector<float>>& arcs = RunnerModel::arcs();
        for (auto arc = arcs.rbegin(); arc != arcs.rend(); ++arc)
        {
            if (flies(tick, takeOff, *arc))
            {
                return true;
            }
        }
        return false;
    }

    // The runner stays on its platform while it touches it from above, and walks off its end.
    bool waits(int tick, size_t platform, const Box& box)
    {
        size_t touched = 0;
        const Contact contact = firstContact(tick, box, touched);
        if (contact == Contact::Side)
        {
            return false;
        }
        if (contact == Contact::Top)
        {
            return touched == platform && standsFrom(tick, platform);
        }
        return !hitsSomething(tick, box) && flies(tick, box, RunnerModel::arcs().front());
    }

    // A flight whose box at tick `from` is `start`: after each further update the box is as high
    // as the arc says above it, and it lands on the first platform it comes down onto.
    bool flies(int from, const Box& start, const std::vector<float>& arc)
    {
        float previous = 0;
        for (size_t update = 1; update <= arc.size(); ++update)
        {
            const int tick = from + static_cast<int>(update);
            if (tick > lastTick)
            {
                return false;
            }
            const float height = arc[update - 1];
            const Box box{start.x, start.y - height, start.width, start.height};
            const bool falling = height < previous;
            previous = height;
            if (hitsSomething(tick, box))
            {
                return false;
            }
            size_t platform = 0;
            const Contact contact = firstContact(tick, box, platform);
            if (contact == Contact::Side || (contact == Contact::Top && !falling))
            {
                return false;
            }
            if (contact == Contact::Top)
            {
                return standsFrom(tick, platform);
            }
        }
        return false;
    }
};
}

bool HazardEscape::escapable(const Player& runner, const std::vector<Platform>& platforms,
                             const std::vector<Obstacle>& obstacles, const SnowBall& ball)
{
    Hazards hazards;
    hazards.ball = &ball;
    return escapable(runner, platforms, obstacles, hazards);
}

bool HazardEscape::escapable(const Player& runner, const std::vector<Platform>& platforms,
                             const std::vector<Obstacle>& obstacles, const IceSpike& spike)
{
    Hazards hazards;
    hazards.spike = &spike;
    return escapable(runner, platforms, obstacles, hazards);
}

bool HazardEscape::escapable(const Player& runner, const std::vector<Platform>& platforms,
                             const std::vector<Obstacle>& obstacles, const Hazards& hazards)
{
    Search search(runner, platforms, obstacles, hazards);
    return search.escapes();
}

// The rest of the tick moves the obstacles at this tick's speed, and the next one starts with the
// runner's update. A runner that update drops out of the window escapes nothing.
bool HazardEscape::escapableFromNextTick(const Player& runner, const std::vector<Platform>& platforms,
                                         const std::vector<Obstacle>& obstacles, const Hazards& hazards)
{
    if (runner.m_position.y + runner.m_velocity.y > SCREEN_HEIGHT)
    {
        return false;
    }
    const RunnerModel::KeptWorldSpeed kept;
    std::vector<Obstacle> moved = obstacles;
    for (Obstacle& obstacle : moved)
    {
        obstacle.update();
    }
    Player next = runner;
    next.update();
    return escapable(next, platforms, moved, hazards);
}

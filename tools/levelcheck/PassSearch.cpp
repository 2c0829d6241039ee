#include "PassSearch.h"

#include "RunAccess.h"
#include "RunnerModel.h"
#include "StateBits.h"
#include "allegro.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <set>
#include <tuple>

namespace
{
// A runner put with its bottom row on a platform's top row lands on its first update.
const int SETTLING_TICKS = 1;
// Platforms after the second one that are put in place, so that none is drawn at random.
const size_t PLATFORMS_AFTER_SECOND = 2;
// How far before the hazard is decided the runner may be put standing.
const int LONGEST_LOOKBACK = 120;
// Ticks recorded past the start of a hazard search, so that every platform it meets is the level's.
const int SEARCH_TICKS = 600;
const size_t NOT_UNDER = static_cast<size_t>(-1);

// Two standing states with one key play on alike.
struct StandingKey
{
    uint32_t markerX;
    uint32_t runnerY;
    uint32_t worldSpeed;
    int runnerState;
    int hitUpdates;
    size_t obstacles;
    const void* runnerImage;
    int tick;
    uint32_t ballX;
    uint32_t ballY;
    uint32_t spikeY;
    bool hazardDone;

    auto fields() const
    {
        return std::tie(markerX, runnerY, worldSpeed, runnerState, hitUpdates, obstacles, runnerImage, tick, ballX,
                        ballY, spikeY, hazardDone);
    }

    bool operator<(const StandingKey& other) const { return fields() < other.fields(); }
};

// The number a seeded rand gives first on the run screen's next update is the snowfall's, then the
// snowball's: the first seed that starts a snowball and nothing else on a fresh run.
unsigned seedStartingABall()
{
    GameScreen probe;
    RunAccess access(probe);
    probe.newGame();
    for (unsigned seed = 1;; ++seed)
    {
        access.clearHazards();
        access.markBallUnstarted();
        const std::vector<Platform> platforms = access.platforms();
        srand(seed);
        probe.update();
        if (access.ballStarted() && !access.icespikeActive() && !access.snowing())
        {
            return seed;
        }
        access.platforms() = platforms;
    }
}

// The last pixel column of a hazard is left of the runner's first: it can no longer touch it.
bool hasPassed(float left, int width, const Player& runner)
{
    return left + width <= runner.m_position.x;
}

StandingKey keyOf(float markerX, const Player& runner, float worldSpeed, size_t obstacles, int tick,
                  const SnowBall& ball, const IceSpike& spike, bool hazardDone)
{
    return StandingKey{bitsOf(markerX),
                       bitsOf(runner.m_position.y),
                       bitsOf(worldSpeed),
                       runner.m_state,
                       hitUpdates(runner),
                       obstacles,
                       runner.m_image,
                       tick,
                       bitsOf(ball.m_position.x),
                       bitsOf(ball.m_position.y),
                       bitsOf(spike.m_position.y),
                       hazardDone};
}
}

bool stretchOf(const Level& level, size_t from, size_t second, size_t passedOnFirst, bool withObstacles,
               Stretch& stretch)
{
    const size_t last = second + PLATFORMS_AFTER_SECOND;
    if (from >= second || last >= level.platforms.size())
    {
        return false;
    }
    const LevelPlatform& first = level.platforms[from];
    double start = first.left;
    for (size_t i = 0; i < passedOnFirst; ++i)
    {
        start = first.obstacleLefts[i] + al_get_bitmap_width(first.obstacles[i].m_image);
    }
    size_t tick = SETTLING_TICKS;
    while (tick < level.ticks.size() && level.runnerX + level.ticks[tick].scrolled < start)
    {
        ++tick;
    }
    if (tick == level.ticks.size())
    {
        return false;
    }
    tick -= SETTLING_TICKS;
    const LevelTick& now = level.ticks[tick];
    const LevelPlatform& target = level.platforms[second];
    stretch = Stretch{{}, {}, now.velocity, now.accel, std::numeric_limits<float>::lowest(),
                      static_cast<float>(target.left - level.platforms[last].left)};
    for (size_t i = from; i <= last; ++i)
    {
        const LevelPlatform& recorded = level.platforms[i];
        stretch.platforms.push_back(recorded.platform);
        stretch.platforms.back().m_position.x = static_cast<float>(recorded.left - now.scrolled);
        if (!withObstacles)
        {
            continue;
        }
        for (size_t k = (i == from) ? passedOnFirst : 0; k < recorded.obstacles.size(); ++k)
        {
            stretch.obstacles.push_back(recorded.obstacles[k]);
            stretch.obstacles.back().m_position.x = static_cast<float>(recorded.obstacleLefts[k] - now.scrolled);
        }
    }
    for (size_t k = 0; k < target.obstacles.size() && withObstacles; ++k)
    {
        const double obstacleEnd = target.obstacleLefts[k] + al_get_bitmap_width(target.obstacles[k].m_image);
        stretch.goal = std::max(stretch.goal, static_cast<float>(obstacleEnd - target.left));
    }
    return true;
}

PassSearch::PassSearch(GameScreen& screen)
    : screen(screen),
      maxHold(RunnerModel::maxHold()),
      ballSeed(seedStartingABall())
{
}

PassSearch::Progress PassSearch::restore(const State& state)
{
    RunAccess access(screen);
    screen.player = state.player;
    access.platforms() = state.platforms;
    access.obstacles() = state.obstacles;
    Allegro::PLAYER_VELOCITY = state.velocity;
    Allegro::PLAYER_ACCEL = state.accel;
    marker = state.marker;
    tick = state.tick;
    access.snowball() = state.hazards.snowball;
    access.icespike() = state.hazards.icespike;
    access.snowballActive() = state.hazards.snowballActive;
    access.icespikeActive() = state.hazards.icespikeActive;
    return state.hazards.progress;
}

PassSearch::State PassSearch::capture(const Progress& progress) const
{
    RunAccess access(screen);
    const Hazards hazards{access.snowball(), access.icespike(), access.snowballActive(), access.icespikeActive(),
                          progress};
    return State{screen.player, access.platforms(), access.obstacles(), Allegro::PLAYER_VELOCITY,
                 Allegro::PLAYER_ACCEL, marker, tick, hazards};
}

// Platforms leave only at the front and join only at the back, at the right edge.
void PassSearch::step(const Trial& trial, Progress& progress)
{
    const std::vector<Platform>& platforms = RunAccess(screen).platforms();
    const size_t before = platforms.size();
    const LevelHazard* tested = trial.tested;
    const bool ballStartsNow =
        tested != nullptr && !trial.withoutHazard && tested->kind == Hazard::Snowball && tick + 1 == tested->start;
    if (ballStartsNow)
    {
        srand(ballSeed);
    }
    screen.update();
    ++tick;
    const size_t joined = platforms.back().m_position.x == SCREEN_WIDTH ? 1 : 0;
    // The marker indexes a platform: it moves back by the number that left the front, the count
    // before the tick plus the one that joined less the count after it.
    marker -= before + joined - platforms.size();
    keepTestedHazard(trial, progress);
    ++updateCount;
}

// Only the tested hazard stays in play, until it has passed the runner or left play.
void PassSearch::keepTestedHazard(const Trial& trial, Progress& progress)
{
    RunAccess access(screen);
    const LevelHazard* tested = trial.tested;
    bool ball = false;
    bool spike = false;
    if (tested != nullptr && !progress.done && trial.withoutHazard)
    {
        progress.done = tick >= trial.referenceDone;
    }
    else if (tested != nullptr && !progress.done)
    {
        const Player& runner = screen.player;
        const SnowBall& snowball = access.snowball();
        const IceSpike& icespike = access.icespike();
        const bool ballStarted = tick >= tested->start;
        ball = tested->kind == Hazard::Snowball && ballStarted && access.snowballActive() &&
               !hasPassed(snowball.m_position.x, snowball.m_spriteW, runner);
        spike = tested->kind == Hazard::IceSpike && access.icespikeActive() && icespike.inPlay() &&
                !hasPassed(icespike.m_position.x, icespike.m_spriteW, runner);
        const bool ballDecidedNow = tested->kind == Hazard::Snowball && tick == tested->start;
        const bool spikeTakenOut = tested->kind == Hazard::IceSpike && !icespike.inPlay();
        progress.leftOut = progress.leftOut || (ballDecidedNow && !access.snowballActive()) || spikeTakenOut;
        progress.done = tested->kind == Hazard::Snowball ? ballStarted && !ball : !spike;
    }
    access.clearHazards();
    access.snowballActive() = ball;
    access.icespikeActive() = spike;
}

PassSearch::Hazards PassSearch::noHazards() const
{
    RunAccess access(screen);
    return Hazards{access.snowball(), access.icespike(), false, false, Progress{false, false}};
}

// A side hit stops the world for good.
bool PassSearch::failed() const
{
    return !screen.player.m_alive || Allegro::PLAYER_VELOCITY == 0;
}

// The runner is put with its bottom row on the top row of platform `under` and lands on its first update.
bool PassSearch::standOn(const State& placed, size_t under, State& standing)
{
    State start = placed;
    start.player = Player();
    start.player.m_position.y = RunnerModel::standingTop(placed.platforms[under].m_position.y);
    Progress progress = restore(start);
    const Trial untested{nullptr, false, 0};
    for (int settling = 0; settling < SETTLING_TICKS; ++settling)
    {
        step(untested, progress);
    }
    standing = capture(progress);
    return !failed() && screen.player.m_onGround;
}

// Keys are pressed between updates: the jump before the first, the release after `hold` of them.
bool PassSearch::nextStanding(const State& from, int hold, const Trial& trial, State& landed)
{
    Progress progress = restore(from);
    if (hold != NO_JUMP)
    {
        screen.player.jump();
    }
    if (hold == 0)
    {
        screen.player.cancelJump();
    }
    for (int update = 1; update <= LONGEST_FLIGHT; ++update)
    {
        step(trial, progress);
        if (update == hold)
        {
            screen.player.cancelJump();
        }
        if (failed())
        {
            return false;
        }
        if (screen.player.m_onGround)
        {
            landed = capture(progress);
            return true;
        }
    }
    return false;
}

float PassSearch::secondLeft(const State& state, const Stretch& stretch) const
{
    return state.platforms[state.marker].m_position.x + stretch.secondFromMarker;
}

bool PassSearch::isPast(const State& state, const Stretch& stretch) const
{
    const Player& runner = state.player;
    const float onSecond = 1.0f - runner.m_spriteW;
    return secondLeft(state, stretch) + std::max(stretch.goal, onSecond) <= runner.m_position.x;
}

// Best first: the standing state furthest along the level is tried next, so an easy try ends after
// a handful of flights and only a trap is searched to the end. A goal reached only because the run
// screen left the hazard out ends no search: one with the hazard in play may follow.
template <typename Further, typename Reached>
Escape PassSearch::search(const State& start, const Trial& trial, Further further, Reached reached)
{
    std::priority_queue<State, std::vector<State>, decltype(further)> open(further);
    std::set<StandingKey> seen;
    bool foundLeftOut = false;
    const auto visit = [&](const State& state) {
        const Hazards& hazards = state.hazards;
        const StandingKey key =
            keyOf(state.platforms[state.marker].m_position.x, state.player, state.velocity,
                  state.obstacles.size(), state.tick, hazards.snowball, hazards.icespike, hazards.progress.done);
        if (seen.insert(key).second)
        {
            open.push(state);
        }
    };
    visit(start);
    while (!open.empty())
    {
        const State current = open.top();
        open.pop();
        if (reached(current) && !current.hazards.progress.leftOut)
        {
            return Escape::InPlay;
        }
        if (reached(current))
        {
            foundLeftOut = true;
            continue;
        }
        for (int hold = NO_JUMP; hold <= maxHold; ++hold)
        {
            State landed;
            if (nextStanding(current, hold, trial, landed))
            {
                visit(landed);
            }
        }
    }
    return foundLeftOut ? Escape::LeftOut : Escape::None;
}

bool PassSearch::passes(const Stretch& stretch)
{
    updateCount = 0;
    tick = 0;
    srand(0);
    State start;
    const State placed{Player(), stretch.platforms, stretch.obstacles, stretch.velocity, stretch.accel,
                       stretch.platforms.size() - 1, 0, noHazards()};
    if (!standOn(placed, 0, start))
    {
        return false;
    }
    const auto further = [this, &stretch](const State& a, const State& b) {
        return secondLeft(a, stretch) > secondLeft(b, stretch);
    };
    const Trial untested{nullptr, false, 0};
    const auto past = [this, &stretch](const State& state) { return isPast(state, stretch); };
    return search(start, untested, further, past) != Escape::None;
}

// The level as it stands after the update of tick `at`, with the runner standing on the platform
// under it, if it can stand there.
bool PassSearch::standingAt(const Level& level, int at, State& standing)
{
    const size_t reach = static_cast<size_t>(at) + SEARCH_TICKS;
    if (at < 1 || reach >= level.ticks.size())
    {
        return false;
    }
    const LevelTick& before = level.ticks[at - 1];
    const double ahead = level.ticks[reach].scrolled + SCREEN_WIDTH;
    State placed{Player(), {}, {}, before.velocity, before.accel, 0, at - 1, noHazards()};
    const float runnerRight = level.runnerX + placed.player.m_spriteW;
    size_t under = NOT_UNDER;
    for (const LevelPlatform& platform : level.platforms)
    {
        const double left = platform.left - before.scrolled;
        if (platform.right() - before.scrolled <= 0 || left > ahead)
        {
            continue;
        }
        if (under == NOT_UNDER && left < runnerRight && platform.right() - before.scrolled > level.runnerX)
        {
            under = placed.platforms.size();
        }
        placed.platforms.push_back(platform.platform);
        placed.platforms.back().m_position.x = static_cast<float>(left);
        for (size_t k = 0; k < platform.obstacles.size(); ++k)
        {
            placed.obstacles.push_back(platform.obstacles[k]);
            placed.obstacles.back().m_position.x = static_cast<float>(platform.obstacleLefts[k] - before.scrolled);
        }
    }
    if (under == NOT_UNDER)
    {
        return false;
    }
    placed.marker = placed.platforms.size() - 1;
    return standOn(placed, under, standing);
}

// Steered one pixel a tick towards the runner's centre from its launch to tick `to`, at the world's
// recorded speeds.
IceSpike PassSearch::steeredSpike(const Level& level, const LevelHazard& hazard, int to, float runnerCentre) const
{
    const RunnerModel::KeptWorldSpeed kept;
    IceSpike spike = RunAccess(screen).icespike();
    spike.init();
    spike.m_position.y = hazard.launchY;
    for (int t = hazard.start; t <= to; ++t)
    {
        Allegro::PLAYER_VELOCITY = level.ticks[t].velocity;
        spike.update(runnerCentre);
    }
    return spike;
}

// A start from which every play fails even without the hazard says nothing of the hazard: the
// search then starts from an earlier standing tick.
Escape PassSearch::escapes(const Level& level, const LevelHazard& hazard)
{
    updateCount = 0;
    const bool ball = hazard.kind == Hazard::Snowball;
    if (!ball && hazard.entry == 0)
    {
        return Escape::NotSearched;
    }
    const int decided = ball ? hazard.start : hazard.entry - 1;
    const int earliest = std::max(decided - LONGEST_LOOKBACK, ball ? 0 : hazard.start + 1);
    for (int at = decided - 1; at >= earliest; --at)
    {
        State start;
        if (!standingAt(level, at, start))
        {
            continue;
        }
        if (!ball)
        {
            const Player& runner = start.player;
            const float centre = runner.m_position.y + runner.m_spriteH / 2;
            start.hazards.icespike = steeredSpike(level, hazard, at, centre);
            start.hazards.icespikeActive = true;
        }
        const Escape escape = searchEscape(start, Trial{&hazard, false, 0});
        if (escape != Escape::None)
        {
            return escape;
        }
        State bare = start;
        bare.hazards.icespikeActive = false;
        const Trial without{&hazard, true, passingTick(level, hazard, start)};
        const bool escapedWithout = searchEscape(bare, without) != Escape::None;
        if (escapedWithout)
        {
            return Escape::None;
        }
    }
    return Escape::NotSearched;
}

Escape PassSearch::searchEscape(const State& start, const Trial& trial)
{
    srand(0);
    const auto further = [](const State& a, const State& b) { return a.tick < b.tick; };
    return search(start, trial, further, [](const State& state) { return state.hazards.progress.done; });
}

// The first tick after which the tested hazard, flying at the recorded speeds, is past the runner;
// a snowball that falls out of the window earlier is taken as passing all the same.
int PassSearch::passingTick(const Level& level, const LevelHazard& hazard, const State& start) const
{
    const RunnerModel::KeptWorldSpeed kept;
    SnowBall ball = start.hazards.snowball;
    IceSpike spike = start.hazards.icespike;
    const bool isBall = hazard.kind == Hazard::Snowball;
    if (isBall)
    {
        ball.init();
    }
    int t = isBall ? hazard.start : start.tick + 1;
    for (; t + 1 < static_cast<int>(level.ticks.size()); ++t)
    {
        Allegro::PLAYER_VELOCITY = level.ticks[t].velocity;
        const float runnerCentre = start.player.m_position.y + start.player.m_spriteH / 2;
        isBall ? ball.update() : spike.update(runnerCentre);
        const bool passed = isBall ? hasPassed(ball.m_position.x, ball.m_spriteW, start.player)
                                   : hasPassed(spike.m_position.x, spike.m_spriteW, start.player);
        if (passed)
        {
            break;
        }
    }
    return t;
}

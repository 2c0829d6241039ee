#include "RunPlayer.h"

#include "Game.h"
#include "PassSearch.h"
#include "RunAccess.h"
#include "RunnerModel.h"
#include "StateBits.h"
#include "allegro.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

namespace
{
const int NO_JUMP = PassSearch::NO_JUMP;
const int LONGEST_FLIGHT = PassSearch::LONGEST_FLIGHT;
// The player backs off this far before the furthest end met before it searches the failure whole.
const int LOOKAHEAD_TICKS = 60;
// A failure is unfair when no play from standing this long before it gets past it: about what the
// screen shows ahead at top speed.
const int NEAR_TICKS = 90;
const int FAR_TICKS = 180;
// The player waits until the last tick that leaves an escape, where a player seeing what comes would
// jump earlier: the search starts from the first tick it waited there, up to this much earlier.
const int WAITING_SLACK = 30;
// The moments kept behind the furthest end, enough to search from the farthest start.
const int KEPT_TICKS = FAR_TICKS + LONGEST_FLIGHT;
const int UNLIMITED = std::numeric_limits<int>::max();
// A whole search over a failure gives up after this many updates: where hits are allowed, every
// combination of them slows the world differently and makes a world of its own to search.
const long SEARCH_BUDGET = 500000;

// FNV-1a over the words of a standing moment: two moments with one key play on alike.
class KeyHash
{
public:
    template <typename Word>
    KeyHash& add(Word word)
    {
        const uint64_t value = static_cast<uint64_t>(word);
        for (int shift = 0; shift < 64; shift += 8)
        {
            hash = (hash ^ ((value >> shift) & 0xff)) * PRIME;
        }
        return *this;
    }
    uint64_t value() const { return hash; }

private:
    static const uint64_t PRIME = 1099511628211ull;
    uint64_t hash = 14695981039346656037ull;
};

bool hitThisUpdate(const Player& runner)
{
    return runner.m_state == Player::PLAYER_HIT && runner.m_animationFrameCount == 0;
}
}

RunPlayer::RunPlayer(GameScreen& screen) : screen(screen), maxHold(RunnerModel::maxHold()) {}

RunPlayer::Moment RunPlayer::capture()
{
    RunAccess access(screen);
    return Moment{screen.player,       access.platforms(),    access.obstacles(),   access.snowball(),
                  access.icespike(),   access.snowballActive(), access.icespikeActive(), access.snowTimer(),
                  access.snowflakes(), Allegro::PLAYER_VELOCITY, Allegro::PLAYER_ACCEL, Allegro::PLAYER_SCORE,
                  draws.save(),        tick,                  balls,                spikes};
}

void RunPlayer::restore(const Moment& moment)
{
    RunAccess access(screen);
    screen.player = moment.player;
    access.platforms() = moment.platforms;
    access.obstacles() = moment.obstacles;
    access.snowball() = moment.snowball;
    access.icespike() = moment.icespike;
    access.snowballActive() = moment.snowballActive;
    access.icespikeActive() = moment.icespikeActive;
    access.snowTimer() = moment.snowTimer;
    access.snowflakes() = moment.snowflakes;
    Allegro::PLAYER_VELOCITY = moment.velocity;
    Allegro::PLAYER_ACCEL = moment.accel;
    Allegro::PLAYER_SCORE = moment.score;
    draws.restore(moment.draws);
    tick = moment.tick;
    balls = moment.balls;
    spikes = moment.spikes;
}

bool RunPlayer::step(const Trial& trial)
{
    RunAccess access(screen);
    const bool ballWasInPlay = access.snowballActive();
    const bool spikeWasActive = access.icespikeActive();
    const bool spikeWasInPlay = spikeWasActive && access.icespike().inPlay();
    access.markBallUnstarted();
    const float speedBefore = Allegro::PLAYER_VELOCITY;
    screen.update();
    access.countDrawnFrame();
    ++tick;
    ++updateCount;
    countHazards(ballWasInPlay, spikeWasActive, spikeWasInPlay);
    const bool ended = failed(trial, speedBefore);
    takeOut(trial);
    return !ended;
}

// A ball is met when the run screen starts one and left out when it does not put it in play; a
// spike is met when it starts and left out when it is taken out of play.
void RunPlayer::countHazards(bool ballWasInPlay, bool spikeWasActive, bool spikeWasInPlay)
{
    RunAccess access(screen);
    if (!ballWasInPlay && access.ballStarted())
    {
        ++balls.met;
        balls.leftOut += access.snowballActive() ? 0 : 1;
    }
    spikes.met += !spikeWasActive && access.icespikeActive() ? 1 : 0;
    spikes.leftOut += spikeWasInPlay && !access.icespike().inPlay() ? 1 : 0;
}

// A spike is taken out as the game does, flying on unseen, so the next one starts when it always did.
void RunPlayer::takeOut(const Trial& trial)
{
    RunAccess access(screen);
    if (trial.ballOut)
    {
        access.snowballActive() = false;
    }
    if (trial.spikeOut && access.icespikeActive())
    {
        access.icespike().takeOutOfPlay();
    }
}

bool RunPlayer::failed(const Trial& trial, float speedBefore)
{
    const bool hit = !trial.hitsAllowed && hitThisUpdate(screen.player);
    if (screen.player.m_alive && Allegro::PLAYER_VELOCITY != 0 && !hit)
    {
        return false;
    }
    lastEnding = hit ? Ending::SmallObstacle : endingOf();
    if (tick > deepest)
    {
        deepest = tick;
        deepestEnding = lastEnding;
        deepestSpeed = std::fabs(speedBefore);
    }
    return true;
}

Ending RunPlayer::endingOf() const
{
    RunAccess access(screen);
    if (screen.player.m_alive)
    {
        return Ending::SideTouch;
    }
    if (screen.player.m_position.y > SCREEN_HEIGHT)
    {
        return Ending::Fall;
    }
    const SnowBall& ball = access.snowball();
    if (access.snowballActive() && touchesRunner(ball, ball.m_spriteW, ball.m_spriteH))
    {
        return Ending::Snowball;
    }
    const IceSpike& spike = access.icespike();
    if (access.icespikeActive() && spike.inPlay() && touchesRunner(spike, spike.m_spriteW, spike.m_spriteH))
    {
        return Ending::IceSpike;
    }
    return Ending::LargeObstacle;
}

bool RunPlayer::touchesRunner(const Sprite& hazard, int width, int height) const
{
    const Player& runner = screen.player;
    return Sprite::collide(hazard.m_position.x, hazard.m_position.y, width, height, runner.m_position.x,
                           runner.m_position.y, runner.m_spriteW, runner.m_spriteH);
}

// Keys are pressed between updates: the jump before the first, the release after `action` of them.
bool RunPlayer::advance(const Moment& from, int action, const Trial& trial, Moment& landed)
{
    restore(from);
    if (action != NO_JUMP)
    {
        screen.player.jump();
    }
    if (action == 0)
    {
        screen.player.cancelJump();
    }
    for (int update = 1; update <= LONGEST_FLIGHT; ++update)
    {
        if (!step(trial))
        {
            return false;
        }
        if (update == action)
        {
            screen.player.cancelJump();
        }
        if (screen.player.m_onGround)
        {
            landed = capture();
            return true;
        }
    }
    return false;
}

uint64_t RunPlayer::keyOf(const Moment& moment) const
{
    const Player& runner = moment.player;
    KeyHash key;
    key.add(moment.tick)
        .add(bitsOf(runner.m_position.y))
        .add(runner.m_state)
        .add(hitUpdates(runner))
        .add(reinterpret_cast<uintptr_t>(runner.m_image))
        .add(runner.m_spriteH)
        .add(runner.m_jumping)
        .add(bitsOf(moment.velocity))
        .add(moment.platforms.size())
        .add(bitsOf(moment.platforms.front().m_position.x))
        .add(moment.obstacles.size())
        .add(moment.snowTimer)
        .add(moment.snowballActive)
        .add(moment.icespikeActive && moment.icespike.inPlay());
    if (moment.snowballActive)
    {
        key.add(bitsOf(moment.snowball.m_position.x)).add(bitsOf(moment.snowball.m_position.y));
    }
    if (moment.icespikeActive)
    {
        key.add(bitsOf(moment.icespike.m_position.x)).add(bitsOf(moment.icespike.m_position.y));
    }
    for (const int32_t word : moment.draws)
    {
        key.add(static_cast<uint32_t>(word));
    }
    return key.value();
}

// Waiting is tried first: the player jumps only where waiting fails. Moments met before end no
// search twice: the search from them failed.
RunPlayer::Outcome RunPlayer::search(Path& path, int goal, int backLimit, const Trial& trial)
{
    std::unordered_set<uint64_t> seen;
    const long budgetEnd = updateCount + SEARCH_BUDGET;
    while (!path.empty())
    {
        if (backLimit == UNLIMITED && updateCount > budgetEnd)
        {
            gaveUp = true;
            return Outcome::Exhausted;
        }
        Node& top = path.back();
        if (top.moment.tick >= goal)
        {
            return Outcome::Reached;
        }
        if (top.nextAction > maxHold)
        {
            const bool limited = backLimit != UNLIMITED;
            if (limited && (path.size() == 1 || path[path.size() - 2].moment.tick < deepest - backLimit))
            {
                return Outcome::BackedOff;
            }
            path.pop_back();
            continue;
        }
        const int action = top.nextAction++;
        Moment landed;
        if (advance(top.moment, action, trial, landed) && seen.insert(keyOf(landed)).second)
        {
            path.push_back(Node{std::move(landed), NO_JUMP});
            trim(path);
        }
    }
    return Outcome::Exhausted;
}

void RunPlayer::trim(Path& path) const
{
    while (path.size() > 1 && path.front().moment.tick < path.back().moment.tick - KEPT_TICKS)
    {
        path.pop_front();
    }
}

// Some play from standing at `start` stands later than tick `past`; `path` leads there.
bool RunPlayer::escapes(const Moment& start, int past, const Trial& trial, Path& path)
{
    path.clear();
    path.push_back(Node{start, NO_JUMP});
    return search(path, past + 1, UNLIMITED, trial) == Outcome::Reached;
}

// A hit slows the world, and the level that follows is no longer the one the seed makes when nothing
// touches it: a play with a hit is taken only where none without one escapes.
bool RunPlayer::escapesAvoidingHits(const Moment& start, int past, Path& path)
{
    return escapes(start, past, NO_HITS, path) || escapes(start, past, HITS_ALLOWED, path);
}

// The latest moment the path stands at or before `at`, moved back over the ticks it waited there
// before, or its first moment.
const RunPlayer::Moment& RunPlayer::standingBefore(const Path& path, int at) const
{
    size_t index = path.size() - 1;
    while (index > 0 && path[index].moment.tick > at)
    {
        --index;
    }
    while (index > 0 && path[index - 1].moment.tick == path[index].moment.tick - 1 &&
           path[index - 1].moment.tick >= at - WAITING_SLACK)
    {
        --index;
    }
    return path[index].moment;
}

Cause RunPlayer::causeOf(const Moment& start, int failure)
{
    Path path;
    if (!escapes(start, failure, Trial{true, true, true}, path))
    {
        return Cause::LevelAlone;
    }
    const bool ballOut = escapes(start, failure, Trial{true, true, false}, path);
    const bool spikeOut = escapes(start, failure, Trial{true, false, true}, path);
    if (ballOut && spikeOut)
    {
        return Cause::EitherHazard;
    }
    if (ballOut || spikeOut)
    {
        return ballOut ? Cause::Snowball : Cause::IceSpike;
    }
    return Cause::BothHazards;
}

// A fresh runner put with its bottom row on the top row of the platform under it, with the
// hazards in play taken out, lands on its first update.
bool RunPlayer::standUnderRunner()
{
    RunAccess access(screen);
    const Moment before = capture();
    Player fresh;
    fresh.m_position.x = screen.player.m_position.x;
    for (const Platform& platform : access.platforms())
    {
        const bool under = platform.m_position.x < fresh.m_position.x + fresh.m_spriteW &&
                           platform.m_position.x + platform.width() > fresh.m_position.x;
        if (!under)
        {
            continue;
        }
        screen.player = fresh;
        screen.player.m_position.y = RunnerModel::standingTop(platform.m_position.y);
        const Trial bare{false, true, true};
        takeOut(bare);
        if (step(bare) && screen.player.m_onGround)
        {
            return true;
        }
        break;
    }
    restore(before);
    return false;
}

// Past a failure no play escapes, the world plays on without the runner, which is then put
// standing on the first platform under it.
RunPlayer::Moment RunPlayer::revivedPast(const Moment& from, int failure)
{
    restore(from);
    while (tick <= failure || !standUnderRunner())
    {
        RunAccess(screen).floatRunnerAbove();
        step(HITS_ALLOWED);
    }
    return capture();
}

// The player goes on along the escape; the moments before it stay, so that a failure soon after is
// searched from as far back. Only the last moment is left to search from: the rest of the way is
// the one found, and a search over its other plays would meet the same failure again.
RunPlayer::Path RunPlayer::joined(const Path& before, Path escape) const
{
    const int start = escape.front().moment.tick;
    for (auto node = before.rbegin(); node != before.rend(); ++node)
    {
        if (node->moment.tick < start)
        {
            escape.push_front(*node);
        }
    }
    for (size_t i = 0; i + 1 < escape.size(); ++i)
    {
        escape[i].nextAction = maxHold + 1;
    }
    return escape;
}

// The run starts as the recorded levels do: the run screen made just after seeding, then a new game.
RunRecord RunPlayer::play(unsigned seed, int ticks)
{
    srand(seed);
    GameScreen fresh;
    Game::GAMESTATE = Game::STATE_GAME;
    RunAccess(screen).snowflakes() = RunAccess(fresh).snowflakes();
    tick = 0;
    balls = HazardCount();
    spikes = HazardCount();
    updateCount = 0;
    screen.newGame();
    RunRecord record;
    Path path{Node{capture(), NO_JUMP}};
    deepest = 0;
    while (search(path, ticks, LOOKAHEAD_TICKS, NO_HITS) != Outcome::Reached)
    {
        const int failure = deepest;
        RunFailure found{failure, deepestSpeed, deepestEnding, false, false, Cause::LevelAlone, false};
        gaveUp = false;
        const Moment nearStart = standingBefore(path, failure - NEAR_TICKS);
        const Moment farStart = standingBefore(path, failure - FAR_TICKS);
        Path escape;
        found.unfairNear = !escapesAvoidingHits(nearStart, failure, escape);
        found.unfairFar = found.unfairNear && !escapesAvoidingHits(farStart, failure, escape);
        if (found.unfairNear)
        {
            found.cause = causeOf(nearStart, failure);
        }
        if (found.unfairFar)
        {
            escape = Path{Node{revivedPast(nearStart, failure), NO_JUMP}};
        }
        found.searchGivenUp = gaveUp;
        record.failures.push_back(found);
        path = found.unfairFar ? std::move(escape) : joined(path, std::move(escape));
        deepest = path.back().moment.tick;
    }
    restore(path.back().moment);
    record.balls = balls;
    record.spikes = spikes;
    record.updates = updateCount;
    return record;
}

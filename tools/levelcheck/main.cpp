// Checks that every stretch of level can be passed and every hazard escaped. For each seed it
// records the level the run screen makes when every tick is drawn (no key pressed, so nothing slows
// the world), then for every pair of neighbouring platforms searches over the real update for a play
// that gets from standing on the first (before its obstacles or between them, or on the platforms
// before it, back to one without obstacles) to standing past the last obstacle of the second; the
// snowball, the ice spike and the snow are left out. A pair no play passes is a trap when it can be
// passed without its obstacles and unreachable when it cannot. Then, for every snowball and ice
// spike the run starts, it searches from standing shortly before the hazard is decided for a play
// that lives until the hazard has passed the runner or left the window; a hazard no play escapes,
// from a start where some play lives without it, is unescapable. Prints a table per speed band of
// each, and examples:
//
//   levelcheck <repository root> <first seed> <number of seeds> [seconds of run, default 180]
//
// Exits with 1 when it finds a trap, an unreachable pair or an unescapable hazard.
//
//   levelcheck --runs <repository root> <first seed> <number of seeds> [seconds of run, default 180]
//
// plays each seed's whole run instead, hazards in play (RunPlayer), and prints the failures met
// by cause and speed band, whether a play from 1.5 s or 3 s before escapes them, and the
// snowballs and ice spikes met and left out. Exits with 1 when a failure no play from 1.5 s
// before escapes.

#include "HeadlessStart.h"
#include "Level.h"
#include "PassSearch.h"
#include "RunPlayer.h"
#include "allegro.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
const int DEFAULT_SECONDS = 180;
// Recorded beyond the checked time, so that the last platforms checked have their successors.
const int EXTRA_SECONDS = 30;
// Speed bands of two pixels per tick; the last holds the top speed alone.
const int BAND_WIDTH = 2;
const int BAND_COUNT = 6;
const int EXAMPLES_SHOWN = 10;
const double PER_THOUSAND = 1000.0;

const char* const HAZARD_NAMES[] = {"snowball", "ice spike"};
const int HAZARD_KINDS = 2;
const char* const ENDING_NAMES[] = {"large obstacle", "snowball", "ice spike", "fall", "side touch", "small obstacle"};
const char* const CAUSE_NAMES[] = {"snowball", "spike", "either", "both", "level"};
const int CAUSE_KINDS = 5;
const double SECONDS_PER_MINUTE = 60.0;

struct HazardBand
{
    long met = 0;
    long inPlay = 0;
    long leftOut = 0;
    long unescapable = 0;
    long notSearched = 0;

    void add(const HazardBand& other)
    {
        met += other.met;
        inPlay += other.inPlay;
        leftOut += other.leftOut;
        unescapable += other.unescapable;
        notSearched += other.notSearched;
    }
};

struct Band
{
    long pairs = 0;
    long unreachable = 0;
    long traps = 0;
    long largeObstacles = 0;
};

int bandOf(float velocity)
{
    const int band = static_cast<int>(std::fabs(velocity)) / BAND_WIDTH - 1;
    return std::max(0, std::min(band, BAND_COUNT - 1));
}

std::string bandName(int band)
{
    if (band == BAND_COUNT - 1)
    {
        return std::to_string((band + 1) * BAND_WIDTH);
    }
    return std::to_string((band + 1) * BAND_WIDTH) + "-" + std::to_string((band + 2) * BAND_WIDTH);
}

long largeObstaclesOn(const LevelPlatform& platform)
{
    long count = 0;
    for (const Obstacle& obstacle : platform.obstacles)
    {
        count += obstacle.area >= Obstacle::FATAL_AREA ? 1 : 0;
    }
    return count;
}

void printExample(unsigned seed, const Level& level, size_t second, float velocity)
{
    const LevelPlatform& from = level.platforms[second - 1];
    const LevelPlatform& to = level.platforms[second];
    std::printf("  seed %u, speed %.1f: step up %.0f px, gap %.0f px, obstacles:", seed, std::fabs(velocity),
                from.platform.m_position.y - to.platform.m_position.y, to.left - from.right());
    for (size_t k = 0; k < to.obstacles.size(); ++k)
    {
        const Obstacle& obstacle = to.obstacles[k];
        std::printf(" %dx%d at %.0f px", al_get_bitmap_width(obstacle.m_image), al_get_bitmap_height(obstacle.m_image),
                    to.obstacleLefts[k] - to.left);
    }
    std::printf(" past the lip\n");
}

struct Start
{
    size_t from;
    size_t passedOnFirst;
};

void tally(HazardBand& band, Escape escape)
{
    ++band.met;
    band.inPlay += escape == Escape::InPlay ? 1 : 0;
    band.leftOut += escape == Escape::LeftOut ? 1 : 0;
    band.unescapable += escape == Escape::None ? 1 : 0;
    band.notSearched += escape == Escape::NotSearched ? 1 : 0;
}

// The tick at which the hazard is decided: the snowball's start, the spike's last steering tick.
int decidedAt(const LevelHazard& hazard)
{
    return hazard.kind == Hazard::Snowball ? hazard.start : hazard.entry - 1;
}

void printHazardExample(unsigned seed, const Level& level, const LevelHazard& hazard)
{
    const int decided = decidedAt(hazard);
    std::printf("  seed %u, %s decided at %.2f s, speed %.1f\n", seed, HAZARD_NAMES[static_cast<int>(hazard.kind)],
                decided / Allegro::FPS, std::fabs(level.ticks[decided].velocity));
}

// Hazards met, escaped with the hazard in play or by a play on which the game leaves it out, not
// escaped by any play, and not searched (no standing tick shortly before, or the level ends).
long printHazardTable(const std::vector<std::vector<HazardBand>>& hazards)
{
    std::printf("%-10s %-10s %6s %9s %9s %12s %13s\n", "hazard", "speed", "met", "escapable", "left out",
                "unescapable", "not searched");
    long unescapable = 0;
    for (int kind = 0; kind < HAZARD_KINDS; ++kind)
    {
        HazardBand total;
        for (int i = 0; i <= BAND_COUNT; ++i)
        {
            const HazardBand& band = i < BAND_COUNT ? hazards[kind][i] : total;
            const std::string name = i < BAND_COUNT ? bandName(i) : "all";
            std::printf("%-10s %-10s %6ld %9ld %9ld %12ld %13ld\n", HAZARD_NAMES[kind], name.c_str(), band.met,
                        band.inPlay, band.leftOut, band.unescapable, band.notSearched);
            if (i < BAND_COUNT)
            {
                total.add(band);
            }
        }
        unescapable += total.unescapable;
    }
    return unescapable;
}

// A play may stand on a platform before any of its obstacles and in the stretches they leave
// between them, but not just past the last one: a run gets there from the platform before, from
// any place it can stand on that one, and so on back to a platform without obstacles, whose left
// edge is a start. The bare platforms are tried from the left edge of the first.
std::vector<Start> startsOf(const Level& level, size_t second, bool withObstacles)
{
    std::vector<Start> starts;
    for (size_t from = second; from-- > 0;)
    {
        const size_t obstacles = withObstacles ? level.platforms[from].obstacles.size() : 0;
        if (obstacles == 0)
        {
            starts.push_back(Start{from, 0});
            break;
        }
        // Every stretch but the one past the last obstacle, nearest first, down to none passed: the
        // count is tested before it is lowered, so the unsigned count reaches 0 without wrapping.
        for (size_t passedOnFirst = obstacles; passedOnFirst-- > 0;)
        {
            starts.push_back(Start{from, passedOnFirst});
        }
    }
    return starts;
}

// The stretch passes when some play passes it from one of its starts.
bool passesFromSomeStart(PassSearch& search, const Level& level, size_t second, bool withObstacles, long& updates)
{
    for (const Start& start : startsOf(level, second, withObstacles))
    {
        Stretch stretch;
        stretchOf(level, start.from, second, start.passedOnFirst, withObstacles, stretch);
        const bool passed = search.passes(stretch);
        updates += search.updates();
        if (passed)
        {
            return true;
        }
    }
    return false;
}

struct RunBand
{
    long failures = 0;
    long unfairNear = 0;
    long unfairFar = 0;
    long causes[CAUSE_KINDS] = {};

    void add(const RunFailure& failure)
    {
        ++failures;
        unfairNear += failure.unfairNear ? 1 : 0;
        unfairFar += failure.unfairFar ? 1 : 0;
        causes[static_cast<int>(failure.cause)] += failure.unfairNear ? 1 : 0;
    }

    void add(const RunBand& other)
    {
        failures += other.failures;
        unfairNear += other.unfairNear;
        unfairFar += other.unfairFar;
        for (int cause = 0; cause < CAUSE_KINDS; ++cause)
        {
            causes[cause] += other.causes[cause];
        }
    }
};

void printRunBand(const std::string& name, const RunBand& band)
{
    std::printf("%-10s %8ld %11ld %9ld", name.c_str(), band.failures, band.unfairNear, band.unfairFar);
    for (long count : band.causes)
    {
        std::printf(" %8ld", count);
    }
    std::printf("\n");
}

// Failures by speed band; the causes count the unfair ones from 1.5 s.
long printRunTable(const std::vector<RunBand>& bands)
{
    std::printf("%-10s %8s %11s %9s", "speed", "failures", "unfair 1.5s", "unfair 3s");
    for (const char* cause : CAUSE_NAMES)
    {
        std::printf(" %8s", cause);
    }
    std::printf("\n");
    RunBand total;
    for (int i = 0; i < BAND_COUNT; ++i)
    {
        printRunBand(bandName(i), bands[i]);
        total.add(bands[i]);
    }
    printRunBand("all", total);
    return total.unfairNear;
}

void printRunFailure(unsigned seed, const RunFailure& failure)
{
    const char* verdict = failure.unfairFar ? "unfair from 3 s" : failure.unfairNear ? "unfair from 1.5 s" : "fair";
    std::printf("  seed %u tick %d, speed %.1f: %s, %s", seed, failure.tick, failure.speed,
                ENDING_NAMES[static_cast<int>(failure.ending)], verdict);
    if (failure.unfairNear)
    {
        std::printf(", needs: %s", CAUSE_NAMES[static_cast<int>(failure.cause)]);
    }
    std::printf("%s\n", failure.searchGivenUp ? " (a search gave up)" : "");
}

int checkWholeRuns(unsigned first, unsigned count, int seconds)
{
    const int ticks = static_cast<int>(seconds * Allegro::FPS);
    std::vector<RunBand> bands(BAND_COUNT);
    HazardCount balls;
    HazardCount spikes;
    long updates = 0;
    GameScreen screen;
    RunPlayer player(screen);
    std::printf("failures met (a play from standing 1.5 s or 3 s before the end escapes a fair one):\n");
    for (unsigned seed = first; seed < first + count; ++seed)
    {
        const RunRecord record = player.play(seed, ticks);
        for (const RunFailure& failure : record.failures)
        {
            bands[bandOf(failure.speed)].add(failure);
            printRunFailure(seed, failure);
        }
        balls.met += record.balls.met;
        balls.leftOut += record.balls.leftOut;
        spikes.met += record.spikes.met;
        spikes.leftOut += record.spikes.leftOut;
        updates += record.updates;
        std::fflush(stdout);
    }
    std::printf("seeds %u-%u, whole runs of %d s (%.0f min), %ld run screen updates played\n", first,
                first + count - 1, seconds, count * seconds / SECONDS_PER_MINUTE, updates);
    const long unfair = printRunTable(bands);
    std::printf("snowballs met %ld, left out %ld; ice spikes met %ld, left out %ld\n", balls.met, balls.leftOut,
                spikes.met, spikes.leftOut);
    return unfair > 0 ? 1 : 0;
}
}

int main(int argc, char** argv)
{
    const bool wholeRuns = argc > 1 && std::strcmp(argv[1], "--runs") == 0;
    if (wholeRuns)
    {
        --argc;
        ++argv;
    }
    if (argc != 4 && argc != 5)
    {
        std::fprintf(stderr, "usage: levelcheck [--runs] <repository root> <first seed> <number of seeds> [seconds]\n");
        return 2;
    }
    const std::filesystem::path scratch = startHeadlessInScratchFolder("levelcheck", argv[1]);
    if (scratch.empty())
    {
        return 1;
    }
    const unsigned first = static_cast<unsigned>(std::stoul(argv[2]));
    const unsigned count = static_cast<unsigned>(std::stoul(argv[3]));
    const int seconds = argc == 5 ? std::stoi(argv[4]) : DEFAULT_SECONDS;
    if (wholeRuns)
    {
        const int status = checkWholeRuns(first, count, seconds);
        std::filesystem::remove_all(scratch);
        return status;
    }
    const int checkedTicks = static_cast<int>(seconds * Allegro::FPS);
    const int recordedTicks = static_cast<int>((seconds + EXTRA_SECONDS) * Allegro::FPS);

    std::vector<Band> bands(BAND_COUNT);
    std::vector<std::vector<HazardBand>> hazards(HAZARD_KINDS, std::vector<HazardBand>(BAND_COUNT));
    int examples = 0;
    int hazardExamples = 0;
    long hazardUpdates = 0;
    long updates = 0;
    GameScreen screen;
    PassSearch search(screen);
    for (unsigned seed = first; seed < first + count; ++seed)
    {
        const Level level = recordLevel(seed, recordedTicks);
        Stretch stretch;
        for (size_t second = 1; stretchOf(level, second - 1, second, 0, true, stretch); ++second)
        {
            if (level.ticks[checkedTicks - 1].scrolled + level.runnerX < level.platforms[second - 1].left)
            {
                break;
            }
            Band& band = bands[bandOf(stretch.velocity)];
            ++band.pairs;
            band.largeObstacles += largeObstaclesOn(level.platforms[second]);
            if (passesFromSomeStart(search, level, second, true, updates))
            {
                continue;
            }
            const bool passedBare = passesFromSomeStart(search, level, second, false, updates);
            ++(passedBare ? band.traps : band.unreachable);
            if (passedBare && examples++ < EXAMPLES_SHOWN)
            {
                printExample(seed, level, second, stretch.velocity);
            }
        }
        for (const LevelHazard& hazard : level.hazards)
        {
            const int decided = decidedAt(hazard);
            if (hazard.start >= checkedTicks || decided < 0)
            {
                continue;
            }
            const Escape escape = search.escapes(level, hazard);
            hazardUpdates += search.updates();
            tally(hazards[static_cast<int>(hazard.kind)][bandOf(level.ticks[decided].velocity)], escape);
            if (escape == Escape::None && hazardExamples++ < EXAMPLES_SHOWN)
            {
                printHazardExample(seed, level, hazard);
            }
        }
    }

    std::printf("seeds %u-%u, %d s each, %ld run screen updates searched\n", first, first + count - 1, seconds,
                updates);
    std::printf("%-10s %8s %12s %7s %10s %15s\n", "speed", "pairs", "unreachable", "traps", "traps/1000",
                "large obstacles");
    Band total;
    for (int i = 0; i < BAND_COUNT; ++i)
    {
        const Band& band = bands[i];
        std::printf("%-10s %8ld %12ld %7ld %10.1f %15ld\n", bandName(i).c_str(), band.pairs, band.unreachable,
                    band.traps, band.pairs > 0 ? PER_THOUSAND * band.traps / band.pairs : 0.0, band.largeObstacles);
        total.pairs += band.pairs;
        total.unreachable += band.unreachable;
        total.traps += band.traps;
        total.largeObstacles += band.largeObstacles;
    }
    std::printf("%-10s %8ld %12ld %7ld %10.1f %15ld\n", "all", total.pairs, total.unreachable, total.traps,
                total.pairs > 0 ? PER_THOUSAND * total.traps / total.pairs : 0.0, total.largeObstacles);
    std::printf("%ld run screen updates searched for escapes\n", hazardUpdates);
    const long unescapable = printHazardTable(hazards);
    std::filesystem::remove_all(scratch);
    return total.traps + total.unreachable + unescapable > 0 ? 1 : 0;
}

// The cost of deciding whether a large obstacle is left out, which the run screen pays inside a
// tick whenever a large obstacle would come in: a trap (searched through), a stretch that passes
// at once and one at low speed, the slowest decision the seeded runs below meet; and the slowest
// tick of twenty seeded three-minute runs, which is the tick of their slowest obstacle decision
// (the runner floats above the window, so nothing slows the world). Needs no display:
//
//   build/bench/jump_reach_bench <repository root>

#include "GameContent.h"
#include "GameScreen.h"
#include "HeadlessBench.h"
#include "JumpReach.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

namespace
{
const int PREDECESSOR_TOP = 600;
const int PLATFORM_TILES = 15;
const int GAP = 88;
const int OBSTACLE_OFFSET = 84;
const unsigned SEEDS = 20;
const int TICKS_PER_RUN = 3 * 60 * 60;
const float FLOATING_Y = -1000.0f;
const int REPLAYS = 3;

// The platform `stepUp` pixels above a predecessor of the same length, with the 104 x 104
// obstacle 84 px past its lip, decided at `speed`.
void decide(benchmark::State& state, int stepUp, float speed)
{
    Platform predecessor(0);
    predecessor.m_position = Vector(0, PREDECESSOR_TOP);
    predecessor.length = PLATFORM_TILES;
    Platform platform(0);
    platform.length = PLATFORM_TILES;
    platform.m_position = Vector(static_cast<float>(predecessor.width() + GAP), PREDECESSOR_TOP - stepUp);
    Obstacle obstacle;
    obstacle.m_image = GameContent::BMP_GAME_OBSTACLE5;
    obstacle.m_position = Vector(platform.m_position.x + OBSTACLE_OFFSET,
                                 platform.m_position.y - al_get_bitmap_height(obstacle.m_image));
    const std::vector<Obstacle> obstacles{obstacle};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(JumpReach::canPass(predecessor, platform, obstacles, speed));
    }
}

void BM_TrapAtTopSpeed(benchmark::State& state)
{
    decide(state, 139, Player::TOP_SPEED);
}

void BM_FlatAtTopSpeed(benchmark::State& state)
{
    decide(state, 0, Player::TOP_SPEED);
}

void BM_RiseAtLowSpeed(benchmark::State& state)
{
    decide(state, 40, -5.0f);
}

// The slowest decision the seeded runs below meet: a step up of 105 px onto a long platform with a
// large obstacle 120 px past its lip, and a tall one on the predecessor, at top speed.
void BM_SlowestSeededDecision(benchmark::State& state)
{
    Platform predecessor(0);
    predecessor.length = 40;
    predecessor.m_position = Vector(-208.029678f, 653);
    Platform platform(0);
    platform.length = 44;
    platform.m_position = Vector(1159.99756f, 548);
    std::vector<Obstacle> obstacles(2);
    obstacles[0].m_image = GameContent::BMP_GAME_OBSTACLE5;
    obstacles[0].m_position = Vector(1280, 444);
    obstacles[1].m_image = GameContent::BMP_GAME_OBSTACLE4;
    obstacles[1].m_position = Vector(715.988525f, 527);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(JumpReach::canPass(predecessor, platform, obstacles, -12.0002289f));
    }
}

// The processor time of this thread, so that other programs on the machine do not count.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each run is played REPLAYS times, the same each time, and each tick counts with the least time it
// took: a tick the machine's other work slowed once does not pass for a slow decision.
void BM_SlowestTickOfSeededRuns(benchmark::State& state)
{
    std::vector<double> least(SEEDS * TICKS_PER_RUN, std::numeric_limits<double>::max());
    for (auto _ : state)
    {
        for (int replay = 0; replay < REPLAYS; ++replay)
        {
            for (unsigned seed = 1; seed <= SEEDS; ++seed)
            {
                srand(seed);
                GameScreen screen;
                screen.newGame();
                for (int tick = 0; tick < TICKS_PER_RUN; ++tick)
                {
                    screen.player.m_position.y = FLOATING_Y;
                    screen.player.m_velocity = Vector(0, 0);
                    screen.player.m_onGround = true;
                    const double start = threadSeconds();
                    screen.update();
                    double& spent = least[(seed - 1) * TICKS_PER_RUN + tick];
                    spent = std::min(spent, threadSeconds() - start);
                }
            }
        }
    }
    const auto slowest = std::max_element(least.begin(), least.end());
    const long index = slowest - least.begin();
    state.counters["slowest_tick_ms"] = *slowest * 1e3;
    state.counters["seed"] = static_cast<double>(index / TICKS_PER_RUN + 1);
    state.counters["tick"] = static_cast<double>(index % TICKS_PER_RUN);
}

BENCHMARK(BM_TrapAtTopSpeed);
BENCHMARK(BM_FlatAtTopSpeed);
BENCHMARK(BM_RiseAtLowSpeed);
BENCHMARK(BM_SlowestSeededDecision);
BENCHMARK(BM_SlowestTickOfSeededRuns)->Iterations(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return runHeadlessBenchmarks("jump_reach_bench", argc, argv);
}

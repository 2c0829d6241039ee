// The cost of deciding whether a large obstacle is left out, which the run screen pays inside a
// tick whenever a large obstacle would come in: a trap (searched through), a stretch that passes
// at once and one at low speed. Needs no display:
//
//   build/bench/jump_reach_bench <repository root>

#include "GameContent.h"
#include "HeadlessBench.h"
#include "JumpReach.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int PREDECESSOR_TOP = 600;
const int PLATFORM_TILES = 15;
const int GAP = 88;
const int OBSTACLE_OFFSET = 84;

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

BENCHMARK(BM_TrapAtTopSpeed);
BENCHMARK(BM_FlatAtTopSpeed);
BENCHMARK(BM_RiseAtLowSpeed);
}

int main(int argc, char** argv)
{
    return runHeadlessBenchmarks("jump_reach_bench", argc, argv);
}

// The cost of deciding whether a snowball is left out, which the run screen pays inside a tick
// whenever a snowball would start: a ball that passes above a ceiling over the runner at the lowest
// speed (over the longest path a ball takes to pass the runner), and balls a jump clears at the lowest
// and at the top speed; and of deciding whether an ice spike coming in at the runner's height is
// taken out: under the ceiling no play escapes it (searched through), and a jump clears it at the
// lowest and at the top speed; and of deciding whether an obstacle comes in while a ball is in play,
// where it would leave no escape and both searches are made. In every case but the last a small
// obstacle has just come in at the right edge, on the ceiling or else on the floor: an escape goes on
// until it has passed the runner, the longest an escape goes on at each speed. Needs no display:
//
//   build/bench/hazard_escape_bench <repository root>

#include "GameContent.h"
#include "HazardEscape.h"
#include "HeadlessBench.h"
#include "IceSpike.h"
#include "Obstacle.h"
#include "Platform.h"
#include "Player.h"
#include "SnowBall.h"
#include "allegro.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const float RUNNER_X = 80.0f;
const float FLOOR_Y = 600.0f;
const int FLOOR_TILES = 40;
// A ceiling over the runner this far above its head leaves no jump that clears a spike at its
// height; the ball comes down on top of it and passes above the runner.
const float CEILING_GAP = 20.0f;
const int CEILING_TILES = 15;

Platform platformAt(float x, float y, int tiles)
{
    Platform platform(0);
    platform.m_position = Vector(x, y);
    platform.length = tiles;
    return platform;
}

// The runner landed on the floor as the run screen's pass lands it.
Player standingOn(const Platform& floor)
{
    Player runner;
    runner.m_position = Vector(RUNNER_X, floor.m_position.y - runner.m_spriteH + 1);
    runner.m_velocity.y = 1;
    runner.collide(floor);
    return runner;
}

template <typename Hazard>
void decide(benchmark::State& state, float speed, bool ceiling, bool escapable, const Hazard& placeHazard)
{
    Allegro::PLAYER_VELOCITY = speed;
    Allegro::PLAYER_ACCEL = 0;
    std::vector<Platform> platforms{platformAt(0, FLOOR_Y, FLOOR_TILES)};
    const Player runner = standingOn(platforms.front());
    if (ceiling)
    {
        const float underside = runner.m_position.y - CEILING_GAP;
        Platform roof = platformAt(0, 0, CEILING_TILES);
        roof.m_position.y = underside - roof.tileHeight();
        platforms.push_back(roof);
    }
    const auto hazard = placeHazard(runner);
    std::vector<Obstacle> obstacles(1);
    obstacles[0].m_image = GameContent::BMP_GAME_OBSTACLE1;
    obstacles[0].m_position =
        Vector(SCREEN_WIDTH, platforms.back().m_position.y - al_get_bitmap_height(obstacles[0].m_image));
    if (HazardEscape::escapable(runner, platforms, obstacles, hazard) != escapable)
    {
        state.SkipWithError("the situation is not the one named");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(HazardEscape::escapable(runner, platforms, obstacles, hazard));
    }
}

SnowBall startedBall(const Player&)
{
    SnowBall ball;
    ball.init();
    return ball;
}

// Coming into the window on the next tick, at the runner's height.
IceSpike spikeComingIn(const Player& runner)
{
    IceSpike spike;
    spike.m_position = Vector(SCREEN_WIDTH + 1, runner.m_position.y + runner.m_spriteH / 2 - spike.m_spriteH / 2);
    return spike;
}

void BM_AboveACeilingAtLowSpeed(benchmark::State& state)
{
    decide(state, Allegro::START_VELOCITY, true, true, startedBall);
}

void BM_JumpOverAtLowSpeed(benchmark::State& state)
{
    decide(state, Allegro::START_VELOCITY, false, true, startedBall);
}

void BM_JumpOverAtTopSpeed(benchmark::State& state)
{
    decide(state, Player::TOP_SPEED, false, true, startedBall);
}

void BM_SpikeNoEscapeAtLowSpeed(benchmark::State& state)
{
    decide(state, Allegro::START_VELOCITY, true, false, spikeComingIn);
}

void BM_SpikeJumpOverAtLowSpeed(benchmark::State& state)
{
    decide(state, Allegro::START_VELOCITY, false, true, spikeComingIn);
}

void BM_SpikeJumpOverAtTopSpeed(benchmark::State& state)
{
    decide(state, Player::TOP_SPEED, false, true, spikeComingIn);
}

// The runner stands on a long floor at a world speed of 8 with a 104 x 104 obstacle at x = 960; a
// second one would come in at the right edge just as a ball starts above them.
void BM_ObstacleLeftOutForABallInPlay(benchmark::State& state)
{
    Allegro::PLAYER_VELOCITY = -8;
    Allegro::PLAYER_ACCEL = 0;
    const std::vector<Platform> platforms{platformAt(0, FLOOR_Y, 2 * FLOOR_TILES)};
    const Player runner = standingOn(platforms.front());
    SnowBall ball;
    ball.init();
    for (int update = 0; update < 3; ++update)
    {
        ball.update();
    }
    std::vector<Obstacle> obstacles(1);
    obstacles[0].m_image = GameContent::BMP_GAME_OBSTACLE5;
    obstacles[0].m_position = Vector(960, FLOOR_Y - al_get_bitmap_height(obstacles[0].m_image));
    std::vector<Obstacle> withCandidate = obstacles;
    withCandidate.push_back(obstacles[0]);
    withCandidate.back().m_position.x = SCREEN_WIDTH;
    HazardEscape::Hazards hazards;
    hazards.ball = &ball;
    const auto decide = [&] {
        return HazardEscape::escapableFromNextTick(runner, platforms, withCandidate, hazards) ||
               !HazardEscape::escapableFromNextTick(runner, platforms, obstacles, hazards);
    };
    if (decide())
    {
        state.SkipWithError("the obstacle is not left out");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(decide());
    }
}

BENCHMARK(BM_AboveACeilingAtLowSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpOverAtLowSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpOverAtTopSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpikeNoEscapeAtLowSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpikeJumpOverAtLowSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpikeJumpOverAtTopSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObstacleLeftOutForABallInPlay)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    return runHeadlessBenchmarks("hazard_escape_bench", argc, argv);
}

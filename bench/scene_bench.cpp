// One tick and one frame of the run screen in a full scene (snow falling, the snowball and the
// ice spike in play, a screen of platforms and obstacles), drawn to a 1280 x 720 window; as
// yardsticks an empty frame (clear and flip only) and a frame of one full-screen picture; and
// what each piece of the scene adds to a frame of the background alone. Needs a display;
// bench/run.sh provides one.

#include "FullScene.h"
#include "GameContent.h"
#include "allegro.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace
{
// A screen of platforms as in a run: three rows of tiles at different heights.
const int SCENE_PLATFORMS = 3;
const int PLATFORM_TILES = 12;
const float PLATFORM_SPACING = 440.0f;
const int SCENE_OBSTACLES = 2;
// Where the left copy of each layer stands: scrolled so that both copies show, as in a run.
const float DUNES_X = -600.3f;
const float MOUNTAINS_X = -300.15f;
const float SKY_X = -150.07f;
// The spike in flight, past its warning.
const float SPIKE_IN_FLIGHT_X = 640.0f;
const float DISTANCE_SHOWN = 12345.0f;

double processCpuMicroseconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto microseconds = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
    return microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
}

// Reports the CPU time of every thread of the process (the renderer's included) per
// iteration beside the times of the benchmark itself.
class ProcessCpu
{
public:
    explicit ProcessCpu(benchmark::State& state)
        : state(state),
          before(processCpuMicroseconds())
    {
    }

    ~ProcessCpu()
    {
        state.counters["process_cpu_us"] =
            benchmark::Counter(processCpuMicroseconds() - before, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state;
    double before;
};

// Runs `step` once per iteration on a copy of the full scene that is replaced, untimed,
// every TICKS_PER_REPLAY iterations.
template <typename Step>
void timeInScene(benchmark::State& state, Step step)
{
    std::optional<GameScreen> scene;
    int sinceReplay = FullScene::TICKS_PER_REPLAY;
    const ProcessCpu cpu(state);
    for (auto _ : state)
    {
        if (sinceReplay == FullScene::TICKS_PER_REPLAY)
        {
            state.PauseTiming();
            scene.emplace(FullScene::scene());
            FullScene::reseed();
            sinceReplay = 0;
            state.ResumeTiming();
        }
        step(*scene);
        ++sinceReplay;
    }
}

void clearScreen()
{
    al_clear_to_color(al_map_rgb(0, 0, 0));
}

void BM_EmptyFrame(benchmark::State& state)
{
    const ProcessCpu cpu(state);
    for (auto _ : state)
    {
        clearScreen();
        al_flip_display();
    }
}

// The floor of a frame made of picture art: one full-screen layer picture, blended.
void BM_LayerFrame(benchmark::State& state)
{
    const ProcessCpu cpu(state);
    for (auto _ : state)
    {
        clearScreen();
        al_draw_bitmap(GameContent::BMP_GAME_SKY_LAYER, 0, 0, 0);
        al_flip_display();
    }
}

void BM_SceneTick(benchmark::State& state)
{
    timeInScene(state, [](GameScreen& scene) { scene.update(); });
}

void BM_SceneFrame(benchmark::State& state)
{
    timeInScene(state, [](GameScreen& scene) {
        clearScreen();
        scene.draw();
        al_flip_display();
    });
}

void place(Sprite& left, Sprite& right, float x)
{
    left.m_position.x = x;
    right.m_position.x = x + SCREEN_WIDTH;
}

// The pieces of a run, each drawn by itself on the background.
struct Pieces
{
    Background background;
    std::vector<Platform> platforms;
    std::vector<Obstacle> obstacles;
    Player runner;
    Snow snow;
    SnowBall snowball;
    IceSpike spike;

    Pieces()
    {
        place(background.firstLayerL, background.firstLayerR, DUNES_X);
        place(background.secondLayerL, background.secondLayerR, MOUNTAINS_X);
        place(background.thirdLayerL, background.thirdLayerR, SKY_X);
        for (int i = 0; i < SCENE_PLATFORMS; ++i)
        {
            platforms.emplace_back(SCREEN_HEIGHT / 2);
            platforms.back().m_position.x = i * PLATFORM_SPACING;
            platforms.back().length = PLATFORM_TILES;
        }
        for (int i = 0; i < SCENE_OBSTACLES; ++i)
        {
            obstacles.emplace_back();
            obstacles.back().canCreateOnPlatform(platforms[i]);
            obstacles.back().m_position.x = platforms[i].m_position.x + PLATFORM_SPACING / 2;
        }
        runner.init();
        snow.createParticles();
        snowball.init();
        spike.init();
        spike.m_position.x = SPIKE_IN_FLIGHT_X;
    }
};

void timePiece(benchmark::State& state, const std::function<void(Pieces&)>& drawPiece)
{
    Pieces pieces;
    const ProcessCpu cpu(state);
    for (auto _ : state)
    {
        clearScreen();
        pieces.background.draw();
        drawPiece(pieces);
        al_flip_display();
    }
}

void BM_BackgroundOnly(benchmark::State& state)
{
    timePiece(state, [](Pieces&) {});
}

void BM_WithPlatforms(benchmark::State& state)
{
    timePiece(state, [](Pieces& pieces) {
        for (Platform& platform : pieces.platforms)
        {
            platform.draw();
        }
    });
}

void BM_WithObstacles(benchmark::State& state)
{
    timePiece(state, [](Pieces& pieces) {
        for (Obstacle& obstacle : pieces.obstacles)
        {
            obstacle.draw();
        }
    });
}

void BM_WithRunner(benchmark::State& state)
{
    timePiece(state, [](Pieces& pieces) { pieces.runner.draw(); });
}

void BM_WithSnow(benchmark::State& state)
{
    timePiece(state, [](Pieces& pieces) { pieces.snow.draw(); });
}

void BM_WithHazards(benchmark::State& state)
{
    timePiece(state, [](Pieces& pieces) {
        pieces.snowball.draw();
        pieces.spike.draw();
    });
}

void BM_WithDistance(benchmark::State& state)
{
    timePiece(state, [](Pieces&) {
        Allegro::PLAYER_SCORE = DISTANCE_SHOWN;
        GameScreen::drawDistance();
    });
}
}

BENCHMARK(BM_EmptyFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneTick)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundOnly)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithPlatforms)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithObstacles)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithRunner)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithSnow)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithHazards)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithDistance)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    FullScene::startAllegro("scene_bench");
    FullScene::scene();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Allegro::shutdown();
    return 0;
}

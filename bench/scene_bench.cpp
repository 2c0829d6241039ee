// One tick and one frame of the run screen in a full scene (snow falling, the snowball and the
// ice spike in play, a screen of platforms and obstacles), drawn to a 1280 x 720 window, and an
// empty frame (clear and flip only) as the yardstick. Needs a display; bench/run.sh provides one.

#include "GameContent.h"
#include "GameScreen.h"
#include "StartupError.h"
#include "allegro.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
// With this seed and no key pressed, after SCENE_TICKS ticks snow is falling, the snowball is
// bouncing in, the spike is announced and two platforms carry the runner and two obstacles;
// all of it stays in play for the next TICKS_PER_REPLAY ticks. The seed was picked for the
// pictures of img/ as generated now: platform tiles of another width change when platforms are
// made, and with that the random draws.
const unsigned SCENE_SEED = 65;
const int SCENE_TICKS = 256;
// The scene is put back every so often, so that the hazards never leave it while it is timed.
const int TICKS_PER_REPLAY = 60;

void startAllegro()
{
    Allegro::initialize();
    try
    {
        GameContent::loadContent();
    }
    catch (const StartupError& error)
    {
        std::fprintf(stderr, "scene_bench: %s\n", error.what());
        std::exit(1);
    }
}

// The scene is built once, after the assets, and copied for every replay.
const GameScreen& fullScene()
{
    static const GameScreen scene = [] {
        srand(SCENE_SEED);
        GameScreen built;
        built.newGame();
        for (int tick = 0; tick < SCENE_TICKS; ++tick)
        {
            built.update();
        }
        return built;
    }();
    return scene;
}

double processCpuMicroseconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto microseconds = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
    return microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
}

// Runs `step` once per iteration on a copy of the full scene that is replaced, untimed,
// every TICKS_PER_REPLAY iterations; reports the CPU time of every thread of the process
// (the renderer's included) per iteration beside the times of the benchmark itself.
template <typename Step>
void timeInScene(benchmark::State& state, Step step)
{
    std::optional<GameScreen> scene;
    int sinceReplay = TICKS_PER_REPLAY;
    const double cpuBefore = processCpuMicroseconds();
    for (auto _ : state)
    {
        if (sinceReplay == TICKS_PER_REPLAY)
        {
            state.PauseTiming();
            scene.emplace(fullScene());
            srand(SCENE_SEED);
            sinceReplay = 0;
            state.ResumeTiming();
        }
        step(*scene);
        ++sinceReplay;
    }
    state.counters["process_cpu_us"] = benchmark::Counter(
        processCpuMicroseconds() - cpuBefore, benchmark::Counter::kAvgIterations);
}

void clearScreen()
{
    al_clear_to_color(al_map_rgb(0, 0, 0));
}

void BM_EmptyFrame(benchmark::State& state)
{
    const double cpuBefore = processCpuMicroseconds();
    for (auto _ : state)
    {
        clearScreen();
        al_flip_display();
    }
    state.counters["process_cpu_us"] = benchmark::Counter(
        processCpuMicroseconds() - cpuBefore, benchmark::Counter::kAvgIterations);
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
}

BENCHMARK(BM_EmptyFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneTick)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    startAllegro();
    fullScene();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Allegro::shutdown();
    return 0;
}

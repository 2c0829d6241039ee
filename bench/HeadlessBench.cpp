/*
 * Runs the registered benchmarks and returns 0, or 2 on wrong arguments and 1 on a failed start.
 */
#include "HeadlessBench.h"

#include "HeadlessStart.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int runHeadlessBenchmarks(const char* program, int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own options out of argv, so only the program and the root may
    // remain.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <repository root> [benchmark options]\n", program);
        return 2;
    }
    if (!startHeadless(program, argv[1]))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

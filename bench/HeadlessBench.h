#pragma once

// The main of a benchmark that needs the game's pictures but no window: takes the repository root
// and Google Benchmark's options, starts headless there and runs the registered benchmarks.
int runHeadlessBenchmarks(const char* program, int argc, char** argv);

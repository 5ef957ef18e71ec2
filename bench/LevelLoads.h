#pragma once
// Level load benchmarks, one for each story level and hunt of the build list.
#include <benchmark/benchmark.h>

// Loads `scene` into a new world over and over, its navigation mesh cached by a first load.
void LevelLoadWarm(benchmark::State& state, const char* scene);

// Registers LevelLoadWarm for each level. It opens the game's content to read the build list, so
// main calls it only when benchmarks are to run, not before a start child's measured start.
void RegisterLevelLoads();

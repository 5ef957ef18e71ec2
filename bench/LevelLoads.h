#pragma once
// Registers one level load benchmark for each story level and hunt of the build list. It opens the
// game's content to read that list, so main calls it only when benchmarks are to run, not before a
// start child's measured start.
void RegisterLevelLoads();

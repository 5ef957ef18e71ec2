#pragma once
// Heap allocations made by the whole benchmark process so far (frame_bench.cpp counts them).
long AllocationCount();

// Cost of one steady frame, and the heap allocations it makes (the goal is none).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "Allocations.h"

#include "engine/core/Drawn.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

std::atomic<long> gAllocations{0};

class Spinner : public engine::Component {
public:
    static constexpr const char* kType = "Spinner";
    std::string_view TypeName() const override { return kType; }
    void OnFrame() override {
        angle += static_cast<float>(GetWorld().FrameTime()) * 90.0f;
        GetObject().localRotation = engine::Quat::Euler(0, angle, 0);
    }
    float angle = 0;
};

void SteadyFrame(benchmark::State& state) {
    engine::World world;
    for (long i = 0; i < state.range(0); ++i) world.Create("Spinner").Add<Spinner>();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);  // past the first-frame calls
    long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(frames);
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(SteadyFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a physics step adds so that its movers are drawn between steps: every object's transform
// taken before and after it.
void StepPoses(benchmark::State& state) {
    engine::World world;
    for (long i = 0; i < state.range(0); ++i) world.Create("Object").localPosition = {float(i), 0, 0};
    for (auto _ : state) {
        engine::RecordStepStart(world);
        engine::RecordStepEnd(world);
    }
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(StepPoses)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

long AllocationCount() { return gAllocations.load(); }

// Counts every allocation of the process; the benchmark reads the count around its frames.
// These replace the global operators, so malloc and free pair up; g++ cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Replays: what recording costs a frame (the input taken and encoded; the state hash, taken
// every 60th frame, over the first level), the heap allocations of a steady recorded frame (the
// goal is none), and the size of a minute of touch play.
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tools/replay/ReplayCodec.h"
#include "engine/tools/replay/ReplayRecorder.h"
#include "engine/tools/replay/StateHash.h"

namespace {

constexpr int kFramesPerMinute = 3600;

// A player's two thumbs at frame `i`: one on the move joystick (lower left), circling as it
// steers, one on the look area (right half), dragging; both move every frame.
void Thumbs(engine::RawInput& raw, int i) {
    if (raw.fingers.size() != 2) {
        raw.fingers = {{0, {180, 560}, {180, 560}, true, false}, {1, {950, 380}, {950, 380}, true, false}};
    }
    const float t = float(i) / 60.0f;
    raw.fingers[0].position = {180 + 55 * std::cos(t * 0.7f), 560 - 60 * std::sin(t * 0.9f) - 20};
    raw.fingers[1].position = {950 + 140 * std::sin(t * 0.45f) + 3.1f * std::sin(t * 7.0f),
                               380 + 40 * std::cos(t * 0.3f)};
    // Now and then the look thumb lifts and comes down elsewhere, as players do.
    if (i % 240 == 200) raw.fingers[1].down = false;
    if (i % 240 == 201)
        raw.fingers[1] = {1, {900 + float(i % 7) * 10, 400}, {900 + float(i % 7) * 10, 400}, true, false};
}

// Encoding a frame of touch play.
void RecordTouchFrame(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(64u << 20);
    engine::ReplayEncoder enc(bytes);
    engine::RawInput raw;
    int i = 0;
    for (; i < 600; ++i) {
        Thumbs(raw, i);
        enc.Frame(raw, 1.0 / 60.0);
    }
    const long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        Thumbs(raw, i++);
        enc.Frame(raw, 1.0 / 60.0);
        ++frames;
        if (bytes.size() > (60u << 20)) bytes.clear();
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
}
BENCHMARK(RecordTouchFrame)->Unit(benchmark::kMicrosecond);

// A minute of touch play as a replay: the input alone, and with the state hashes of a level of
// 400 objects of which 120 change between two hashes.
void TouchMinuteSize(benchmark::State& state) {
    std::size_t input = 0, withHashes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> a, b;
        engine::ReplayEncoder onlyInput(a), hashed(b);
        engine::RawInput raw;
        engine::StateHashes h;
        h.objects.resize(400);
        for (int i = 0; i < kFramesPerMinute; ++i) {
            Thumbs(raw, i);
            onlyInput.Frame(raw, 1.0 / 60.0);
            hashed.Frame(raw, 1.0 / 60.0);
            if ((i + 1) % 60 == 0) {
                h.state = std::uint64_t(i) * std::uint64_t{0x9E3779B97F4A7C15};
                for (std::size_t k = 0; k < h.objects.size(); k += 10)
                    for (std::size_t j = k; j < k + 3; ++j) h.objects[j] = std::uint32_t(i * 7919 + int(j));
                hashed.Hash(std::uint64_t(i + 1), h);
            }
        }
        input = a.size();
        withHashes = b.size();
        benchmark::DoNotOptimize(a.data());
    }
    state.counters["input_bytes/min"] = double(input);
    state.counters["with_hashes_bytes/min"] = double(withHashes);
}
BENCHMARK(TouchMinuteSize)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first level as the game runs it, recorded: the whole recorder's share of a frame (taking
// the input, and on every 60th frame hashing the state), beside the hash alone.
void StateHashLevel(benchmark::State& state) {
    BootWorld level({.scene = "Level01"});
    if (level.Skipped(state)) return;
    for (int i = 0; i < 120; ++i) level.world->Frame(1.0 / 60.0);
    engine::StateHasher hasher;
    engine::StateHashes h;
    hasher.Compute(*level.world, h);
    const long before = AllocationCount();
    long runs = 0;
    for (auto _ : state) {
        hasher.Compute(*level.world, h);
        benchmark::DoNotOptimize(h.state);
        ++runs;
    }
    state.counters["allocs/hash"] = double(AllocationCount() - before) / double(runs);
    state.counters["objects"] = double(h.objects.size());
}
BENCHMARK(StateHashLevel)->Unit(benchmark::kMicrosecond);

// The recorder's work in a recorded frame of the level, averaged over whole runs of 60 frames
// (59 that take the input, one that also hashes); the frames themselves are not timed.
void RecorderShareOfLevelFrame(benchmark::State& state) {
    BootWorld level({.scene = "Level01"});
    if (level.Skipped(state)) return;
    // Called by hand, not as the world's module, so that only its own calls are timed.
    engine::ReplayRecorder recorder(*level.world);
    engine::ReplayHeader header;
    header.hashEvery = 60;
    std::string error;
    recorder.Start(header, "", error);
    engine::Input& input = level.world->Module<engine::Input>();
    engine::RawInput raw;
    int i = 0;
    for (int k = 0; k < 240; ++k) {
        Thumbs(raw, i++);
        input.SetRaw(raw);
        recorder.BeginFrame();
        level.world->Frame(1.0 / 60.0);
        recorder.EndFrame();
    }
    long allocations = 0, frames = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Thumbs(raw, i++);
        input.SetRaw(raw);
        // Only the recorder's two calls are timed, not the frame between them.
        long before = AllocationCount();
        auto t0 = Clock::now();
        recorder.BeginFrame();
        auto t1 = Clock::now();
        allocations += AllocationCount() - before;
        level.world->Frame(1.0 / 60.0);
        before = AllocationCount();
        auto t2 = Clock::now();
        recorder.EndFrame();
        auto t3 = Clock::now();
        allocations += AllocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames);
}
BENCHMARK(RecorderShareOfLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

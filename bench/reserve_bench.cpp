// The reserve: its start with the navigation cache warm and cold, and a run straight across it,
// headless, while its tiles stream. The run carries the player along a line from the west edge
// to the east at 10 m/s (a run), 60 frames a second, on the ground, and times every frame.
// Goals: warm start under 1 s, cold (empty cache) under 10 s, no frame of the run above twice the
// median frame.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavStream.h"
#include "engine/nav/NavWorld.h"
#include "engine/terrain/Land.h"
#include "game/common/Names.h"

namespace {

bool LoadReserve(BootWorld& boot, std::unique_ptr<engine::World>& world) {
    world = boot.MakeWorld();
    if (!world->LoadSceneNow(game::scene::kReserve, &boot.error)) return false;
    world->Frame(1.0 / 60.0);
    return world->FindComponent<engine::Land>() != nullptr;
}

void ReserveStartWarm(benchmark::State& state) {
    BootWorld boot({.navCache = NavCache::DataFolder});
    if (boot.Skipped(state)) return;
    std::unique_ptr<engine::World> world;
    if (!LoadReserve(boot, world)) {  // warms the cache
        state.SkipWithError(("the reserve did not load: " + boot.error).c_str());
        return;
    }
    for (auto _ : state) {
        world.reset();
        benchmark::DoNotOptimize(LoadReserve(boot, world));
    }
    state.counters["navFromCache"] = world->FindComponent<engine::NavStream>()->cachedBlocks;
}

void ReserveStartCold(benchmark::State& state) {
    BootWorld boot({.navCache = NavCache::DataFolder});
    if (boot.Skipped(state)) return;
    std::unique_ptr<engine::World> world;
    const std::filesystem::path cache = boot.world->Module<engine::NavWorld>().CacheFolder();
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
        state.ResumeTiming();
        if (!LoadReserve(boot, world)) {
            state.SkipWithError(("the reserve did not load: " + boot.error).c_str());
            return;
        }
    }
    state.counters["navBaked"] = world->FindComponent<engine::NavStream>()->bakedBlocks;
}

void ReserveRunAcross(benchmark::State& state) {
    BootWorld boot({.navCache = NavCache::DataFolder});
    if (boot.Skipped(state)) return;
    std::vector<double> ms;
    engine::Land* land = nullptr;
    engine::NavStream* nav = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<engine::World> world;
        std::error_code ec;
        std::filesystem::remove_all(boot.world->Module<engine::NavWorld>().CacheFolder(), ec);
        if (!LoadReserve(boot, world)) {
            state.SkipWithError(("the reserve did not load: " + boot.error).c_str());
            return;
        }
        land = world->FindComponent<engine::Land>();
        nav = world->FindComponent<engine::NavStream>();
        engine::Object* player = world->Find("PLAYER");
        const float half = land->recipe.size / 2 - 8;
        const engine::Vec3 from{-half, 0, player->Position().z};
        state.ResumeTiming();
        ms.clear();
        using Clock = std::chrono::steady_clock;
        for (int frame = 0;; ++frame) {
            engine::Vec3 at = from + engine::Vec3{float(frame) * 10.0f / 60.0f, 0, 0};
            if (at.x > half) break;
            at.y = land->GroundHeight(at) + 0.05f;
            player->SetPosition(at);
            const auto t0 = Clock::now();
            world->Frame(1.0 / 60.0);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.PauseTiming();
        state.counters["tilesMade"] = land->madeTiles;
        state.counters["tilesReleased"] = land->releasedTiles;
        state.counters["tilesFinishedAtOnce"] = land->finishedAtOnce;
        state.counters["navBaked"] = nav->bakedBlocks;
        world.reset();
        state.ResumeTiming();
    }
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // The first frames settle the start (the tiles begun at the load): the run is what follows.
    const double worst = *std::max_element(ms.begin() + std::min<std::ptrdiff_t>(30, std::ptrdiff_t(ms.size()) - 1),
                                           ms.end());
    state.counters["frames"] = double(ms.size());
    state.counters["medianMs"] = median;
    state.counters["p99Ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["worstMs"] = worst;
    state.counters["worstOverMedian"] = worst / median;
    state.counters["framesOver2xMedian"] = double(
        std::count_if(ms.begin() + 30, ms.end(), [&](double v) { return v > 2 * median; }));
}

}  // namespace

BENCHMARK(ReserveStartWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReserveStartCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ReserveRunAcross)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

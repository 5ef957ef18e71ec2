// Loading each level and hunt of the build list with its navigation mesh already in the cache:
// the scene file, its templates, the physics world, the mesh read from the cache and the first
// frame. Goal: under 300 ms each.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BootWorld.h"
#include "LevelLoads.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "game/common/Names.h"
#include "game/flow/StoryLevels.h"

void LevelLoadWarm(benchmark::State& state, const char* scene) {
    BootWorld boot({.navCache = NavCache::DataFolder});
    if (boot.Skipped(state)) return;
    auto load = [&] {
        std::unique_ptr<engine::World> world = boot.MakeWorld();
        if (!world->LoadSceneNow(scene, &boot.error)) return false;
        world->Frame(1.0 / 60.0);  // the first frame reads the mesh (bakes it, the first time)
        return world->Module<engine::NavWorld>().HasMesh();
    };
    if (!load()) {  // warms the cache
        state.SkipWithError((std::string(scene) + " has no navigation mesh: " + boot.error).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(load());
}

// One benchmark for each story level and hunt of the build list, so a new level is measured too.
void RegisterLevelLoads() {
    BootWorld boot;
    if (!boot.Ready()) return;
    engine::World& world = *boot.world;
    static std::vector<std::string> scenes;
    for (int i = 1; i <= game::StoryLevelCount(world); ++i) scenes.push_back(world.BuildList()[std::size_t(i)]);
    for (const char* hunt : {game::scene::kDayHunt, game::scene::kNightHunt})
        if (world.BuildIndexOf(hunt) >= 0) scenes.emplace_back(hunt);
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("LevelLoadWarm/" + scene).c_str(), LevelLoadWarm, scene.c_str())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

// Loading each level and hunt of the build list with its navigation mesh already in the cache:
// the scene file, its templates, the physics world, the mesh read from the cache and the first
// frame. Goal: under 300 ms each.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "LevelLoads.h"
#include "TempFolder.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "engine/content/Content.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"
#include "game/common/Names.h"
#include "game/flow/StoryLevels.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void LevelLoadWarm(benchmark::State& state, const char* scene) {
    engine::RegisterEngineComponents();
    game::RegisterGame();
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path;
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Preferences prefs(folder / "prefs.txt");
    prefs.Open();
    engine::Content content(SAURIA_CONTENT_DIR);
    std::string error;
    if (!content.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto load = [&] {
        engine::World world;
        world.Lend(prefs);
        world.SetDataFolder(folder.string());
        world.Module<engine::NavWorld>().SetCacheFolder(folder / "navcache");
        content.Attach(world);
        if (!world.LoadSceneNow(scene, &error)) return false;
        world.Frame(kFrame);  // the first frame reads the mesh (bakes it, the first time)
        return world.Module<engine::NavWorld>().HasMesh();
    };
    if (!load()) {  // warms the cache
        state.SkipWithError((std::string(scene) + " has no navigation mesh: " + error).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(load());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
}  // namespace

// One benchmark for each story level and hunt of the build list, so a new level is measured too.
void RegisterLevelLoads() {
    engine::Content content(SAURIA_CONTENT_DIR);
    std::string error;
    if (!content.Open(error)) return;
    engine::World world;
    content.Attach(world);
    static std::vector<std::string> scenes;
    for (int i = 1; i <= game::StoryLevelCount(world); ++i) scenes.push_back(world.BuildList()[std::size_t(i)]);
    for (const char* hunt : {game::scene::kDayHunt, game::scene::kNightHunt})
        if (world.BuildIndexOf(hunt) >= 0) scenes.emplace_back(hunt);
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("LevelLoadWarm/" + scene).c_str(), LevelLoadWarm, scene.c_str())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

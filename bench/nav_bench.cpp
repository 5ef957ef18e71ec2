// Navigation: the crowd update of our agents against a bare dtCrowd of the same agents on the
// same mesh; the bake of a 256 m level cold and from the cache; a story level's load with a warm
// cache (scene file, physics world, navigation mesh).
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCrowd.h>

#include "Allocations.h"
#include "LevelLoads.h"
#include "TempFolder.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/HeightField.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Camera.h"

namespace {

// Times crowd steps, navigation mesh bakes and a level load. The crowd and bake benchmarks share
// one seeded level, built on first use and then kept: the bakes read its input, the bare crowd
// walks on its built mesh, and our crowd gets its baked data for a world of its own. Both crowds
// take the same walks, run 30 untimed updates and are then timed at one update an iteration. The
// story level's load goes through LevelLoadWarm instead.
constexpr float kFrame = 1.0f / 60.0f;

// The first level's ground (256 m) with a few hundred boxes on it.
engine::NavInput LevelInput() {
    engine::HeightFieldSettings hs;
    hs.resolution = 129;
    hs.size = 256;
    hs.height = 12;
    hs.seed = 11;
    engine::HeightField f = engine::HeightField::Generate(hs);
    engine::NavInput in;
    in.resolution = f.Resolution();
    in.groundCell = f.CellSize();
    // Minus half the size, so the ground is centred on zero and boxes placed within 120 keep their
    // centres at least 8 m from its edge.
    in.groundOrigin = {-128, 0, -128};
    in.heights = f.Samples();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-120, 120);
    for (int i = 0; i < 300; ++i) {
        float x = at(rng), z = at(rng);
        // The yaw reuses the position's range: 120 * 3 gives -360 to 360 degrees.
        in.AddBox({x, f.HeightAt(x, z) + 0.5f, z}, {0.6f, 1, 0.6f}, engine::Quat::Euler(0, at(rng) * 3, 0));
    }
    return in;
}

// The input is filled before the constructor's body bakes it. The baked data stays beside the mesh
// because CrowdOurs hands it to a NavWorld, while CrowdBare borrows the built Detour mesh.
struct Level {
    engine::NavInput input = LevelInput();
    engine::NavMeshData data;
    engine::NavMesh mesh;
    Level() {
        auto r = engine::BakeNavMesh(input, {});
        data = std::move(r.mesh);
        std::string error;
        mesh.Build(data, error);
    }
};

Level& TheLevel() {
    // Callers fetch the level before their timed loops, so this one bake is in no measurement.
    static Level level;
    return level;
}

// Seeded start and end points on the mesh, the same for both crowds.
struct Walk {
    engine::Vec3 from, to;
};
// If either point finds no mesh within 8, the whole pair is dropped and drawn again, so exactly n
// come back. With the fixed seed a shorter list begins a longer one: the 50 walks are the first 50
// of the 200.
std::vector<Walk> Walks(int n) {
    Level& level = TheLevel();
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> at(-110, 110);
    std::vector<Walk> walks;
    while (int(walks.size()) < n) {
        engine::Vec3 a, b;
        // Braces evaluate left to right, so x is drawn before z; the walks depend on that order.
        if (!level.mesh.SamplePosition({at(rng), 6, at(rng)}, 8, a)) continue;
        if (!level.mesh.SamplePosition({at(rng), 6, at(rng)}, 8, b)) continue;
        walks.push_back({a, b});
    }
    return walks;
}

void CrowdBare(benchmark::State& state) {
    Level& level = TheLevel();
    dtNavMesh* mesh = level.mesh.Detour().mesh;
    dtCrowd* crowd = dtAllocCrowd();
    // Room for 512 agents covers the largest run, 500.
    crowd->init(512, 2, mesh);
    engine::SetNavAvoidance(*crowd);
    for (const Walk& w : Walks(int(state.range(0)))) {
        dtCrowdAgentParams p;
        engine::SetNavNearParams(p, 0.5f, 2, 3.5f, 8);
        const float from[3] = {w.from.x, w.from.y, w.from.z}, to[3] = {w.to.x, w.to.y, w.to.z};
        int index = crowd->addAgent(from, &p);
        dtPolyRef ref;
        float nearest[3];
        // A move request needs a polygon as well as a point, so the goal is snapped to the mesh
        // first.
        crowd->getNavMeshQuery()->findNearestPoly(to, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(index, ref, nearest);
    }
    // The requests only record goals; the search runs inside the updates, here half a second of
    // them.
    for (int i = 0; i < 30; ++i) crowd->update(kFrame, nullptr);  // paths found
    for (auto _ : state) crowd->update(kFrame, nullptr);
    state.counters["agents"] = double(state.range(0));
    // Frees the crowd alone: the mesh belongs to the shared level and serves the next run.
    dtFreeCrowd(crowd);
}

void CrowdOurs(benchmark::State& state, bool levelOfDetail) {
    Level& level = TheLevel();
    engine::World world;
    engine::NavCrowdSettings settings;
    // The full and level of detail runs differ in this setting alone.
    settings.farDistance = levelOfDetail ? 40 : 0;
    std::string error;
    world.Module<engine::NavWorld>().SetMesh(level.data, settings, error);
    // The camera stands in the middle of the level.
    engine::Object& eye = world.Create("Main Camera");
    eye.tag = "MainCamera";
    eye.SetPosition({0, 8, 0});
    eye.Add<engine::Camera>();
    std::vector<engine::NavAgent*> agents;
    for (const Walk& w : Walks(int(state.range(0)))) {
        engine::Object& o = world.Create("Agent");
        o.SetPosition(w.from);
        auto& a = o.Add<engine::NavAgent>();
        a.SetDestination(w.to);
        agents.push_back(&a);
    }
    // Steps the navigation module by itself, not the whole world's frame, to stay comparable with
    // dtCrowd's update.
    for (int i = 0; i < 30; ++i) world.Module<engine::NavWorld>().Update(kFrame);
    // Read after the warm-up, so that first-time allocations stay out of the count per frame.
    long before = AllocationCount(), frames = 0;
    for (auto _ : state) {
        world.Module<engine::NavWorld>().Update(kFrame);
        ++frames;
    }
    state.counters["agents"] = double(state.range(0));
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
}
void CrowdOursFull(benchmark::State& state) { CrowdOurs(state, false); }
void CrowdOursLevelOfDetail(benchmark::State& state) { CrowdOurs(state, true); }

// The same number of frames for each, so that the agents are as far along their walks.
BENCHMARK(CrowdBare)->Arg(50)->Arg(200)->Arg(500)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdOursFull)->Arg(50)->Arg(200)->Arg(500)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdOursLevelOfDetail)->Arg(50)->Arg(200)->Arg(500)->Iterations(600)->Unit(benchmark::kMillisecond);

void NavBakeCold(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state) {
        auto r = engine::BakeNavMesh(level.input, {}, int(state.range(0)));
        benchmark::DoNotOptimize(r.mesh.tiles.data());
    }
}
BENCHMARK(NavBakeCold)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void NavBakeFromCache(benchmark::State& state) {
    Level& level = TheLevel();
    const TempFolder folder;
    // Fills the empty folder before timing starts, so that the loop finds a cached bake.
    engine::LoadOrBakeNavMesh(level.input, {}, folder.path);
    for (auto _ : state) {
        auto r = engine::LoadOrBakeNavMesh(level.input, {}, folder.path);
        engine::NavMesh mesh;
        std::string error;
        // Building the mesh is part of the time. A result that was baked anew is reported as an
        // error, not as a cache time.
        if (!r.fromCache || !mesh.Build(r.mesh, error)) state.SkipWithError("the cache was not used");
    }
}
// Wall time, since processor time would leave out waiting for the disk.
BENCHMARK(NavBakeFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading the first story level with its navigation mesh already cached.
void StoryLevelLoadWarm(benchmark::State& state) { LevelLoadWarm(state, "Level01"); }
BENCHMARK(StoryLevelLoadWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

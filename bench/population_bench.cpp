// The population of a large scene: 1,000 creatures in 50 herds and packs on 2 km of gently hilly
// ground, the player in the middle with the few herds near him made into their creatures (full
// controllers, clips, crowd and physics) and the rest walking as points between their need zones.
// The whole frame runs. Beside it, a bare dtCrowd of 1,000 agents on the same mesh: what the crowd
// alone would cost if every creature were an agent.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCrowd.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "game/common/DayHour.h"
#include "game/creatures/Population.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCreatures = 1000;
constexpr float kHalf = 1000;  // metres: half the ground's width

std::string Num(float v) { return std::to_string(v); }
std::string At(float x, float z) { return "[" + Num(x) + ", 0, " + Num(z) + "]"; }

// Herds of 20 herbivores or animals, packs of 10 raptors, seeded over the ground: three herds
// around the player, the others with none of their zones within the distance where a herd is
// made into its creatures or taken back, so that the frames measured are steady.
std::string Scene() {
    std::string s = R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 129, "size": 2000, "height": 18, "seed": 5},
                                    {"type": "NavSurface", "cellSize": 1, "tileSize": 128, "maxAgents": 1024}]},
  {"name": "PLAYER", "tag": "Player", "position": [0, 0, 0],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]},
  {"name": "Population", "components": [{"type": "Population"}]})";
    const char* herbivores[] = {"Deer", "Hare", "Triceratops", "Stegosaurus"};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> over(-kHalf + 80, kHalf - 80), near(-60, 60);
    int made = 0, herd = 0;
    while (made < kCreatures) {
        // The first three herds stand around the player.
        const float x = herd < 3 ? 90 * std::cos(2.1f * float(herd)) : over(rng);
        const float z = herd < 3 ? 90 * std::sin(2.1f * float(herd)) : over(rng);
        const float d = std::sqrt(x * x + z * z);
        if (herd >= 3 && d < 460) continue;
        const bool pack = herd % 5 == 4;
        const int count = std::min(pack ? 10 : 20, kCreatures - made);
        const std::string species = pack ? "Raptor" : herbivores[herd % 4];
        s += R"(, {"name": "Herd)" + std::to_string(herd) + R"(", "position": )" + At(x, z) +
             R"(, "components": [{"type": "Herd", "creature": "templates/creatures/hunt/)" + species +
             R"(.json", "count": )" + std::to_string(count) + R"(, "feed": )" + At(x + near(rng), z + near(rng)) +
             R"(, "drink": )" + At(x + near(rng), z + near(rng)) + R"(, "rest": )" + At(x + near(rng), z + near(rng)) +
             "}]}";
        made += count;
        ++herd;
    }
    return s + "]}";
}

struct Reserve {
    BootWorld boot;
    game::Population* population = nullptr;
    bool Make() {
        if (!boot.Ready()) return false;
        game::DayHour::hour = 7;
        std::vector<engine::Object*> roots;
        if (!boot.content->BuildFromText(*boot.world, Scene(), "population.json", roots, boot.error)) return false;
        for (engine::Object* r : roots) boot.world->Commit(*r);
        boot.world->Frame(kFrame);
        if (!boot.world->Module<engine::NavWorld>().HasMesh()) return Fail("no navigation mesh");
        population = boot.world->FindComponent<game::Population>();
        if (!population) return Fail("no population");
        for (int i = 0; i < 600; ++i) boot.world->Frame(kFrame);  // first paths, first flights
        return true;
    }
    bool Fail(const char* what) {
        boot.error = what;
        return false;
    }
};

Reserve& TheReserve() {
    static Reserve reserve;
    static bool made = reserve.Make();
    (void)made;
    return reserve;
}

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void PopulationFrame(benchmark::State& state) {
    Reserve& r = TheReserve();
    if (r.boot.Skipped(state)) return;
    engine::World& world = *r.boot.world;
    std::vector<double> ms;
    ms.reserve(std::size_t(state.max_iterations));
    const long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["median_ms"] = Median(ms);
    state.counters["alive"] = r.population->alive;
    state.counters["individuals"] = r.population->individuals;
    state.counters["nearHerds"] = r.population->nearHerds;
}
BENCHMARK(PopulationFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

// 1,000 agents of the same mesh, from seeded points to seeded points across it.
void PopulationCrowdBare(benchmark::State& state) {
    Reserve& r = TheReserve();
    if (r.boot.Skipped(state)) return;
    const engine::NavWorld& nav = r.boot.world->Module<engine::NavWorld>();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kCreatures, 2, nav.Mesh()->Detour().mesh);
    engine::SetNavAvoidance(*crowd);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> over(-kHalf + 50, kHalf - 50), step(-60, 60);
    int agents = 0;
    while (agents < kCreatures) {
        engine::Vec3 a, b;
        const engine::Vec3 p{over(rng), 0, over(rng)};
        if (!nav.SamplePosition(p, 30, a) || !nav.SamplePosition(p + engine::Vec3{step(rng), 0, step(rng)}, 30, b))
            continue;
        dtCrowdAgentParams params;
        engine::SetNavNearParams(params, 0.5f, 2, 1, 8);
        const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
        const int index = crowd->addAgent(from, &params);
        dtPolyRef ref;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(to, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(index, ref, nearest);
        ++agents;
    }
    for (int i = 0; i < 60; ++i) crowd->update(float(kFrame), nullptr);  // paths found
    std::vector<double> ms;
    ms.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        crowd->update(float(kFrame), nullptr);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["agents"] = agents;
    state.counters["median_ms"] = Median(ms);
    dtFreeCrowd(crowd);
}
BENCHMARK(PopulationCrowdBare)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace

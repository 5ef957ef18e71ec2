// A frame of the first level with its creatures made from their templates: half dinosaurs
// (triceratops, stegosaurus), half animals (deer, hares), patrolling around the player, those
// near him fleeing. The whole frame runs: their logic, their clips, the crowd and the physics.
// Beside it, a bare dtCrowd of the same agents, at the same places and bound for the same
// destinations, updated alone: the floor that navigation alone would cost.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCrowd.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kTemplates[] = {"templates/creatures/Triceratops.json", "templates/creatures/Deer.json",
                                      "templates/creatures/Stegosaurus.json", "templates/creatures/Hare.json"};

// The first level, loaded as the game loads it, with `count` creatures of our own in place of
// its spawners' (so that the count is exactly the one asked for).
struct Herd {
    BootWorld boot{{.scene = "Level01"}};
    std::string& error = boot.error;

    bool Make(int count) {
        if (!boot.Ready()) return false;
        engine::World& world = *boot.world;
        world.Frame(kFrame);  // the mesh, and the level's own spawns
        if (!world.Module<engine::NavWorld>().HasMesh()) return Fail("Level01 has no navigation mesh");
        std::vector<engine::Object*> theirs;
        world.EachObject([&](engine::Object& o) {
            if (o.tag == "Dinosaur" || o.tag == "Animals") theirs.push_back(&o);
        });
        for (engine::Object* o : theirs) world.Remove(*o);
        world.Frame(kFrame);

        std::vector<engine::TemplateRef> templates(std::size(kTemplates));
        for (std::size_t i = 0; i < templates.size(); ++i)
            if (!boot.content->LoadTemplate(kTemplates[i], templates[i], error)) return false;
        engine::Object* player = world.Find("PLAYER");
        if (!player) return Fail("Level01 has no PLAYER");
        // Around the player, out to 45 m: a few in every hundred start within fleeing distance.
        engine::Random& rand = world.Rand();
        for (int i = 0; i < count;) {
            const engine::Vec3 p = player->Position() +
                                   engine::Vec3{rand.Range(-45.0f, 45.0f), 0, rand.Range(-45.0f, 45.0f)};
            engine::Vec3 on;
            if (!world.Module<engine::NavWorld>().SamplePosition(p, 6, on)) continue;
            world.Instantiate(templates[std::size_t(i) % templates.size()], on, engine::Quat());
            ++i;
        }
        for (int i = 0; i < 180; ++i) world.Frame(kFrame);  // first paths, first flights
        if (world.Module<engine::NavWorld>().AgentsOnMesh() != count) return Fail("creatures off the mesh");
        return true;
    }
    bool Fail(const char* what) {
        error = what;
        return false;
    }
    void Count(int& dinosaurs, int& animals, int& fleeing) {
        dinosaurs = animals = fleeing = 0;
        boot.world->EachComponent([&](engine::Component& c) {
            if (auto* d = dynamic_cast<game::DinosaursController*>(&c)) {
                ++dinosaurs;
                fleeing += d->dinosaurs_State == game::DinosaursState::SCARED;
            } else if (auto* a = dynamic_cast<game::AnimalsController*>(&c)) {
                ++animals;
                fleeing += a->animals_State == game::AnimalsState::SCARED;
            }
        });
    }
};

void LevelCreaturesFrame(benchmark::State& state) {
    Herd herd;
    if (!herd.Make(int(state.range(0)))) {
        state.SkipWithError(herd.error.c_str());
        return;
    }
    const long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        herd.boot.world->Frame(kFrame);
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    int dinosaurs, animals, fleeing;
    herd.Count(dinosaurs, animals, fleeing);
    state.counters["dinosaurs"] = dinosaurs;
    state.counters["animals"] = animals;
    state.counters["fleeing"] = fleeing;
}
// 0: the level's own frame, the player and the world without a creature.
BENCHMARK(LevelCreaturesFrame)->Arg(0)->Arg(50)->Arg(200)->Arg(500)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same level and creatures, then their agents copied into a crowd of Detour's own on the
// same mesh, with the same settings, positions and destinations, and only that crowd updated.
void LevelCreaturesCrowdBare(benchmark::State& state) {
    Herd herd;
    if (!herd.Make(int(state.range(0)))) {
        state.SkipWithError(herd.error.c_str());
        return;
    }
    const engine::NavWorld& nav = herd.boot.world->Module<engine::NavWorld>();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(nav.Settings().maxAgents, nav.Settings().maxAgentRadius, nav.Mesh()->Detour().mesh);
    engine::SetNavAvoidance(*crowd);
    herd.boot.world->EachComponent([&](engine::Component& c) {
        auto* a = dynamic_cast<engine::NavAgent*>(&c);
        if (!a) return;
        dtCrowdAgentParams p;
        engine::SetNavNearParams(p, a->radius, a->height, a->speed, a->acceleration);
        const engine::Vec3 at = a->GetObject().Position(), to = a->destination;
        const float from[3] = {at.x, at.y, at.z}, target[3] = {to.x, to.y, to.z};
        const int index = crowd->addAgent(from, &p);
        if (index < 0) return;
        dtPolyRef ref = 0;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(target, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref,
                                                  nearest);
        if (ref) crowd->requestMoveTarget(index, ref, nearest);
    });
    for (int i = 0; i < 30; ++i) crowd->update(float(kFrame), nullptr);  // paths found
    for (auto _ : state) crowd->update(float(kFrame), nullptr);
    int active = 0;
    for (int i = 0; i < crowd->getAgentCount(); ++i) active += crowd->getAgent(i)->active;
    state.counters["agents"] = active;
    dtFreeCrowd(crowd);
}
BENCHMARK(LevelCreaturesCrowdBare)->Arg(50)->Arg(200)->Arg(500)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

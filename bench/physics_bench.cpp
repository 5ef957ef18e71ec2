// Physics queries against a level-sized scene: a 257 × 257 terrain, 250 still colliders and 50
// boxes resting on the ground. Times are per query (one query an iteration). The goal for a
// ray cast is under 5 µs.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "game/player/FirstPersonController.h"

namespace {

using namespace engine;

struct Level {
    World world;
    Terrain* terrain = nullptr;
    CharacterController* player = nullptr;

    Level() {
        Object& ground = world.Create("Ground");
        terrain = &ground.Add<Terrain>();
        terrain->resolution = 257;
        terrain->size = 256;
        terrain->seed = 7;
        terrain->Build();
        ground.Add<TerrainCollider>();
        Random& r = world.Rand();
        for (int i = 0; i < 300; ++i) {
            Vec3 p{r.Range(-110.0f, 110.0f), 0, r.Range(-110.0f, 110.0f)};
            p.y = terrain->GroundHeight(p) + 1;
            Object& o = world.Create("Prop");
            o.localPosition = p;
            o.localRotation = Quat::Euler(0, r.Range(0.0f, 360.0f), 0);
            switch (i >= 250 ? 0 : i % 3) {
                case 0: o.Add<BoxCollider>().size = {r.Range(0.5f, 3.0f), 2, r.Range(0.5f, 3.0f)}; break;
                case 1: o.Add<SphereCollider>().radius = r.Range(0.3f, 1.5f); break;
                default: o.Add<CapsuleCollider>(); break;
            }
            if (i >= 250) o.Add<RigidBody>();
        }
        Object& p = world.Create("Player");
        p.localPosition = {0, terrain->GroundHeight({0, 0, 0}) + 1.1f, 0};
        player = &p.Add<CharacterController>();
        // Let the loose boxes settle.
        for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);
    }
};

Level& TheLevel() {
    static auto level = std::make_unique<Level>();
    return *level;
}

// Rays from eye height in every heading, from 30° down to 10° up, unlimited.
void Raycast(benchmark::State& state) {
    Level& level = TheLevel();
    Random r(11);
    struct Ray {
        Vec3 origin, dir;
    };
    std::vector<Ray> rays(10000);
    for (Ray& ray : rays) {
        Vec3 o{r.Range(-100.0f, 100.0f), 0, r.Range(-100.0f, 100.0f)};
        o.y = level.terrain->GroundHeight(o) + 1.6f;
        ray = {o, Quat::Euler(r.Range(-10.0f, 30.0f), r.Range(0.0f, 360.0f), 0) * Vec3::Forward()};
    }
    PhysicsWorld& physics = level.world.Module<engine::PhysicsWorld>();
    std::size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += physics.Raycast(rays[i].origin, rays[i].dir, hit);
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % rays.size();
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(Raycast)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// A walk over the terrain at 5 units/s, pressed to the ground, turning every second.
void ControllerMove(benchmark::State& state) {
    Level& level = TheLevel();
    CharacterController& cc = *level.player;
    Random r(13);
    Vec3 dir = Vec3::Forward();
    int n = 0;
    for (auto _ : state) {
        if (n++ % 50 == 0) dir = Quat::Euler(0, r.Range(0.0f, 360.0f), 0) * Vec3::Forward();
        // Keep inside the props' area.
        Vec3 p = cc.GetObject().Position();
        if (p.x * p.x + p.z * p.z > 100 * 100) dir = Vec3{-p.x, 0, -p.z}.Normalized();
        benchmark::DoNotOptimize(cc.Move((dir * 5 + Vec3{0, -10, 0}) * 0.02f));
    }
}
BENCHMARK(ControllerMove)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A short downward sphere cast, as the first-person controller makes every step.
void GroundSphereCast(benchmark::State& state) {
    Level& level = TheLevel();
    PhysicsWorld& physics = level.world.Module<engine::PhysicsWorld>();
    Vec3 p = level.player->GetObject().Position();
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(physics.SphereCast(p, 0.5f, {0, -1, 0}, hit, 1, kAllLayers, QueryTriggers::Ignore));
    }
}
BENCHMARK(GroundSphereCast)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One physics step of the whole level.
void PhysicsStep(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state) level.world.Module<engine::PhysicsWorld>().Step(0.02);
}
BENCHMARK(PhysicsStep)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A whole frame of the level with the touch setup's mover walking over the terrain.
void PlayerWalkFrame(benchmark::State& state) {
    Level& level = TheLevel();
    Object& p = level.world.Create("Walker");
    p.localPosition = {5, level.terrain->GroundHeight({5, 0, 5}) + 1.1f, 5};
    p.Add<CharacterController>();
    auto& fpc = p.Add<game::FirstPersonController>();
    fpc.m_IsWalking = true;
    fpc.m_WalkSpeed = 5;
    fpc.m_StickToGroundForce = 10;
    fpc.m_GravityMultiplier = 2;
    fpc.m_StepInterval = 5;
    fpc.WalkAxis = {0.3f, 1};
    fpc.m_MouseLook.LookAxis = {0.2f, 0};
    for (int i = 0; i < 10; ++i) level.world.Frame(1.0 / 60.0);
    for (auto _ : state) level.world.Frame(1.0 / 60.0);
    level.world.Remove(p);
    level.world.Frame(1.0 / 60.0);
}
BENCHMARK(PlayerWalkFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

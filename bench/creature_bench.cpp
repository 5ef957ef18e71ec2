// A steady frame of creature-like objects: an agent patrolling the navigation mesh, and the
// raptor's controller file, whose walk clip fires two events a stride and keys the body, head,
// tail and legs, on a creature built of its part meshes. The goal is no heap allocation per frame.
#include <string>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BenchGround.h"
#include "BootWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/terrain/Terrain.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/AnimalsAudio.h"
#include "game/creatures/AnimalsController.h"

namespace {

// Stands for the creature's components that the clips call: footsteps on two sources and the
// attack volume.
class Steps : public engine::Component {
public:
    static constexpr const char* kType = "Steps";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override {
        f.Operation("footstep", &Steps::Step);
        f.Operation("Play_FootstepsSound", &Steps::Step);
        f.Operation("Turn_On_AttackPoint", &Steps::Step);
        f.Operation("Turn_Off_AttackPoint", &Steps::Step);
    }
    void Step() { ++steps; }
    long steps = 0;
};

// Walks between random points of the ground, as a patrolling creature does.
class Patrol : public engine::Component {
public:
    static constexpr const char* kType = "Patrol";
    std::string_view TypeName() const override { return kType; }
    void OnCreate() override { agent = GetObject().Get<engine::NavAgent>(); }
    void OnFrame() override {
        if (!agent || agent->pathPending || agent->remainingDistance > 1) return;
        engine::Random& r = GetWorld().Rand();
        agent->SetDestination({r.Range(-40.0f, 40.0f), 0, r.Range(-40.0f, 40.0f)});
    }
    engine::Ref<engine::NavAgent> agent;
};

engine::Object& MakePart(engine::World& world, engine::Object& parent, const char* name, const char* mesh,
                         engine::Vec3 position) {
    engine::Object& o = world.Create(name, &parent);
    o.localPosition = position;
    o.Add<engine::MeshRenderer>().mesh = mesh;
    return o;
}

// The raptor as tests/data/anim/creatures.json assembles it.
void MakeCreature(engine::World& world, const engine::ControllerRef& controller, int i) {
    engine::Object& o = world.Create("Creature");
    o.localPosition = {float(i % 20) * 3.0f - 30.0f, 0, float(i / 20) * 3.0f - 30.0f};
    engine::Object& body = MakePart(world, o, "Body", "raptor_body", {0, 1, 0});
    MakePart(world, body, "Head", "raptor_head", {0, 0.2f, 0.45f});
    MakePart(world, body, "Tail", "raptor_tail", {0, 0.05f, -0.45f});
    MakePart(world, body, "LegL", "raptor_leg", {-0.22f, 0, -0.1f});
    MakePart(world, body, "LegR", "raptor_leg", {0.22f, 0, -0.1f});
    o.Add<Steps>();
    auto& a = o.Add<engine::Animator>();
    a.controller = controller;
    a.OnCreate();
    a.SetBool("Walk", true);
    o.Add<engine::NavAgent>();
    o.Add<Patrol>();
}

void CreatureFrame(benchmark::State& state) {
    static engine::ControllerRef controller;
    static bool opened = [] {
        std::string error;
        return GameContent() && GameContent()->LoadController("animations/raptor.json", controller, error);
    }();
    if (!opened) {
        state.SkipWithError("content folder or raptor controller refused");
        return;
    }
    engine::World world;
    MakeGround(world);
    for (int i = 0; i < state.range(0); ++i) MakeCreature(world, controller, i);
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);  // past the bake, the first paths and a walk loop
    if (world.Module<engine::NavWorld>().AgentsOnMesh() != state.range(0)) {
        state.SkipWithError("agents off the mesh");
        return;
    }
    long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["creatures"] = double(state.range(0));
}
BENCHMARK(CreatureFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// The game's own animals: each frame their state machine, its distance tests and animation
// parameters; every few seconds one of them draws a new destination.
void MakeAnimal(engine::World& world, int i) {
    engine::Object& o = world.Create("Animal");
    o.tag = "Animals";
    o.localPosition = {float(i % 20) * 3.0f - 30.0f, 0, float(i / 20) * 3.0f - 30.0f};
    o.Add<engine::NavAgent>();
    auto& a = o.Add<engine::Animator>();
    a.parameters = {{"Walk", engine::ParameterKind::Bool, false},
                    {"Scared", engine::ParameterKind::Bool, false},
                    {"Dead", engine::ParameterKind::Trigger, false}};
    a.states = {{"Idle", 1, 1, true, {}}, {"Walk", 0.8f, 1, true, {}}};
    a.transitions = {{"Idle", "Walk", {{"Walk", engine::ConditionMode::If}}, false, 1, 0}};
    a.OnCreate();
    o.Add<game::AnimalsAnimator>();
    o.Add<engine::AudioSource>();
    o.Add<game::AnimalsAudio>();
    auto& c = o.Add<game::AnimalsController>();
    c.patrol_Radius_Min = 5;
    c.patrol_Radius_Max = 20;
    c.patrol_For_This_Time = 2 + float(i % 7);  // destinations drawn in many frames, not all in one
}

void AnimalsFrame(benchmark::State& state) {
    engine::World world;
    MakeGround(world);
    engine::Object& player = world.Create("Player");
    player.tag = "Player";
    player.localPosition = {45, 0, 45};
    for (int i = 0; i < state.range(0); ++i) MakeAnimal(world, i);
    for (int i = 0; i < 600; ++i) world.Frame(1.0 / 60.0);  // past the bake and the first draws of every animal
    if (world.Module<engine::NavWorld>().AgentsOnMesh() != state.range(0)) {
        state.SkipWithError("agents off the mesh");
        return;
    }
    long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["animals"] = double(state.range(0));
}
BENCHMARK(AnimalsFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

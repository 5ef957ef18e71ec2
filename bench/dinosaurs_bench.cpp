// A steady frame of dinosaurs with every companion: most patrol the navigation mesh, and a ring
// of enemies around the player chases and attacks him (the attack calls, sounds and animation
// triggers of every wait). The goal is no heap allocation per frame.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BenchGround.h"
#include "BootWorld.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/terrain/Terrain.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/DinosaursAudio.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"

namespace {

void MakeDinosaur(engine::World& world, int i, bool enemy) {
    engine::Object& o = world.Create("Dinosaur");
    o.tag = "Dinosaur";
    if (enemy) {
        // A ring just within reach of the player at the middle.
        const float turn = float(i) * 0.7f;
        o.localPosition = {std::sin(turn) * 1.5f, 0, std::cos(turn) * 1.5f};
    } else {
        o.localPosition = {float(i % 20) * 3.0f - 30.0f, 0, float(i / 20) * 3.0f - 30.0f};
    }
    auto& a = o.Add<engine::Animator>();
    a.parameters = {{"Walk", engine::ParameterKind::Bool, false},
                    {"Run", engine::ParameterKind::Bool, false},
                    {"Scared", engine::ParameterKind::Bool, false},
                    {"Attack", engine::ParameterKind::Trigger, false},
                    {"Dead", engine::ParameterKind::Trigger, false}};
    a.states = {{"Idle", 1, 1, true, {}}, {"Bite", 0.5f, 1, false, {}}};
    a.transitions = {{"Any", "Bite", {{"Attack", engine::ConditionMode::If}}, false, 1, 0},
                     {"Bite", "Idle", {}, true, 1, 0}};
    a.OnCreate();
    o.Add<engine::NavAgent>();
    o.Add<game::DinosaursAnimator>();
    o.Add<engine::AudioSource>();
    auto& voice = o.Add<game::DinosaursAudio>();
    voice.scream_Clip = engine::ClipLibrary::Get().Find("scream");
    voice.attack_Clips = {engine::ClipLibrary::Get().Find("roar_raptor")};
    auto& c = o.Add<game::DinosaursController>();
    c.is_Enemy = enemy;
    c.safe_Distance = enemy ? 7.0f : 0.0f;  // the patrollers never notice him
    c.wait_Before_Attack = 0.5f;
    c.patrol_For_This_Time = 2;
}

void DinosaursFrame(benchmark::State& state) {
    if (!GameContent()) {
        state.SkipWithError("content folder refused");
        return;
    }
    if (!engine::ClipLibrary::Get().Find("roar_raptor")) {
        state.SkipWithError("no sounds");
        return;
    }
    engine::Statics::Get().ResetAll();
    engine::World world;
    MakeGround(world);
    engine::Object& player = world.Create("PLAYER");
    player.tag = "Player";
    player.Add<game::HealthScript>();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) MakeDinosaur(world, i, i % 10 == 0);
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);  // past the bake, the first paths and attacks
    if (world.Module<engine::NavWorld>().AgentsOnMesh() != count) {
        state.SkipWithError("agents off the mesh");
        return;
    }
    const long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        ++frames;
        // Enemies bite on: the player does not die here.
        player.Get<game::HealthScript>()->health = 100;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["dinosaurs"] = double(count);
    int attacking = 0;
    world.EachComponent([&](engine::Component& c) {
        if (auto* d = dynamic_cast<game::DinosaursController*>(&c))
            attacking += d->dinosaurs_State == game::DinosaursState::ATTACK;
    });
    state.counters["attacking"] = attacking;
}
BENCHMARK(DinosaursFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

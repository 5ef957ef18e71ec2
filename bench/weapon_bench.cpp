// A shot of the player's gun at a dinosaur 20 m ahead: the ray from the main camera, the damage
// through the dinosaur's controller above the leg it hits, and the impact effects and bullet trail
// copied from their templates. Between shots the game runs on for 2.3 s, so the copies of the last
// shot are gone, as at the fastest fire rate. Also the frame in which the fire button fires, the
// frames while a shot's effects live, and a steady frame of the armed player; the goal of the
// last two is no heap allocation.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/FixedButton.h"
#include "game/weapons/PlayerAttack.h"
#include "game/weapons/WeaponHandler.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kRaptorHealth = 100000;  // the raptor never dies: its health goes back after each shot
constexpr float kDamage = 45;            // the rifle's

constexpr const char* kTrail = R"({"name": "Trail", "components": [
  {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "startWidth": 0.02, "endWidth": 0.01},
  {"type": "LineFade", "color": [1, 0.9, 0.6, 1]}]})";

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ammo", "components": [{"type": "Text"}]}, {"name": "magazine", "components": [{"type": "Text"}]},
    {"name": "Crosshair", "tag": "Crosshair"},
    {"name": "Fire", "components": [{"type": "FixedButton"},
      {"type": "ClipPlayer", "clips": [{"name": "PressedAnime", "length": 0.2}]}]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "WeaponManager", "weapons": ["Player/Rifle"]},
    {"type": "PlayerAttack", "ActionButton": "Canvas/Fire", "MainCamera": "Player/Eye",
     "hitParticles": "templates/effects/Blood.json", "gunImpact": "templates/effects/Impact.json",
     "bulletTrail": "templates/Trail.json"}],
   "children": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
    {"name": "Rifle", "components": [
      {"type": "Animator", "parameters": [{"name": "Shoot", "kind": "Trigger"}, {"name": "Empty", "kind": "Trigger"},
        {"name": "Reload", "kind": "Trigger"}, {"name": "Melee", "kind": "Trigger"}, {"name": "Aim"}],
       "states": [{"name": "Idle", "loop": true}, {"name": "Shoot", "length": 0.3}],
       "transitions": [{"from": "Any", "to": "Shoot", "conditions": [{"parameter": "Shoot"}]},
                       {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1}]},
      {"type": "WeaponHandler", "ShootPoint": "Player/Rifle/Muzzle", "damage": 45,
       "currentBullet": 1000, "bulletPerMag": 1000}],
     "children": [{"name": "Muzzle", "position": [0.2, -0.2, 0.6]}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Raptor", "position": [0, 0, 20], "components": [{"type": "DinosaursController", "health": 100000}],
   "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 2]}],
     "children": [{"name": "Leg", "tag": "Dinosaur", "position": [0, 0, -0.5],
       "components": [{"type": "SphereCollider", "radius": 0.6}]}]}]}]})";

// The game's impact effects and our trail, alone in a content folder, and the scene above.
struct Armory {
    BootWorld boot{{.copy = {"build.json", "templates/effects"}, .write = [](const std::filesystem::path& folder) {
                        WriteContentFile(folder, "templates/Trail.json", kTrail);
                    }}};
    engine::World* world = boot.world.get();
    game::PlayerAttack* attack = nullptr;
    game::FixedButton* fire = nullptr;
    std::string& error = boot.error;

    Armory() {
        if (!boot.Ready()) return;
        std::vector<engine::Object*> roots;
        if (!boot.content->BuildFromText(*world, kScene, "weapon_bench.json", roots, error)) return;
        for (auto* r : roots) world->Commit(*r);
        for (int i = 0; i < 10; ++i) world->Frame(kFrame);
        attack = world->FindComponent<game::PlayerAttack>();
        fire = world->Find("Fire")->Get<game::FixedButton>();
        // One shot first, so that the pools and buffers a shot needs exist.
        Shoot();
        HitAndHeal();
        RunOn();
    }
    void Shoot() { attack->BulletFired(); }
    // Whether the last shot took the rifle's damage off the raptor, whose health then goes back,
    // so that it never dies; the magazine is filled again, so that it never empties.
    bool HitAndHeal() {
        auto* raptor = world->FindComponent<game::DinosaursController>();
        const bool hit = raptor && raptor->health == kRaptorHealth - kDamage;
        if (raptor) raptor->health = kRaptorHealth;
        if (auto* rifle = world->FindComponent<game::WeaponHandler>()) rifle->currentBullet = rifle->bulletPerMag;
        return hit;
    }
    // Past the 2 s pause and the 2 s of the longest-lived copy.
    void RunOn() {
        for (int i = 0; i < 7; ++i) world->Frame(1.0 / 3.0);
    }
};

void WeaponShot(benchmark::State& state) {
    Armory a;
    if (!a.attack) {
        state.SkipWithError(a.error.c_str());
        return;
    }
    long shots = 0, allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        a.Shoot();
        allocations += AllocationCount() - before;
        ++shots;
        state.PauseTiming();
        if (!a.HitAndHeal()) {
            state.SkipWithError("the shot missed the raptor");
            break;
        }
        a.RunOn();
        state.ResumeTiming();
    }
    state.counters["allocs/shot"] = double(allocations) / double(shots);
}
BENCHMARK(WeaponShot)->Unit(benchmark::kMicrosecond);

// The whole frame in which the held fire button fires: the handler's trigger and count, the
// button's clip, the shot, the 2 s pause begun.
void WeaponFireFrame(benchmark::State& state) {
    Armory a;
    if (!a.attack) {
        state.SkipWithError(a.error.c_str());
        return;
    }
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        a.fire->Pressed = true;
        const long before = AllocationCount();
        a.world->Frame(kFrame);
        allocations += AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        if (a.fire->Pressed || !a.HitAndHeal()) {
            state.SkipWithError("the fire button did not fire at the raptor");
            break;
        }
        a.RunOn();
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames);
}
BENCHMARK(WeaponFireFrame)->Unit(benchmark::kMicrosecond);

// Frames while the last shot's copies live: sparks and dust flying, the trail fading.
void WeaponEffectsFrame(benchmark::State& state) {
    Armory a;
    if (!a.attack) {
        state.SkipWithError(a.error.c_str());
        return;
    }
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.Shoot();
        a.HitAndHeal();
        a.world->Frame(kFrame);  // the copies' first frame
        state.ResumeTiming();
        const long before = AllocationCount();
        for (int i = 0; i < 10; ++i) a.world->Frame(kFrame);
        allocations += AllocationCount() - before;
        frames += 10;
        state.PauseTiming();
        a.RunOn();
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames);
}
BENCHMARK(WeaponEffectsFrame)->Unit(benchmark::kMicrosecond);

// The armed player between shots: the attack checks its buttons, the weapon its shared values.
void WeaponSteadyFrame(benchmark::State& state) {
    Armory a;
    if (!a.attack) {
        state.SkipWithError(a.error.c_str());
        return;
    }
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        a.world->Frame(kFrame);
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames);
}
BENCHMARK(WeaponSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// A steady frame of the weapon effects in play: the held weapon swaying under a drag of the look
// area, ten bullet trails fading and twenty ejected shells on the ground. The goal is no heap
// allocation per frame.
#include <string>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/player/FixedTouchField.h"
#include "game/weapons/BulletShell.h"
#include "game/weapons/LineFade.h"
#include "game/weapons/WeaponSway.h"

namespace {

constexpr int kTrails = 10;
constexpr int kShells = 20;

struct EffectsWorld {
    engine::World world;
    engine::Object* shells[kShells] = {};
};

void Build(EffectsWorld& w) {
    engine::World& world = w.world;
    // Colliders join the physics when committed, with the sizes set by then.
    engine::Object& ground = world.CreateStaged("Ground");
    ground.localPosition = {0, -0.5f, 0};
    ground.Add<engine::BoxCollider>().size = {40, 1, 40};
    world.Commit(ground);

    auto& field = world.Create("Look Area").Add<game::FixedTouchField>();
    field.Pressed = true;
    engine::Object& camera = world.Create("Main Camera");
    camera.tag = "MainCamera";
    camera.localPosition = {0, 1.7f, 0};
    camera.Add<engine::Camera>();
    engine::Object& pivot = world.Create("Weapon Pivot", &camera);
    pivot.localPosition = {0.25f, -0.3f, 0.5f};
    auto& sway = pivot.Add<game::WeaponSway>();
    sway.smooth = 6;
    sway.swayMultiplier = 0.02f;
    sway.maxswayMultiplier = 0.06f;
    sway.touchField = &field;

    for (int i = 0; i < kTrails; ++i) {
        engine::Object& trail = world.Create("Bullet Trail");
        auto& line = trail.Add<engine::LineRenderer>();
        line.SetPosition(0, {0.25f, 1.4f, 0.5f});
        line.SetPosition(1, {float(i) - 5, 1, 60});
        auto& fade = trail.Add<game::LineFade>();
        fade.color = {1, 0.9f, 0.6f, 1};
    }

    const engine::AudioClip* clip = engine::ClipLibrary::Get().Find("shell");
    for (int i = 0; i < kShells; ++i) {
        engine::Object& shell = world.CreateStaged("Shell");
        shell.localPosition = {float(i % 5) * 0.3f, 0.5f, float(i / 5) * 0.3f + 1};
        shell.Add<engine::SphereCollider>().radius = 0.02f;
        shell.Add<engine::RigidBody>().mass = 0.01f;
        shell.Add<engine::AudioSource>().clip = clip;
        shell.Add<game::BulletShell>();
        world.Commit(shell);
        w.shells[i] = &shell;
    }
}

bool OpenContent() { return GameContent() && engine::ClipLibrary::Get().Find("shell"); }

// `dropEvery` > 0: every that many frames a shell is lifted half a metre to land again, so that
// collisions and their sounds run in the measured frames too.
void Run(benchmark::State& state, int dropEvery) {
    if (!OpenContent()) {
        state.SkipWithError("content folder or shell sound refused");
        return;
    }
    engine::Statics::Get().ResetAll();
    EffectsWorld w;
    Build(w);
    engine::Input& input = w.world.Module<engine::Input>();
    for (int i = 0; i < 120; ++i) w.world.Frame(1.0 / 60.0);  // shells landed, trails faded
    if (w.shells[0]->Position().y > 0.1f || w.world.Module<engine::Audio>().Log().empty()) {
        state.SkipWithError("the shells did not land");
        return;
    }
    const long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        // A slow circling drag, so the sway has somewhere new to go each frame.
        input.AddMouseMotion({float(frames % 7) - 3, float(frames % 5) - 2});
        if (dropEvery > 0 && frames % dropEvery == 0) {
            engine::Object& shell = *w.shells[(frames / dropEvery) % kShells];
            shell.SetPosition(shell.Position() + engine::Vec3{0, 0.5f, 0});
        }
        w.world.Frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["sounds logged"] = double(
        w.world.Module<engine::Audio>().Log().size());  // the log keeps the last few thousand
}

void EffectsFrame(benchmark::State& state) { Run(state, 0); }
void EffectsFrameShellsLanding(benchmark::State& state) { Run(state, 6); }
BENCHMARK(EffectsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectsFrameShellsLanding)->Unit(benchmark::kMicrosecond);

}  // namespace

// The creatures' senses in one frame: 500 creatures around a player hear his noise, look for him
// in their view cones (one ray for cover each, only for those he stands in the cone and reach
// of), and smell him downwind. Timed alone, apart from the rest of the frame; the goal is 0.5 ms
// and no heap allocation.
#include <vector>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BenchGround.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/HuntRules.h"
#include "game/common/Wind.h"
#include "game/creatures/Senses.h"
#include "game/player/PlayerNoise.h"

namespace {

void SensesFrame(benchmark::State& state) {
    RegisterComponents();
    engine::World world;
    MakeGround(world);
    world.Find("Ground")->Add<engine::TerrainCollider>();
    engine::Object& hunt = world.Create("Hunt");
    hunt.Add<game::HuntRules>();
    auto& wind = hunt.Add<game::Wind>();
    wind.drawAtStart = false;
    wind.direction = 45;
    wind.speed = 3;
    wind.shiftDegrees = 0;
    engine::Object& player = world.Create("PLAYER");
    player.tag = "Player";
    player.localPosition = {0, 0, 0};
    auto& noise = player.Add<game::PlayerNoise>();
    // Trees for cover, in rings about the player.
    for (int i = 0; i < 60; ++i) {
        engine::Object& tree = world.Create("Tree");
        const float a = float(i) * 0.7f, r = 8.0f + float(i % 6) * 7.0f;
        tree.localPosition = {r * std::sin(a), 0, r * std::cos(a)};
        auto& box = tree.Add<engine::BoxCollider>();
        box.size = {0.8f, 6, 0.8f};
        box.center = {0, 3, 0};
    }
    const int count = int(state.range(0));
    std::vector<game::Senses*> senses;
    senses.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        engine::Object& o = world.Create("Creature");
        o.localPosition = {float(i % 25) * 3.8f - 45.6f, 0, float(i / 25) * 4.5f - 42.75f};
        o.localRotation = engine::Quat::Euler(0, float(i * 37 % 360), 0);
        senses.push_back(&o.Add<game::Senses>());
    }
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
    noise.level = 0.5f;  // walking: heard within 25 m
    noise.speed = 5;     // moving: seen at the full range
    long before = AllocationCount();
    long frames = 0;
    int seen = 0, heard = 0, smelt = 0;
    for (auto _ : state) {
        for (game::Senses* s : senses) s->Sense(player.localPosition, 1.0f / 60.0f);
        ++frames;
    }
    for (game::Senses* s : senses) {
        seen += s->saw;
        heard += s->heard;
        smelt += s->smelled;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["creatures"] = double(count);
    state.counters["seeing"] = double(seen);
    state.counters["hearing"] = double(heard);
    state.counters["smelling"] = double(smelt);
}
BENCHMARK(SensesFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

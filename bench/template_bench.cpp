// Copies of templates: the blood effect, and a creature-sized template of ten objects and a
// dozen components. Copies come from a prototype read once, never from the file.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

constexpr const char* kCreature = R"({"name": "Raptor", "tag": "Enemy", "components": [
  {"type": "Animator", "parameters": [{"name": "Walk"}, {"name": "Attack", "kind": "Trigger"}],
   "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "length": 0.8, "loop": true}]},
  {"type": "AudioSource"}, {"type": "CapsuleCollider"}],
 "children": [
  {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "raptor"}]},
  {"name": "Head", "position": [0, 1, 1], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
  {"name": "Tail", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
  {"name": "LegFL", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
  {"name": "LegFR", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
  {"name": "LegBL", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
  {"name": "LegBR", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
  {"name": "Mouth", "components": [{"type": "AudioSource"}]},
  {"name": "Bite", "shown": false, "components": [{"type": "SphereCollider", "isTrigger": true}]}]})";

// The game's blood effect and our raptor, alone in a content folder.
struct Templates {
    // Declared before the template references, so the folder and its Raptor.json are set up before
    // the constructor body loads from them, and the references are destroyed before the boot
    // world.
    BootWorld boot{
        {.copy = {"build.json", "meshes.json", "templates/effects"}, .write = [](const std::filesystem::path& folder) {
             WriteContentFile(folder, "templates/Raptor.json", kCreature);
         }}};
    engine::TemplateRef blood, creature;
    bool ok = false;

    Templates() {
        std::string& error = boot.error;
        // The chain stops at the first step that fails: content is not touched unless the boot is
        // ready, and the creature is not loaded after the blood effect is refused.
        ok = boot.Ready() && boot.content->LoadTemplate("templates/effects/Blood.json", blood, error) &&
             boot.content->LoadTemplate("templates/Raptor.json", creature, error);
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    }
};

Templates& Shared() {
    // Built on the first call and kept until the program ends, so both benchmarks copy from
    // templates loaded once.
    static Templates t;
    return t;
}

// The pointer to member picks the template, which lets both benchmarks run the same loop.
void Copy(benchmark::State& state, const engine::TemplateRef Templates::*which) {
    Templates& t = Shared();
    if (!t.ok) {
        state.SkipWithError("templates refused");
        return;
    }
    std::unique_ptr<engine::World> made = t.boot.MakeWorld();
    engine::World& world = *made;
    long copies = 0, allocations = 0;
    for (auto _ : state) {
        // The counter is read right before and after Instantiate, so allocations made by the
        // removal and the frame below stay out of the figure.
        long before = AllocationCount();
        engine::Object* o = world.Instantiate(t.*which, {1, 2, 3}, engine::Quat());
        allocations += AllocationCount() - before;
        ++copies;
        benchmark::DoNotOptimize(o);
        // The copy is removed and a frame run with the clock stopped, so neither is timed and
        // copies do not pile up from one pass to the next.
        state.PauseTiming();
        world.Remove(*o);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    // An average over the run: 300 allocations in 100 copies give 3.
    state.counters["allocs/copy"] = double(allocations) / double(copies);
}

void CopyBlood(benchmark::State& state) { Copy(state, &Templates::blood); }
void CopyCreature(benchmark::State& state) { Copy(state, &Templates::creature); }
BENCHMARK(CopyBlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyCreature)->Unit(benchmark::kMicrosecond);

}  // namespace

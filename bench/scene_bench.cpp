// Building scene files: the time per object stays the same however deep the objects nest, and
// a whole level of the game.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BootWorld.h"
#include "engine/core/World.h"

namespace {

// 1024 objects as chains `depth` deep, each object with one component.
std::string Chains(int depth) {
    std::string chain;
    for (int i = 0; i < depth; ++i) chain += R"({"name": "N", "components": [{"type": "Group"}], "children": [)";
    // The last opened children list is closed at once, so the innermost object gets an empty one.
    chain.pop_back();
    chain += "[]";
    // Closes from the inside out: each object's brace, then the list holding it, except after the
    // outermost object, which sits in no children list. Depth 2 ends in "[]}]}".
    for (int i = 0; i < depth; ++i) chain += "}" + std::string(i + 1 < depth ? "]" : "");
    std::string text = R"({"objects": [)";
    // Depths 1, 8 and 64 give 1024, 128 and 16 chains. A depth that does not divide 1024 would
    // round down to fewer objects than the item count reported below.
    for (int i = 0; i < 1024 / depth; ++i) text += (i ? ", " : "") + chain;
    return text + "]}";
}

void BM_BuildNestedObjects(benchmark::State& state) {
    if (!GameContent()) {
        state.SkipWithError("content folder refused");
        return;
    }
    engine::Content& content = *GameContent();
    // Made once before the loop, so generating the text is not timed.
    const std::string text = Chains(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::World world;
        std::vector<engine::Object*> roots;
        std::string error;
        if (!content.BuildFromText(world, text, "bench.json", roots, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // Taking the objects apart is inside the timed loop, as is making the world.
        world.Discard(roots);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_BuildNestedObjects)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// Reports time for the whole level, with no per-object rate.
void BM_BuildLevel01(benchmark::State& state) {
    if (!GameContent()) {
        state.SkipWithError("content folder refused");
        return;
    }
    engine::Content& content = *GameContent();
    for (auto _ : state) {
        engine::World world;
        content.Attach(world);
        std::vector<engine::Object*> roots;
        std::string error;
        if (!content.BuildScene(world, "Level01", roots, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        world.Discard(roots);
    }
}
BENCHMARK(BM_BuildLevel01)->Unit(benchmark::kMillisecond);

}  // namespace

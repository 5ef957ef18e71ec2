// Building scene files: the time per object stays the same however deep the objects nest, and
// a whole level of the game.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/content/Content.h"
#include "game/Game.h"

namespace {

engine::Content& GameContent() {
    static engine::Content content(SAURIA_CONTENT_DIR);
    static const bool opened = [] {
        engine::RegisterEngineComponents();
        game::RegisterGame();
        std::string error;
        return content.Open(error);
    }();
    (void)opened;
    return content;
}

// 1024 objects as chains `depth` deep, each object with one component.
std::string Chains(int depth) {
    std::string chain;
    for (int i = 0; i < depth; ++i) chain += R"({"name": "N", "components": [{"type": "Group"}], "children": [)";
    chain.pop_back();
    chain += "[]";
    for (int i = 0; i < depth; ++i) chain += "}" + std::string(i + 1 < depth ? "]" : "");
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 1024 / depth; ++i) text += (i ? ", " : "") + chain;
    return text + "]}";
}

void BM_BuildNestedObjects(benchmark::State& state) {
    engine::Content& content = GameContent();
    const std::string text = Chains(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::World world;
        std::vector<engine::Object*> roots;
        std::string error;
        if (!content.BuildFromText(world, text, "bench.json", roots, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        world.Discard(roots);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_BuildNestedObjects)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_BuildLevel01(benchmark::State& state) {
    engine::Content& content = GameContent();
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

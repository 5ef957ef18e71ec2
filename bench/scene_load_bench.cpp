// Loading generated scenes of 10k to 300k objects: the file read, parsed, built, its references
// resolved and the objects put in the world, or, for a file refused by its last object, taken
// apart again. The time per object ("per_object") stays the same from the smallest scene to the
// largest: loading is linear in the size of the file.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BootWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

// A reference to another object, resolved by path once the whole file exists.
class BenchLink : public engine::Component {
public:
    static constexpr const char* kType = "BenchLink";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override { f.Designer("target", target); }
    engine::Ref<engine::Object> target;
};

enum class Shape { Siblings, Nested, Components, Refused };

constexpr int kChainDepth = 60;  // under the limit of 64 levels of children
constexpr int kLinkEvery = 8;    // keeps 300k objects with components under the file size limit

// Short distinct names: the files stay under the loader's 16 MB with 300k objects.
std::string NameOf(int i) {
    std::string s = "o";
    do {
        s += "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
        i /= 36;
    } while (i);
    return s;
}

// `count` objects: all at the top; in chains 60 deep; at the top, each with a component and
// every eighth with a reference to the object before it; or at the top, the last one with a
// reference to no object.
std::string Scene(Shape shape, int count) {
    std::string text = R"({"objects":[)";
    text.reserve(static_cast<std::size_t>(count) * 64);
    if (shape == Shape::Nested) {
        for (int made = 0; made < count;) {
            const int depth = std::min(kChainDepth, count - made);
            if (made) text += ',';
            for (int i = 0; i < depth; ++i) {
                text += R"({"name":")" + NameOf(i) + '"';
                text += i + 1 < depth ? R"(,"children":[)" : "}";
            }
            for (int i = 1; i < depth; ++i) text += "]}";
            made += depth;
        }
        return text + "]}";
    }
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += R"({"name":")" + NameOf(i) + '"';
        if (shape == Shape::Components) {
            text += R"(,"components":[{"type":"Group"})";
            if (i % kLinkEvery == 1) text += R"(,{"type":"BenchLink","target":")" + NameOf(i - 1) + R"("})";
            text += ']';
        }
        if (shape == Shape::Refused && i + 1 == count)
            text += R"(,"components":[{"type":"BenchLink","target":"nowhere"}])";
        text += '}';
    }
    return text + "]}";
}

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::Siblings: return "Siblings";
        case Shape::Nested: return "Nested";
        case Shape::Components: return "Components";
        case Shape::Refused: return "Refused";
    }
    return "";
}

constexpr int kCounts[] = {10000, 100000, 200000, 300000};

// One content folder holding every generated scene, written once.
struct Scenes {
    BootWorld boot{{.write = Write}};

    Scenes() { engine::Registry::Get().Add<BenchLink>(); }

    static void Write(const std::filesystem::path& folder) {
        std::string list;
        for (Shape shape : {Shape::Siblings, Shape::Nested, Shape::Components, Shape::Refused})
            for (int count : kCounts) {
                const std::string name = Name(shape, count);
                WriteContentFile(folder, "scenes/" + name + ".json", Scene(shape, count));
                list += (list.empty() ? "\"" : ", \"") + name + "\"";
            }
        WriteContentFile(folder, "build.json", "{\"scenes\": [" + list + "]}");
    }

    static std::string Name(Shape shape, int count) { return ShapeName(shape) + std::to_string(count); }
};

Scenes& Shared() {
    static Scenes scenes;
    return scenes;
}

void SceneLoad(benchmark::State& state, Shape shape) {
    Scenes& scenes = Shared();
    if (scenes.boot.Skipped(state)) return;
    const int count = static_cast<int>(state.range(0));
    const std::string name = Scenes::Name(shape, count);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<engine::World> world = scenes.boot.MakeWorld();
        state.ResumeTiming();
        std::string error;
        if (world->LoadSceneNow(name, &error) != (shape != Shape::Refused)) {
            state.SkipWithError(error.empty() ? "a bad file was not refused" : error.c_str());
            break;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = count;
    state.counters["per_object"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void SceneLoadSiblings(benchmark::State& state) { SceneLoad(state, Shape::Siblings); }
void SceneLoadNested(benchmark::State& state) { SceneLoad(state, Shape::Nested); }
void SceneLoadComponents(benchmark::State& state) { SceneLoad(state, Shape::Components); }
void SceneLoadRefused(benchmark::State& state) { SceneLoad(state, Shape::Refused); }

void Counts(benchmark::internal::Benchmark* b) {
    for (int count : kCounts) b->Arg(count);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(SceneLoadSiblings)->Apply(Counts);
BENCHMARK(SceneLoadNested)->Apply(Counts);
BENCHMARK(SceneLoadComponents)->Apply(Counts);
BENCHMARK(SceneLoadRefused)->Apply(Counts);

}  // namespace

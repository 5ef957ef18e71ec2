// Drawing a level at 1280x720 on the machine's OpenGL: frames per second, and the heap
// allocations a drawn frame makes. Needs a display or SDL's offscreen driver; skipped without.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"

namespace {

struct Stage {
    std::filesystem::path folder;
    std::unique_ptr<engine::Preferences> prefs;
    engine::Window window;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Renderer> renderer;
    std::string error;

    Stage() {
        if (!window.Open({1280, 720, false, false, "Sauria benchmark"}, error)) return;
        engine::RegisterEngineComponents();
        game::RegisterGame();
        content = std::make_unique<engine::Content>(SAURIA_CONTENT_DIR);
        if (!content->Open(error)) return;
        // A fresh data folder: the levels read and write preferences and the player data file.
        std::string pattern = (std::filesystem::temp_directory_path() / "sauria-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) { error = "no temporary folder"; return; }
        folder = pattern;
        prefs = std::make_unique<engine::Preferences>(folder / "prefs.txt");
        prefs->Open();
        world = std::make_unique<engine::World>();
        world->SetPreferences(prefs.get());
        world->SetDataFolder(folder.string());
        content->Attach(*world);
        renderer = engine::CreateGlRenderer({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, error);
    }
    ~Stage() {
        renderer.reset();
        world.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    bool Load(const std::string& scene) {
        if (!renderer) return false;
        if (!world->LoadSceneNow(scene, &error)) return false;
        for (int i = 0; i < 90; ++i) world->Frame(1.0 / 60.0);  // past the fades
        return true;
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void DrawScene(benchmark::State& state, const std::string& scene) {
    Stage& s = TheStage();
    if (!s.Load(scene)) {
        state.SkipWithError(("no OpenGL here: " + s.error).c_str());
        return;
    }
    const int w = s.window.DrawableWidth(), h = s.window.DrawableHeight();
    for (int i = 0; i < 5; ++i) s.renderer->Draw(*s.world, w, h);  // uploads and warm-up
    s.renderer->Finish();
    long before = AllocationCount(), frames = 0;
    for (auto _ : state) {
        s.renderer->Draw(*s.world, w, h);
        s.renderer->Finish();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void DrawLevel(benchmark::State& state) { DrawScene(state, "Level01"); }
void DrawMainMenu(benchmark::State& state) { DrawScene(state, "MainMenu"); }

BENCHMARK(DrawLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

// The first level drawn with the navigation aids' cameras: plain (the mini map's cameras off),
// with the rotating mini map's camera drawing its texture, with the security desk's view instead
// of the player's, and with both. 1280x720 on the machine's OpenGL; skipped without a window:
//   xvfb-run -a -s "-screen 0 1280x720x24" sauria_bench --benchmark_filter=AidsLevel
// Each result counts the frame's cameras, calls and triangles and its frames a second.
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "game/aids/MiniMapScript.h"
#include "game/aids/Minimap.h"
#include "game/aids/Monitoring.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct AidsStage {
    engine::Window window;
    std::optional<BootWorld> boot;
    engine::World* world = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::string error, threads;
    engine::Ref<game::Monitoring> desk;
    engine::Ref<game::MiniMapScript> mapA;
    engine::Ref<game::Minimap> mapB;

    AidsStage() {
        const char* lp = getenv("LP_NUM_THREADS");
        threads = lp && *lp ? std::string(lp) + " threads" : "default threads";
        if (!window.Open({kWidth, kHeight, false, false, "Sauria aids benchmark"}, error)) return;
        if (!boot.emplace(BootOptions{.navCache = NavCache::Game}).Ready()) {
            error = boot->error;
            return;
        }
        world = boot->world.get();
        renderer = engine::CreateGlRenderer({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, error);
        if (!renderer || !error.empty() || !world->LoadSceneNow("Level01", &error)) return;
        AddAids();
        for (int i = 0; i < 90; ++i) world->Frame(1.0 / 60.0);  // past the fades
    }
    ~AidsStage() {
        window.MakeCurrent();  // the GL objects go with this window's context
        renderer.reset();
        boot.reset();
    }
    bool Ready() const { return renderer && error.empty() && desk && mapA && mapB; }

    // The mini map (if the level has none) and a security desk with its cameras over the level.
    void AddAids() {
        auto place = [&](const char* path, engine::Vec3 at, engine::Object* parent) -> engine::Object* {
            engine::TemplateRef ref;
            if (!boot->content->LoadTemplate(path, ref, error)) return nullptr;
            return world->Instantiate(ref, at, engine::Quat(), parent);
        };
        if (!world->FindComponent<game::MiniMapScript>(true))
            place("templates/aids/MiniMap.json", {}, world->Find("HUD"));
        if (engine::Object* o = place("templates/aids/SecurityDesk.json", {0, 0, 6}, nullptr))
            desk = o->Get<game::Monitoring>();
        mapA = world->FindComponent<game::MiniMapScript>(true);
        mapB = world->FindComponent<game::Minimap>(true);
    }

    // The mini map's rotating camera on or off (the fixed one stays off), and the player's
    // view or the desk's first camera.
    void Set(bool miniMap, bool deskView) {
        mapA->GetObject().SetShown(miniMap);
        mapB->GetObject().SetShown(false);
        // As the desk does: the player's camera and weapon camera off while a security camera shows.
        game::SwitchCameraOf(desk->fpsCamera ? desk->fpsCamera.get() : world->FindWithTag("MainCamera"), !deskView);
        game::SwitchCameraOf(desk->fpsWpCamera ? desk->fpsWpCamera.get() : world->Find("WeaponCamera"), !deskView);
        desk->cctvCamera->SetShown(deskView);
        world->Frame(1.0 / 60.0);
    }
};

AidsStage& Stage() {
    static AidsStage stage;
    return stage;
}

void AidsLevel(benchmark::State& state) {
    AidsStage& s = Stage();
    if (!s.Ready()) {
        state.SkipWithError(("no OpenGL here: " + s.error).c_str());
        return;
    }
    const bool miniMap = state.range(0) != 0, deskView = state.range(1) != 0;
    s.Set(miniMap, deskView);
    auto draw = [&] {
        s.renderer->Draw(*s.world, kWidth, kHeight);
        s.renderer->Finish();
    };
    for (int i = 0; i < 5; ++i) draw();
    long before = AllocationCount(), frames = 0;
    for (auto _ : state) {
        draw();
        ++frames;
    }
    engine::DrawList list;
    engine::CountFrame(s.world->Module<engine::RenderScene>(), list, kWidth, kHeight, s.world->FrameCount());
    const engine::FrameRenderStats& stats = s.world->Module<engine::RenderScene>().Stats();
    const engine::RenderStats total = stats.Total();
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["cameras"] = double(stats.cameras.size());
    state.counters["calls"] = total.drawCalls;
    state.counters["triangles"] = double(total.triangles);
    state.counters["instances"] = total.instances;
    state.SetLabel(std::string(miniMap ? "mini map" : "no mini map") + (deskView ? ", desk camera" : ", player view") +
                   ", " + s.threads);
}

}  // namespace

BENCHMARK(AidsLevel)
    ->ArgNames({"miniMap", "deskView"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

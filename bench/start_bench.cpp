// Start-up: from nothing to the splash's first frame on the screen (content, world, window,
// renderer with its fonts and warmed shaders, sound device, one drawn and shown frame), beside a
// bare program that only opens an OpenGL window and swaps once. Both are process starts: the
// benchmark spawns itself as `sauria_bench --start-child=game --data-dir=PATH` (the game's
// preferences and saves go to PATH, a fresh temporary folder) or `--start-child=bare`, and times
// from just before the spawn to the child's first line on stdout, written once its frame is shown;
// so the figures do not depend on what ran before them in this process. Then the main menu's frame
// beside an empty frame; run that one with LP_NUM_THREADS=2 to see a two-core machine on llvmpipe.
// Needs a display or SDL's offscreen driver; skipped without. The font atlas comes from the user's
// cache after the first start, as in the game.
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "ChildProcess.h"
#include "StartChild.h"
#include "TempFolder.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What the game does from main() to its first frame.
struct Start {
    std::optional<BootWorld> boot;
    engine::World* world = nullptr;
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::AudioDevice> sound;
    std::string error;
    // Milliseconds of each step of the last Run: content and scene, window, renderer, sound, frame,
    // and with a level: its load, its Prepare.
    std::array<double, 7> stepMs{};

    // With `level` set, that scene is loaded once the sound is open (as `sauria` does when a
    // script's first command loads it) and prepared, and its first frame is the one drawn.
    bool Run(const std::filesystem::path& folder, const std::string& level = {}) {
        RegisterComponents();  // before the clock: the first step times the set-up, not the registration
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        auto lap = [&](int step) {
            const auto now = Clock::now();
            stepMs[std::size_t(step)] = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
        };
        BootWorld& b = boot.emplace(BootOptions{.dataFolder = folder, .navCache = NavCache::Game});
        world = b.world.get();
        if (!b.Ready() || !b.Load(b.content->BuildList().front())) {
            error = b.error;
            return false;
        }
        lap(0);
        if (!window.Open({1280, 720, false, false, "Sauria start"}, error)) return false;
        lap(1);
        renderer = engine::CreateGlRenderer({kFont}, error);
        if (!renderer) return false;
        const int w = window.DrawableWidth(), h = window.DrawableHeight();
        lap(2);
        sound = std::make_unique<engine::AudioDevice>(world->Module<engine::Audio>());
        std::string why;
        sound->Open(why);
        lap(3);
        world->draw = [&, w, h] {
            renderer->Draw(*world, w, h);
            window.Present();
        };
        if (!level.empty()) {
            if (!world->LoadSceneNow(level, &error)) return false;
            lap(5);
            renderer->Prepare(*world);  // as the game does once a scene has loaded, before its frame
            lap(6);
        }
        world->Frame(1.0 / 60.0);
        renderer->Finish();
        lap(4);
        return true;
    }
    // What the game does next, while the splash shows: the shaders' warm-up and the second frame.
    double WarmUp() {
        const auto t0 = std::chrono::steady_clock::now();
        renderer->WarmUpShaders(window.DrawableWidth(), window.DrawableHeight());
        world->Frame(1.0 / 60.0);
        renderer->Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    ~Start() {
        window.MakeCurrent();  // the GL objects go with this window's context
        if (world) world->draw = nullptr;
        sound.reset();
        renderer.reset();
        boot.reset();
    }
};

// The child's side of a game start: the step times on the first line, the warm-up's on the second.
int RunGameChild(std::string_view dataDir) {
    if (dataDir.empty()) {
        std::printf("error: no data folder given (%sPATH)\n", std::string(kDataDirFlag).c_str());
        std::fflush(stdout);
        return 1;
    }
    Start start;
    if (!start.Run(std::filesystem::path(dataDir))) {
        std::printf("error: %s\n", start.error.c_str());
        std::fflush(stdout);
        return 1;
    }
    const auto& ms = start.stepMs;
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", ms[0], ms[1], ms[2], ms[3], ms[4]);
    std::fflush(stdout);
    std::printf("%.3f\n", start.WarmUp());
    std::fflush(stdout);
    _exit(0);  // closing is not part of the start
}

// The child's side of a start to level 1: its first line once level 1's first frame is shown
// (the step times: scene, window, renderer, sound, level load, prepare, frame), then the time of
// the work the game does after that first frame (the shaders' warm-up and a second frame).
int RunLevelChild(std::string_view dataDir) {
    if (dataDir.empty()) {
        std::printf("error: no data folder given (%sPATH)\n", std::string(kDataDirFlag).c_str());
        std::fflush(stdout);
        return 1;
    }
    Start start;
    if (!start.Run(std::filesystem::path(dataDir), "Level01")) {
        std::printf("error: %s\n", start.error.c_str());
        std::fflush(stdout);
        return 1;
    }
    const auto& ms = start.stepMs;
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", ms[0], ms[1], ms[2], ms[3], ms[5], ms[6], ms[4]);
    std::fflush(stdout);
    std::printf("%.3f\n", start.WarmUp());
    std::fflush(stdout);
    _exit(0);
}

// Reads exactly `out.size()` numbers from `line`.
bool ReadNumbers(const std::string& line, std::span<double> out) {
    std::istringstream in(line);
    for (double& x : out)
        if (!(in >> x)) return false;
    in >> std::ws;
    return in.eof();
}

void StartToFirstFrame(benchmark::State& state) {
    TempFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder for the game's data");
        return;
    }
    const std::vector<std::string> args{std::string(kStartChildFlag) + "game",
                                        std::string(kDataDirFlag) + folder.path.string()};
    // Fills the font cache once, as an earlier start of the game would have.
    if (const ChildRun warm = RunSelf(args); !warm.error.empty()) {
        state.SkipWithError(("no window here: " + warm.error).c_str());
        return;
    }
    std::array<double, 5> total{};
    double warm = 0;
    for (auto _ : state) {
        ChildRun run = RunSelf(args);
        std::array<double, 5> steps{};
        std::array<double, 1> warmUp{};
        if (run.error.empty() &&
            (run.lines.size() != 2 || !ReadNumbers(run.lines[0], steps) || !ReadNumbers(run.lines[1], warmUp)))
            run.error = "the game's start wrote something else than its two lines of times";
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.firstLineMs / 1000.0);
        for (std::size_t i = 0; i < total.size(); ++i) total[i] += steps[i];
        warm += warmUp[0];
    }
    const char* names[] = {"scene_ms", "window_ms", "renderer_ms", "sound_ms", "frame_ms"};
    for (std::size_t i = 0; i < total.size(); ++i) state.counters[names[i]] = total[i] / double(state.iterations());
    state.counters["then_warm_ms"] = warm / double(state.iterations());
}

// The first frame of level 1 after a start and its splash, beside the frames that follow it.
void Level01FirstFrame(benchmark::State& state) {
    TempFolder folder;
    double later = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Start>();
        if (!s->Run(folder.path)) {
            state.SkipWithError(("no window here: " + s->error).c_str());
            return;
        }
        s->WarmUp();
        s->world->draw = nullptr;
        if (!s->world->LoadSceneNow("Level01", &s->error)) {
            state.SkipWithError(s->error.c_str());
            return;
        }
        s->world->Frame(1.0 / 60.0);      // the level's own start, undrawn
        s->renderer->Prepare(*s->world);  // as the game does once a scene has loaded
        const int w = s->window.DrawableWidth(), h = s->window.DrawableHeight();
        // Frames as the game runs them, the first and the later ones alike: the world's step, then
        // its drawing, done before the next (a texture camera draws every few frames, as in play).
        s->world->draw = [&s, w, h] { s->renderer->Draw(*s->world, w, h); };
        state.ResumeTiming();
        s->world->Frame(1.0 / 60.0);
        s->renderer->Finish();
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        constexpr int kLater = 6;
        for (int i = 0; i < kLater; ++i) {
            s->world->Frame(1.0 / 60.0);
            s->renderer->Finish();
        }
        later += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kLater;
        s.reset();
        state.ResumeTiming();
    }
    state.counters["later_frames_ms"] = later / double(state.iterations());
}

// A bare SDL2 program: an OpenGL 3.3 core window, cleared and swapped once.
struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    // Opens, clears and swaps; the milliseconds it took, or a negative number with `error` set.
    double Show() {
        using GlClear = void (*)(unsigned);
        using GlFinish = void (*)();
        const auto t0 = std::chrono::steady_clock::now();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return -1;
        }
        mVideo = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) {
            error = SDL_GetError();
            return -1;
        }
        auto clear = reinterpret_cast<GlClear>(SDL_GL_GetProcAddress("glClear"));
        auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
        clear(0x00004000u | 0x00000100u);  // colour and depth
        SDL_GL_SwapWindow(window);
        finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    ~BareWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (mVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    bool mVideo = false;
};

// The child's side of a bare start: one line with its own time from SDL's start to the swap,
// written before the window closes.
int RunBareChild() {
    BareWindow bare;
    const double ms = bare.Show();
    if (ms < 0) {
        std::printf("error: %s\n", bare.error.c_str());
        std::fflush(stdout);
        return 1;
    }
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    return 0;
}

void BareWindowSwap(benchmark::State& state) {
    const std::vector<std::string> args{std::string(kStartChildFlag) + "bare"};
    // The program and its libraries come from the page cache, as for the game after its warm start.
    if (const ChildRun warm = RunSelf(args); !warm.error.empty()) {
        state.SkipWithError(("no window here: " + warm.error).c_str());
        return;
    }
    double inChild = 0;
    for (auto _ : state) {
        ChildRun run = RunSelf(args);
        std::array<double, 1> ms{};
        if (run.error.empty() && (run.lines.size() != 1 || !ReadNumbers(run.lines[0], ms)))
            run.error = "the bare start wrote something else than its line of time";
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.firstLineMs / 1000.0);
        inChild += ms[0];
    }
    state.counters["in_child_ms"] = inChild / double(state.iterations());
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// From nothing to level 1's first frame on the screen, warm (the cache folder of an earlier
// start) and cold (an empty $XDG_CACHE_HOME: fonts, far props' pictures, navigation meshes and
// Mesa's shaders all made again), each beside a bare window's start under the same cache folder,
// taking turns: bare, warm, bare, cold. With SAURIA_START_AGAINST naming another sauria_bench
// (an earlier build), its starts to level 1 take their turns too, so that both builds meet the
// same load on the machine. Medians; the iteration time is the warm start's.
void StartToLevel01(benchmark::State& state) {
    TempFolder warmCache, warmData, againstData;
    if (warmCache.path.empty() || warmData.path.empty() || againstData.path.empty()) {
        state.SkipWithError("no temporary folder for the game's data");
        return;
    }
    const std::string against = std::getenv("SAURIA_START_AGAINST") ? std::getenv("SAURIA_START_AGAINST") : "";
    const std::string self = "/proc/self/exe";
    const std::vector<std::string> bare{std::string(kStartChildFlag) + "bare"};
    auto levelArgs = [](const std::filesystem::path& data) {
        return std::vector<std::string>{std::string(kStartChildFlag) + "level",
                                        std::string(kDataDirFlag) + data.string()};
    };
    auto cacheEnv = [](const std::filesystem::path& cache) {
        return std::vector<std::string>{"XDG_CACHE_HOME=" + cache.string()};
    };
    // One timed start; false with the benchmark skipped when it failed.
    ChildRun r;
    auto run = [&state, &r](const std::vector<std::string>& args, const std::vector<std::string>& env,
                            const std::string& program, std::size_t lines, std::vector<double>& into) {
        r = RunSelf(args, env, program);
        if (r.error.empty() && r.lines.size() != lines) r.error = program + " wrote something else than its lines";
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return false;
        }
        into.push_back(r.firstLineMs);
        return true;
    };
    // Fills the warm cache folder and the page cache, as earlier starts would have.
    std::vector<double> unused;
    if (!run(bare, cacheEnv(warmCache.path), self, 1, unused) ||
        !run(levelArgs(warmData.path), cacheEnv(warmCache.path), self, 2, unused))
        return;
    if (!against.empty() && !run(levelArgs(againstData.path), cacheEnv(warmCache.path), against, 2, unused)) return;
    std::vector<double> bareWarm, bareCold, warm, cold, againstWarm, againstCold;
    // The level child's own step times (scene, window, renderer, sound, load, prepare, frame, then).
    constexpr std::size_t kSteps = 8;
    std::array<std::vector<double>, kSteps> warmSteps, coldSteps;
    auto steps = [&state, &r](std::array<std::vector<double>, kSteps>& into) {
        std::array<double, kSteps> ms{};
        if (!ReadNumbers(r.lines[0], std::span(ms).first(kSteps - 1)) ||
            !ReadNumbers(r.lines[1], std::span(ms).last(1))) {
            state.SkipWithError("the start to level 1 wrote something else than its two lines of times");
            return false;
        }
        for (std::size_t i = 0; i < kSteps; ++i) into[i].push_back(ms[i]);
        return true;
    };
    for (auto _ : state) {
        TempFolder coldCache, coldData, againstCache, againstColdData;
        if (!run(bare, cacheEnv(warmCache.path), self, 1, bareWarm) ||
            !run(levelArgs(warmData.path), cacheEnv(warmCache.path), self, 2, warm) || !steps(warmSteps) ||
            !run(bare, cacheEnv(coldCache.path), self, 1, bareCold) ||
            !run(levelArgs(coldData.path), cacheEnv(coldCache.path), self, 2, cold) || !steps(coldSteps))
            return;
        if (!against.empty() &&
            (!run(levelArgs(againstData.path), cacheEnv(warmCache.path), against, 2, againstWarm) ||
             !run(levelArgs(againstColdData.path), cacheEnv(againstCache.path), against, 2, againstCold)))
            return;
        state.SetIterationTime(warm.back() / 1000.0);
    }
    const double bw = Median(bareWarm), bc = Median(bareCold), w = Median(warm), c = Median(cold);
    state.counters["bare_warm_ms"] = bw;
    state.counters["warm_ms"] = w;
    state.counters["warm_x_bare"] = w / bw;
    state.counters["bare_cold_ms"] = bc;
    state.counters["cold_ms"] = c;
    state.counters["cold_x_bare"] = c / bc;
    const char* names[kSteps] = {"scene", "window", "renderer", "sound", "load", "prepare", "frame", "then"};
    for (std::size_t i = 0; i < kSteps; ++i) {
        state.counters[std::string("warm_") + names[i] + "_ms"] = Median(warmSteps[i]);
        state.counters[std::string("cold_") + names[i] + "_ms"] = Median(coldSteps[i]);
    }
    if (against.empty()) return;
    const double aw = Median(againstWarm), ac = Median(againstCold);
    state.counters["against_warm_ms"] = aw;
    state.counters["against_warm_x_bare"] = aw / bw;
    state.counters["against_cold_ms"] = ac;
    state.counters["against_cold_x_bare"] = ac / bc;
    state.counters["warm_x_against"] = w / aw;
    state.counters["cold_x_against"] = c / ac;
}

// The main menu after its fade, drawn over and over, beside a world with nothing in it.
struct MenuStage {
    TempFolder folder;
    Start start;
    std::unique_ptr<engine::World> empty;
    bool ok = false;
    MenuStage() {
        if (!start.Run(folder.path)) return;
        start.world->draw = nullptr;
        if (!start.world->LoadSceneNow("MainMenu", &start.error)) return;
        for (int i = 0; i < 90; ++i) start.world->Frame(1.0 / 60.0);
        empty = std::make_unique<engine::World>();
        ok = true;
    }
};

MenuStage& TheMenu() {
    static MenuStage stage;
    return stage;
}

void DrawWorld(benchmark::State& state, bool menu) {
    MenuStage& m = TheMenu();
    if (!m.ok) {
        state.SkipWithError(("no window here: " + m.start.error).c_str());
        return;
    }
    engine::World& world = menu ? *m.start.world : *m.empty;
    m.start.window.MakeCurrent();  // other benchmarks may have made theirs current since
    const int w = m.start.window.DrawableWidth(), h = m.start.window.DrawableHeight();
    for (int i = 0; i < 5; ++i) m.start.renderer->Draw(world, w, h);
    m.start.renderer->Finish();
    long before = AllocationCount(), frames = 0;
    for (auto _ : state) {
        m.start.renderer->Draw(world, w, h);
        m.start.renderer->Finish();
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " LP_NUM_THREADS=" + (threads ? threads : "default"));
}

void MainMenuFrame(benchmark::State& state) { DrawWorld(state, true); }
void EmptyFrame(benchmark::State& state) { DrawWorld(state, false); }

BENCHMARK(BareWindowSwap)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(StartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(StartToLevel01)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(Level01FirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(EmptyFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(MainMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int RunStartChild(std::string_view kind, std::string_view dataDir) {
    if (kind == "game") return RunGameChild(dataDir);
    if (kind == "bare") return RunBareChild();
    if (kind == "level") return RunLevelChild(dataDir);
    std::printf("error: unknown start \"%s\" (game, level or bare)\n", std::string(kind).c_str());
    std::fflush(stdout);
    return 1;
}

// The player data store and the progress displays: a save with its flush to disk, a load, and
// a frame of a hunt's displays.
#include <benchmark/benchmark.h>

#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/flow/GameTimer.h"
#include "game/flow/MoneyManager.h"
#include "game/common/SaveManager.h"
#include "game/common/ScoreScript.h"

namespace {

game::SaveManager& MakeStore(engine::World& world) {
    auto& store = world.Create("PlayerData").Add<game::SaveManager>();
    store.money = 12500;
    store.weaponsUnlocked = {true, true, false, true, false, false};
    return store;
}

// Writes a temporary, syncs it, renames it over the file and syncs the folder: fsync dominates.
void BM_SaveManagerSave(benchmark::State& state) {
    BootWorld boot({.noContent = true});
    if (boot.Skipped(state)) return;
    engine::World& world = *boot.world;
    game::SaveManager& store = MakeStore(world);
    for (auto _ : state) {
        ++store.money;
        if (!store.Save().ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveManagerSave)->Unit(benchmark::kMicrosecond);

void BM_SaveManagerLoad(benchmark::State& state) {
    BootWorld boot({.noContent = true});
    if (boot.Skipped(state)) return;
    engine::World& world = *boot.world;
    game::SaveManager& store = MakeStore(world);
    if (!store.Save().ok) state.SkipWithError("save failed");
    for (auto _ : state) {
        store.Load();
        benchmark::DoNotOptimize(store.money);
    }
}
BENCHMARK(BM_SaveManagerLoad)->Unit(benchmark::kMicrosecond);

// The countdown, the score lines and the money display of a running hunt; with a score that
// rises every frame, each frame also stores a new best (a preferences write with its fsync).
void BM_HuntDisplaysFrame(benchmark::State& state) {
    BootWorld boot({.noContent = true});
    if (boot.Skipped(state)) return;
    engine::World& world = *boot.world;
    auto text = [&](const char* name) { return &world.Create(name).Add<engine::Text>(); };
    auto* money = &world.Create("Money");
    money->tag = "Moneys";
    money->Add<engine::Text>();
    auto& hunt = world.Create("Hunt");
    auto& timer = hunt.Add<game::GameTimer>();
    timer.textDisplay = text("Timer");
    timer.secondsLeft = 1 << 30;
    auto& score = hunt.Add<game::ScoreScriptDay>();
    score.HighscoreDay = text("Score");
    score.HighscoreDaySuccess = text("Success");
    score.HighscoreDayFail = text("Fail");
    hunt.Add<game::MoneyManager>();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);
    for (auto _ : state) {
        if (state.range(0)) ++game::ScoreScriptDay::scoreValue;
        world.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_HuntDisplaysFrame)->ArgName("rising")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

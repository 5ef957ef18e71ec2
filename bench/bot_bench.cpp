// The bot playing story level 5 headless, as `--autoplay 5 --seed 1` does: the time of its frames
// (its own step and the world's frame), the level's load left out.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BootWorld.h"
#include "game/bot/Autoplay.h"

namespace {

void BotLevel05Frame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BootWorld boot({.settings = {.seed = 1}});
        if (boot.Skipped(state)) return;
        engine::World& world = *boot.world;
        std::string error;
        std::vector<game::bot::LevelRun> plan;
        if (!game::bot::PlanAutoplay(world, "5", plan, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Timed from the first frame on: the load before it is not the bot's.
        Clock::time_point first;
        long played = 0;
        auto frame = [&] {
            if (played++ == 0) first = Clock::now();
            world.Frame(1.0 / 60.0);
            return true;
        };
        auto outcomes = game::bot::RunAutoplay(world, plan, frame, false);
        const double seconds = std::chrono::duration<double>(Clock::now() - first).count();
        if (outcomes.empty() || !outcomes[0].passed) {
            state.SkipWithError("the bot did not clear level 5");
            return;
        }
        state.SetIterationTime(seconds);
        frames += played;
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["us/frame"] = benchmark::Counter(double(frames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BotLevel05Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

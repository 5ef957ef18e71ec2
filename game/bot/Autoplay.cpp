#include "game/bot/Autoplay.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tools/replay/ReplayRecorder.h"
#include "engine/ui/Ui.h"
#include "game/bot/BotPilot.h"
#include "game/bot/FrontEnd.h"
#include "game/common/Names.h"
#include "game/common/ScoreScript.h"
#include "game/common/Trophies.h"
#include "game/flow/StoryLevels.h"

namespace game::bot {

namespace {

// Game seconds each story level may take the bot: the longest of a handful of seeded runs,
// twice over. Levels not listed get the default.
struct Limit {
    const char* scene;
    double seconds;
};
constexpr Limit kStoryLimits[] = {
    {"Level01", 300},
    {"Level02", 360},
    {"Level03", 420},
};
constexpr double kDefaultStoryLimit = 480;
// A hunt runs until its own timer ends play; this bounds it if the timer never does.
constexpr double kHuntLimit = 300;
// After the clear screen shows, the Continue button and the scene change (seconds of game time).
constexpr double kLeaveLimit = 10;
// The way through the menus to a level: the splash, the menu's and the selection's waits.
constexpr double kWalkLimit = 40;

bool IsHunt(const std::string& scene) { return scene == scene::kDayHunt || scene == scene::kNightHunt; }

bool IsStalk(const std::string& scene) { return scene == scene::kStalkHunt; }

LevelRun RunOf(const std::string& scene) {
    if (IsStalk(scene)) return {scene, false, true, kStalkSeconds};
    return {scene, IsHunt(scene), false, IsHunt(scene) ? kHuntLimit : StoryLevelLimit(scene)};
}

std::size_t TrophiesKept(engine::World& world) {
    auto* room = world.FindModule<TrophyRoom>();
    return room ? room->All().size() : 0;
}

int HuntScore(const std::string& scene) {
    return scene == scene::kDayHunt ? ScoreScriptDay::scoreValue : ScoreScriptNight::scoreValue;
}

// Loads a level outside the menus as the script's `load` does, and tells a recording so: a
// replay starts its level the same way.
bool LoadDirectly(engine::World& world, const std::string& scene, std::string& error) {
    if (!world.LoadSceneNow(scene, &error)) return false;
    if (auto* recorder = world.FindModule<engine::ReplayRecorder>()) recorder->Command("load " + scene);
    return true;
}

// Runs frames until `done` or `seconds` of game time have passed, or the run must stop; frames
// also end it when the time scale holds game time still for long.
template <class Fn>
bool RunUntil(engine::World& world, const std::function<bool()>& frame, double seconds, Fn&& done) {
    const double start = world.Time(), realStart = world.RealTime();
    while (!done()) {
        if (world.Time() - start > seconds) return false;
        if (world.RealTime() - realStart > seconds * 4 + 60) return false;
        if (!frame()) return false;
    }
    return true;
}

bool PlayerDead(const Sight& sight) { return sight.player && sight.health <= 0; }

}  // namespace

double StoryLevelLimit(const std::string& scene) {
    for (const Limit& l : kStoryLimits)
        if (scene == l.scene) return l.seconds;
    return kDefaultStoryLimit;
}

bool PlanAutoplay(const engine::World& world, const std::string& which, std::vector<LevelRun>& plan,
                  std::string& error) {
    plan.clear();
    const auto& list = world.BuildList();
    if (which.empty()) {
        for (int i = 1; i <= StoryLevelCount(world); ++i) plan.push_back(RunOf(list[std::size_t(i)]));
        for (const char* hunt : {scene::kDayHunt, scene::kNightHunt})
            if (world.BuildIndexOf(hunt) >= 0) plan.push_back(RunOf(hunt));
        if (plan.empty()) error = "autoplay: the build list holds no level and no hunt";
        return !plan.empty();
    }
    int index = -1;
    auto [p, ec] = std::from_chars(which.data(), which.data() + which.size(), index);
    if (ec == std::errc() && p == which.data() + which.size()) {
        if (!IsStoryLevel(world, index)) {
            error = "autoplay: build index " + which + " holds no story level (1 to " +
                    std::to_string(StoryLevelCount(world)) + ")";
            return false;
        }
        plan.push_back(RunOf(list[std::size_t(index)]));
        return true;
    }
    const int named = world.BuildIndexOf(which);
    if (!IsHunt(which) && !(IsStalk(which) && named >= 0) && !IsStoryLevel(world, named)) {
        error = "autoplay: \"" + which + "\" is neither a story level nor a hunt of the build list";
        return false;
    }
    plan.push_back(RunOf(which));
    return true;
}

std::vector<LevelOutcome> RunAutoplay(engine::World& world, const std::vector<LevelRun>& plan,
                                      const std::function<bool()>& frame, bool throughMenus) {
    std::vector<LevelOutcome> outcomes;
    BotPilot pilot;
    for (const LevelRun& run : plan) {
        LevelOutcome out;
        out.scene = run.scene;
        std::string error;
        bool there = throughMenus && WalkTo(world, pilot, frame, run.scene, kWalkLimit);
        if (throughMenus && !there && world.SceneName() != run.scene)
            engine::Log("autoplay: the menus did not lead to " + run.scene + "; loading it");
        if (!there && !LoadDirectly(world, run.scene, error)) {
            engine::Log("autoplay: " + error);
            out.result = "refused";
            outcomes.push_back(out);
            continue;
        }
        if (!frame()) break;
        pilot.Begin(world, run.hunt || run.stalk ? Mode::Hunt : Mode::Story);
        const double start = world.Time();
        const std::size_t trophiesBefore = TrophiesKept(world);
        bool started = false;  // a hunt's timer has begun holding time
        auto over = [&] {
            if (PlayerDead(pilot.LastSight())) return true;
            if (run.stalk) return false;  // no clock: played for its time
            if (!run.hunt) return world.Find("LevelClear") != nullptr;
            // The hunt's time-out stops game time.
            if (world.TimeScale() > 0) started = true;
            return started && world.TimeScale() == 0;
        };
        auto played = [&] {
            pilot.Step(world);
            return frame();
        };
        const bool finished = RunUntil(world, played, run.limitSeconds, over);
        out.seconds = world.Time() - start;
        out.shots = pilot.ShotsFired();
        out.damage = pilot.DamageTaken();
        out.kills = pilot.Kills();
        pilot.Stop(world);
        if (auto* room = world.FindModule<TrophyRoom>()) {
            const std::vector<Trophy>& all = room->All();
            for (std::size_t i = trophiesBefore; i < all.size(); ++i) {
                ++out.trophies;
                if (all[i].zone == "vitals") ++out.vitalsKills;
            }
        }
        if (run.stalk) {
            out.passed = out.kills > 0;
            out.result = std::to_string(out.kills) + " kills, " + std::to_string(out.trophies) + " trophies, " +
                         std::to_string(out.vitalsKills) + " vitals";
            if (PlayerDead(pilot.LastSight())) out.result += " (died)";
            outcomes.push_back(out);
            continue;  // no screen to leave by: the run ends here
        }
        if (run.hunt) {
            out.score = HuntScore(run.scene);
            out.passed = out.score > 0;
            out.result = out.passed ? "scored " + std::to_string(out.score) : "no score";
        } else if (PlayerDead(pilot.LastSight())) {
            out.result = "died";
        } else {
            out.passed = finished;
            out.result = finished ? "cleared" : "timed out";
        }
        if (PlayerDead(pilot.LastSight()) && run.hunt) out.result += " (died)";
        outcomes.push_back(out);

        // Out through the screen that shows: a clear's Continue button, which stores the unlock,
        // or the main-menu button of a hunt's time-out or of the death screen, which also sets
        // the time going again.
        const std::string here = world.SceneName();
        bool tapped = false;
        RunUntil(world, frame, kLeaveLimit, [&] {
            if (world.SceneName() != here) return true;
            engine::Object* button = nullptr;
            if (!tapped) button = world.Find(out.passed && !run.hunt ? "ContinueButton" : "MainMenuButton");
            if (auto* rect = button ? button->Get<engine::UiRect>() : nullptr) {
                pilot.Tap(world, rect->ScreenRect().Center());
                tapped = true;
            } else if (tapped) {
                pilot.Idle(world);
            }
            return false;
        });
        pilot.Stop(world);
    }
    return outcomes;
}

std::filesystem::path FreshDataFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::string name = (base / "sauria-autoplay-XXXXXX").string();
    if (!mkdtemp(name.data())) return {};
    return name;
}

void PrintOutcomes(const std::vector<LevelOutcome>& outcomes, std::FILE* out) {
    std::fprintf(out, "%-12s %10s %7s %8s  %s\n", "level", "game s", "shots", "damage", "result");
    for (const LevelOutcome& o : outcomes)
        std::fprintf(out, "%-12s %10.1f %7d %8.0f  %s\n", o.scene.c_str(), o.seconds, o.shots, o.damage,
                     o.result.c_str());
    std::fflush(out);
}

int Autoplay(engine::World& world, const std::string& which, const std::function<bool()>& frame, double forSeconds) {
    std::vector<LevelRun> plan;
    std::string error;
    if (!PlanAutoplay(world, which, plan, error)) {
        std::fprintf(stderr, "sauria: %s\n", error.c_str());
        return 2;
    }
    // The stalk hunt alone: once, for the time asked.
    if (forSeconds > 0 && plan.size() == 1 && plan[0].stalk) {
        plan[0].limitSeconds = forSeconds;
        forSeconds = 0;
    }
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bool all = true;
    int passes = 0, passed = 0, played = 0;
    do {
        const bool menus = which.empty() || (plan.size() == 1 && plan[0].stalk);
        const std::vector<LevelOutcome> outcomes = RunAutoplay(world, plan, frame, menus);
        ++passes;
        if (forSeconds > 0) std::printf("pass %d (%.0f s)\n", passes, elapsed());
        PrintOutcomes(outcomes, stdout);
        all = all && outcomes.size() == plan.size();
        for (const LevelOutcome& o : outcomes) {
            all = all && o.passed;
            passed += o.passed ? 1 : 0;
        }
        played += int(outcomes.size());
        if (outcomes.size() < plan.size()) break;  // the run was told to stop
    } while (elapsed() < forSeconds);
    if (forSeconds > 0) std::printf("passes %d, levels passed %d of %d\n", passes, passed, played);
    return all ? 0 : 1;
}

}  // namespace game::bot

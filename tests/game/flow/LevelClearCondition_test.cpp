#include <algorithm>
#include <set>

#include "SceneFixture.h"
#include "game/creatures/DinosaursManager.h"
#include "game/creatures/ObjectiveManager.h"
#include "game/flow/LevelClearCondition.h"
#include "game/flow/MoneyManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/HealthScript.h"

namespace {

using game::LevelClearCondition;

// The frame's objects: the objective, the player, what the clear shows and hides, and a spawner
// that is never shown, so that the file may ask for objective dinosaurs and none come.
std::string Level(int objective, bool withController = true) {
    return std::string(R"({"objects": [
  {"name": "Quarry", "shown": false, "components": [{"type": "ObjectiveManager", "dinosaurs_Count": 10,
     "dinosaurs_Prefab": ["templates/creatures/RaptorTarget.json"], "dinosaurs_SpawnPoints": ["Quarry"]}]},
  {"name": "Progress", "components": [{"type": "LevelClearCondition", "dinoToCapture": )") +
           std::to_string(objective) + R"(,
     "winSFX": "WinSFX", "gui": "Canvas/HUD", "confetti": "Canvas/Confetti", "levelClearPanel": "Canvas/Clear"}]},
  {"name": "PLAYER", "tag": "Player", "components": [)" +
           (withController ? R"({"type": "FirstPersonController"}, )" : "") + R"({"type": "HealthScript"}]},
  {"name": "WinSFX", "shown": false, "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": true}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "HUD"}, {"name": "Confetti", "shown": false}, {"name": "Clear", "shown": false}]}
]})";
}

struct Scene {
    // `scene`: a scene of the build list to stand in, for its build index.
    Scene(SceneFixture& s, int objective, const char* scene = "Level02", bool withController = true) {
        EXPECT_TRUE(s.world.LoadSceneNow(scene));
        for (auto* o : s.world.AllObjects()) s.world.Remove(*o);
        s.Frames(1);
        // A file may not ask for none; the component set so in code clears in its first frame.
        s.Build(Level(std::max(objective, 1), withController));
        clear = s.world.FindComponent<LevelClearCondition>();
        clear->dinoToCapture = objective;
        player = s.world.FindComponent<game::FirstPersonController>();
    }
    bool Cleared() const { return clear->levelIsClear; }
    LevelClearCondition* clear;
    game::FirstPersonController* player;
};

}  // namespace

TEST(LevelClearCondition, AnObjectiveOfZeroClearsInTheFirstFrameAndShowsThePanelLater) {
    SceneFixture s;
    LevelClearCondition::capturedDino = 5;  // left over from another level
    Scene l(s, 0);
    s.Frames(1);
    EXPECT_TRUE(l.Cleared());
    EXPECT_FALSE(l.clear->gui->Shown());
    EXPECT_TRUE(l.clear->winSFX->Shown());
    EXPECT_EQ(s.Played("click"), 1);
    EXPECT_FALSE(l.player->Enabled());
    EXPECT_FALSE(game::HealthScript::playerIsAlive);
    // Level02 is the level of button 1.
    EXPECT_EQ(game::MoneyManager::totalMoneys, 150);
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 150);

    // No more damage after the clear.
    auto* health = s.world.FindWithTag("Player")->Get<game::HealthScript>();
    health->ApplyDamage(40);
    EXPECT_FLOAT_EQ(health->health, 100);

    s.Seconds(2.45);
    EXPECT_FALSE(l.clear->levelClearPanel->Shown());
    EXPECT_FALSE(l.clear->confetti->Shown());
    s.Seconds(0.05);
    EXPECT_TRUE(l.clear->levelClearPanel->Shown());
    EXPECT_TRUE(l.clear->confetti->Shown());
}

TEST(LevelClearCondition, ACountThatReachesOrPassesTheObjectiveClearsOnce) {
    struct Case {
        std::vector<int> counts;
        bool clears;
    };
    const Case cases[] = {
        {{1, 2}, false},   {{2, 3}, true}, {{2, 4}, true},  // two objective deaths in one frame jump past it
        {{3, 4, 5}, true},                                  // later deaths change nothing
        {{4, 4}, true},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        Scene l(s, 3);
        s.Frames(1);
        for (int count : c.counts) {
            LevelClearCondition::capturedDino = count;
            s.Frames(1);
            EXPECT_EQ(l.clear->currentCapturedDino, count);
        }
        EXPECT_EQ(l.Cleared(), c.clears) << "last count " << c.counts.back();
        // Cleared once, whatever comes after: credited once.
        EXPECT_EQ(s.prefs->GetInt("Moneys", 0), c.clears ? 150 : 0) << "last count " << c.counts.back();
    }
}

TEST(LevelClearCondition, ThePanelWaitsWhileTheGameIsPaused) {
    SceneFixture s;
    Scene l(s, 1);
    s.Frames(1);
    LevelClearCondition::capturedDino = 1;
    s.Frames(1);
    s.Seconds(1);
    s.world.SetTimeScale(0);
    s.Seconds(10);
    EXPECT_FALSE(l.clear->levelClearPanel->Shown());
    s.world.SetTimeScale(1);
    // One second before the pause and 1.4 after it make 2.4, just short of the wait. The ten
    // paused seconds don't count, and the next tenth completes it.
    s.Seconds(1.4);
    EXPECT_FALSE(l.clear->levelClearPanel->Shown());
    s.Seconds(0.1);
    EXPECT_TRUE(l.clear->levelClearPanel->Shown());
}

TEST(LevelClearCondition, APlayerWithoutTheControllerStillGetsTheWholeClear) {
    SceneFixture s;
    Scene l(s, 0, "Level01", false);
    s.Seconds(2.6);
    EXPECT_FALSE(game::HealthScript::playerIsAlive);
    EXPECT_TRUE(l.clear->levelClearPanel->Shown());
    // Level01 has button position 0, so the reward is the base of 100.
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 100);
}

TEST(LevelClearCondition, CheckIsLevelClearShowsThePanelAtOnceWhenTheCountMatches) {
    SceneFixture s;
    Scene l(s, 2);
    s.Frames(1);
    // With a count of 0 against an objective of 2 the call changes nothing. Once
    // currentCapturedDino is set to match, the same call clears the level without the 2.5-second
    // wait.
    l.clear->CheckIsLevelClear();
    EXPECT_FALSE(l.clear->levelClearPanel->Shown());
    EXPECT_FALSE(l.Cleared());
    l.clear->currentCapturedDino = 2;
    l.clear->CheckIsLevelClear();
    EXPECT_TRUE(l.Cleared());
    EXPECT_TRUE(l.clear->levelClearPanel->Shown());
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 150);
    // Already clear: the frame's test does not clear it again, nor credit twice.
    LevelClearCondition::capturedDino = 2;
    s.Seconds(3);
    // The per-frame clear disables the controller, so a controller still enabled shows that this
    // path didn't run after the direct call.
    EXPECT_TRUE(l.player->Enabled());
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 150);
}

TEST(LevelClearCondition, LevelUpStoresTheBuildIndexPlusOneAndNeverLowersIt) {
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    // LevelSelect stands in for a level at build index 14.
    for (auto [stored, expected] : {Case{std::nullopt, 15}, {14, 15}, {3, 15}, {15, 15}, {16, 16}, {-2, 15}}) {
        SceneFixture s;
        if (stored) s.prefs->SetInt("levelsUnlocked", *stored);
        Scene l(s, 1, "LevelSelect");
        ASSERT_EQ(s.world.SceneIndex(), 14);
        l.clear->LevelUp();
        EXPECT_EQ(s.prefs->GetInt("levelsUnlocked", 0), expected) << "stored " << stored.value_or(-99);
    }
}

TEST(LevelClearCondition, TheRewardGrowsWithTheButtonPosition) {
    struct Case {
        int position;
        int reward;
    };
    for (auto [position, reward] : {Case{0, 100}, {1, 150}, {11, 650}, {-1, 100}})
        EXPECT_EQ(LevelClearCondition::ClearReward(position), reward) << "position " << position;
}

TEST(LevelClearCondition, TheCreditAddsToTheStoredTotal) {
    SceneFixture s;
    s.prefs->SetInt("Moneys", 1000);
    game::MoneyManager::totalMoneys = 0;  // no MoneyManager has loaded it in this run
    Scene l(s, 0, "Level03");
    s.Frames(1);
    // Level03 pays 200, added to the stored 1000. Starting from the static total, which is 0 here,
    // would have stored 200 and lost the rest.
    EXPECT_EQ(s.prefs->GetInt("Moneys", 0), 1200);
    EXPECT_EQ(game::MoneyManager::totalMoneys, 1200);
}

// Each story level names the kind of its objective dinosaurs as its objective templates are
// named ("RaptorTarget" hunts "Raptor"); a level of several kinds hunts "Dinosaur".
TEST(LevelClearCondition, EachStoryLevelNamesTheKindItsObjectiveTemplatesMake) {
    SceneFixture s;
    for (const std::string& scene : s.content.BuildList()) {
        if (scene.rfind("Level", 0) != 0 || scene == "LevelSelect") continue;
        ASSERT_TRUE(s.world.LoadSceneNow(scene)) << scene;
        std::set<std::string> kinds;
        auto note = [&](const std::vector<engine::TemplateRef>& prefabs) {
            for (const auto& p : prefabs) {
                const std::string stem = std::filesystem::path(p.path).stem().string();
                if (const auto at = stem.find("Target"); at != std::string::npos) kinds.insert(stem.substr(0, at));
            }
        };
        s.world.EachComponent([&](engine::Component& c) {
            if (auto* m = dynamic_cast<game::ObjectiveManager*>(&c)) note(m->dinosaurs_Prefab);
            if (auto* m = dynamic_cast<game::DinosaursManager*>(&c)) note(m->dinosaurs_Prefab);
        });
        auto* clear = s.world.FindComponent<LevelClearCondition>(true);
        ASSERT_NE(clear, nullptr) << scene;
        ASSERT_FALSE(kinds.empty()) << scene << " places no objective dinosaur";
        EXPECT_EQ(clear->targetKind, kinds.size() == 1 ? *kinds.begin() : "Dinosaur") << scene;
        EXPECT_NE(clear->objectiveText.get(), nullptr) << scene << " shows no count";
    }
}

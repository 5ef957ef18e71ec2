#include "game/flow/LevelClearCondition.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/flow/MoneyManager.h"
#include "game/common/Names.h"
#include "game/common/ObjectiveSupply.h"
#include "game/common/Refs.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/HealthScript.h"

namespace game {


namespace {
constexpr double kClearScreenDelay = 2.5;  // seconds of game time
// A level asks for at least one objective dinosaur (0 would clear it in its first frame), and
// for no more than a spawner may place.
constexpr int kMaxSpawnCount = 1000;
}  // namespace

void LevelClearCondition::Describe(engine::Fields& f) {
    f.Designer("dinoToCapture", dinoToCapture).Range(1, kMaxSpawnCount);
    f.RunTime("currentCapturedDino", currentCapturedDino);
    f.RunTime("levelIsClear", levelIsClear);
    f.Designer("winSFX", winSFX);
    f.Designer("gui", gui);
    f.Designer("confetti", confetti);
    f.Designer("levelClearPanel", levelClearPanel);
    f.Designer("targetKind", targetKind);
    f.Designer("objectiveText", objectiveText);
    f.RunTime("target", target);
    f.Operation("LevelUp", &LevelClearCondition::LevelUp);
    f.Operation("CheckIsLevelClear", &LevelClearCondition::CheckIsLevelClear);
    f.Operation("LevelIsClear", &LevelClearCondition::LevelIsClear);
}

namespace {
int ObjectiveSupplyIn(const engine::Object& o) {
    int n = 0;
    for (auto& c : o.Components())
        if (const auto* supply = dynamic_cast<const ObjectiveSupply*>(c.get())) n += supply->MostObjectiveDinosaurs();
    for (const engine::Object* child : o.Children()) n += ObjectiveSupplyIn(*child);
    return n;
}
}  // namespace

bool LevelClearCondition::ValidateInScene(std::string_view, const std::vector<engine::Object*>& roots,
                                          std::string& field, std::string& error) {
    long long most = 0;
    for (const engine::Object* root : roots) most += ObjectiveSupplyIn(*root);
    if (dinoToCapture <= most) return true;
    field = "dinoToCapture";
    error = "asks for " + std::to_string(dinoToCapture) + " objective dinosaurs, the level brings in at most " +
            std::to_string(most) + " (its spawners of objective dinosaurs and the objective dinosaurs it places)";
    return false;
}

void LevelClearCondition::OnBegin() {
    target = GetWorld().FindWithTag(Tags::PLAYER_TAG);
    capturedDino = 0;
    levelIsClear = false;
    mShownCount = -1;
    ShowCount();
}

void LevelClearCondition::OnFrame() {
    currentCapturedDino = capturedDino;
    ShowCount();
    // Reached or passed: two objective deaths in one frame may jump the count past the objective.
    if (capturedDino < dinoToCapture || levelIsClear) return;
    ShowIfSet(gui, false);
    levelIsClear = true;
    CreditClear();
    ShowIfSet(winSFX, true);
    if (target) FreezePlayer(*target, true);
    CallLater("LevelIsClear", kClearScreenDelay, [this] { LevelIsClear(); });
    HealthScript::playerIsAlive = false;
}

// Tests the copy of the count that the last OnFrame made, not the live one.
void LevelClearCondition::CheckIsLevelClear() {
    if (currentCapturedDino < dinoToCapture) return;
    if (!levelIsClear) CreditClear();
    levelIsClear = true;
    LevelIsClear();
}

void LevelClearCondition::LevelIsClear() {
    ShowIfSet(confetti, true);
    ShowIfSet(levelClearPanel, true);
}

void LevelClearCondition::LevelUp() {
    engine::World& w = GetWorld();
    const int buildIndex = w.SceneIndex();
    const int stored = w.Module<engine::Preferences>().GetInt(pref::kLevelsUnlocked, 0);
    // Replaying an earlier level never lowers the progress.
    if (buildIndex >= stored) w.Module<engine::Preferences>().SetInt(pref::kLevelsUnlocked, buildIndex + 1);
}

std::string LevelClearCondition::ObjectiveName(std::string_view kind) {
    struct Name {
        std::string_view kind, plural;
    };
    // The plurals a hunter says: triceratops is its own plural, the tyrant goes by T-REX.
    static constexpr Name kNames[] = {{"Raptor", "RAPTORS"},         {"Triceratops", "TRICERATOPS"},
                                      {"Stegosaurus", "STEGOSAURS"}, {"Trex", "T-REX"},
                                      {"Dinosaur", "DINOSAURS"},     {"", "DINOSAURS"}};
    for (const Name& n : kNames)
        if (n.kind == kind) return std::string(n.plural);
    std::string upper(kind);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

void LevelClearCondition::ShowCount() {
    // Past the objective it still reads as met: two kills in one frame may jump past it.
    const int shown = std::clamp(capturedDino, 0, std::max(dinoToCapture, 0));
    if (!objectiveText || (shown == mShownCount && dinoToCapture == mShownTarget)) return;
    mShownCount = shown;
    mShownTarget = dinoToCapture;
    objectiveText->text = ObjectiveName(targetKind) + " " + std::to_string(shown) + " / " +
                          std::to_string(dinoToCapture);
}

// Negative positions count as 0, so the reward is at least 100; position 3 gives 100 + 50 x 3 =
// 250.
int LevelClearCondition::ClearReward(int buttonPosition) { return 100 + 50 * std::max(buttonPosition, 0); }

void LevelClearCondition::CreditClear() {
    // The level of button i has build index i + 1.
    MoneyManager::Credit(GetWorld(), ClearReward(GetWorld().SceneIndex() - 1));
}

}  // namespace game

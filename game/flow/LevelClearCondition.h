#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/common/ObjectiveSupply.h"

namespace engine {
class Text;
}

namespace game {

// The objective of a story level: when the count of objective dinosaurs brought down reaches
// or passes `dinoToCapture`, play stops, once, and 2.5 s later the clear screen shows. Clearing
// credits money. The HUD shows the count against the objective ("RAPTORS 1 / 3").
class LevelClearCondition : public engine::Component, public ObjectiveCount {
public:
    static constexpr const char* kType = "LevelClearCondition";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    // Refuses an objective that the level's spawners and placed dinosaurs can never meet.
    bool ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots, std::string& field,
                         std::string& error) override;
    void OnBegin() override;
    void OnFrame() override;

    // Records the level as cleared: "levelsUnlocked" becomes its build index + 1, never lower.
    void LevelUp();
    // The per-frame test, but the clear screen shows at once.
    void CheckIsLevelClear();
    // Shows the confetti and the clear panel.
    void LevelIsClear();

    // Money credited for clearing the level of a button position: 100 + 50 x position.
    static int ClearReward(int buttonPosition);
    // What the HUD calls the objective dinosaurs of a kind ("Raptor": "RAPTORS"); a level of
    // several kinds ("Dinosaur" or none) hunts "DINOSAURS".
    static std::string ObjectiveName(std::string_view targetKind);

    int dinoToCapture = 0;
    int currentCapturedDino = 0;
    bool levelIsClear = false;
    engine::Ref<engine::Object> winSFX;
    engine::Ref<engine::Object> gui;
    engine::Ref<engine::Object> confetti;
    engine::Ref<engine::Object> levelClearPanel;
    std::string targetKind;                   // the objective dinosaurs' kind, as their templates name it
    engine::Ref<engine::Text> objectiveText;  // the HUD's count; may be unset

private:
    void CreditClear();
    void ShowCount();
    int mShownCount = -1, mShownTarget = -1;  // what the HUD's count says now
    engine::Ref<engine::Object> target;
};

}  // namespace game

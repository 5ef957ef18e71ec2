#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// Fills the two stamina bars of the HUD ("StaminaBarL" and "StaminaBarR", found before the
// first frame; values set in the level are replaced).
class PlayerStats : public engine::Component {
public:
    static constexpr const char* kType = "PlayerStats";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;

    // Both bars filled to staminaValue / 100 (the fill stays within 0..1).
    void Display_StaminaStats(float staminaValue);

    engine::Ref<engine::Image> stamina_StatsL;
    engine::Ref<engine::Image> stamina_StatsR;
    engine::Ref<engine::Object> stamina_StatsObjectL;
    engine::Ref<engine::Object> stamina_StatsObjectR;
};

}  // namespace game

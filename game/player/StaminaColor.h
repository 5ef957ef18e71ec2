#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// Colours a stamina bar by its fill: green from half full, orange at 0.49 and below, red at
// 0.29 and below. A fill strictly between 0.49 and 0.5 keeps the colour it had.
class StaminaColor : public engine::Component {
public:
    static constexpr const char* kType = "StaminaColor";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnFrame() override;

    static constexpr engine::Color kGreen{0, 1, 112 / 255.0f, 1};
    static constexpr engine::Color kOrange{1, 160 / 255.0f, 0, 1};
    static constexpr engine::Color kRed{1, 0, 39 / 255.0f, 1};

    engine::Ref<engine::Image> stamina_Stats;
    float stamina_Value = 0;  // the bar's fill as read this frame
};

}  // namespace game

#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// Shows the money of the player data file on its own object's text, labelled: "SAVED : $" and the amount.
class MoneyCounter : public engine::Component {
public:
    static constexpr const char* kType = "MoneyCounter";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Text> txt;
};

}  // namespace game

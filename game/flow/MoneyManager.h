#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// The money total ("Moneys" in the preferences store) and its display, "MONEY  : $" and the
// amount, refreshed every physics step.
class MoneyManager : public engine::Component {
public:
    static constexpr const char* kType = "MoneyManager";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnStep() override;

    // Adds `amount` to the total and stores it under "Moneys". The stored total is the one of
    // record: a scene without a MoneyManager has not loaded it. Saturates at the int32 limits.
    static void Credit(engine::World& world, int amount);

    static int totalMoneys;
    static int theMoney;

    // Replaced before the first frame by the text of the object tagged "Moneys".
    engine::Ref<engine::Text> moneyText;
};

}  // namespace game

#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Shows the model of the weapon last chosen in the shop (the player data's `selectedWeapon`)
// and hides the others, wherever a scene wants it on display.
class SelectedWeapon : public engine::Component {
public:
    static constexpr const char* kType = "SelectedWeapon";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;

    std::vector<engine::Ref<engine::Object>> weaponModels;  // by the shop's weapon index
    int currentWeapon = 0;                                  // run time: from the player data
};

}  // namespace game

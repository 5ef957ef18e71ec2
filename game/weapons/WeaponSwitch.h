#pragma once
#include "game/weapons/WeaponSwitcher.h"

namespace game {

// Two weapons; the switch button toggles 0 ↔ 1.
class WeaponSwitch : public WeaponSwitcher {
public:
    static constexpr const char* kType = "WeaponSwitch";
    WeaponSwitch() : WeaponSwitcher(2) {}
    std::string_view TypeName() const override { return kType; }
};

}  // namespace game

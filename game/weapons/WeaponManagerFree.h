#pragma once
#include "game/weapons/WeaponSwitcher.h"

namespace game {

// Three weapons; the switch button steps 0 → 1 → 2 → 0.
class WeaponManagerFree : public WeaponSwitcher {
public:
    static constexpr const char* kType = "WeaponManagerFree";
    WeaponManagerFree() : WeaponSwitcher(3) {}
    std::string_view TypeName() const override { return kType; }
};

}  // namespace game

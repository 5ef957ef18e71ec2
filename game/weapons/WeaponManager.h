#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

class WeaponHandler;

// The player's loadout: the one weapon chosen in the shop (the "CurrentWeapon" preference) is
// shown, and the player's attack goes to its handler. A level that switches weapons in play puts
// a switcher (WeaponSwitch, WeaponManagerFree) on the same object: the manager then reads no
// preference and shows nothing, and the switcher shows its weapons and tells the manager which
// one is on show, so that the attack always goes to the weapon in hand.
class WeaponManager : public engine::Component {
public:
    static constexpr const char* kType = "WeaponManager";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;

    // The handler of the weapon in hand: the one a switcher last showed, else
    // weapons[current_Weapon_Index]; nullptr when there is none.
    WeaponHandler* GetCurrentSelectedWeapon() const;
    // A switcher on this object showed `handler`: the attack goes to it from now on.
    void ShowInHand(WeaponHandler* handler);

    std::vector<engine::Ref<WeaponHandler>> weapons;        // by the shop's weapon index
    std::vector<engine::Ref<engine::Object>> weaponModels;  // the same index
    int current_Weapon_Index = 0;                           // run time: from the preferences store

private:
    engine::Ref<WeaponHandler> mInHand;  // set by a switcher
    bool mSwitched = false;
};

}  // namespace game

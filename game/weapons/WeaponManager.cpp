/*
 * Answers which weapon handler is in hand. Without a switcher on the same object, OnCreate reads a
 * stored index, checks it against both lists and shows the matching model. Once ShowInHand has
 * been called, the handler it was given takes precedence over the index.
 */
#include "game/weapons/WeaponManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/common/Names.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponIndex.h"
#include "game/weapons/WeaponSwitcher.h"

namespace game {

void WeaponManager::Describe(engine::Fields& f) {
    f.Designer("weapons", weapons);
    f.Designer("weaponModels", weaponModels);
    f.RunTime("current_Weapon_Index", current_Weapon_Index);
}

void WeaponManager::OnCreate() {
    // A switcher beside it decides what is on show: the shop's choice does not count there.
    if (GetObject().Get<WeaponSwitcher>()) return;
    engine::World& w = GetWorld();
    const int stored = w.FindModule<engine::Preferences>()
                           ? w.Module<engine::Preferences>().GetInt(pref::kCurrentWeapon, 0)
                           : 0;
    current_Weapon_Index = CheckedWeaponIndex(stored, weapons.size(), weaponModels.size(), kType, GetObject(),
                                              "the preference \"CurrentWeapon\"");
    for (engine::Object* model : weaponModels)
        if (model) model->SetShown(false);
    if (std::size_t(current_Weapon_Index) < weaponModels.size())
        if (engine::Object* model = weaponModels[std::size_t(current_Weapon_Index)]) model->SetShown(true);
}

WeaponHandler* WeaponManager::GetCurrentSelectedWeapon() const {
    // After a switcher has reported, its handler is returned even when null: an empty slot means
    // no weapon, with no fallback to the index.
    if (mSwitched) return mInHand;
    if (current_Weapon_Index < 0 || std::size_t(current_Weapon_Index) >= weapons.size()) return nullptr;
    return weapons[std::size_t(current_Weapon_Index)];
}

void WeaponManager::ShowInHand(WeaponHandler* handler) {
    mSwitched = true;
    mInHand = handler;
    // A handler that is not in the list leaves the index as it was; GetCurrentSelectedWeapon still
    // returns it through mInHand.
    auto at = std::find_if(weapons.begin(), weapons.end(), [&](auto& h) { return h.get() == handler; });
    if (at != weapons.end()) current_Weapon_Index = int(at - weapons.begin());
}

}  // namespace game

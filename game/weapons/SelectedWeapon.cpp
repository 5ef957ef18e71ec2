/*
 * Puts one model out of a list on show at creation, picked by the index kept in the player data.
 */
#include "game/weapons/SelectedWeapon.h"

#include "engine/core/Object.h"
#include "game/common/SaveManager.h"
#include "game/weapons/WeaponIndex.h"

namespace game {

void SelectedWeapon::Describe(engine::Fields& f) {
    f.Designer("weaponModels", weaponModels);
    f.RunTime("currentWeapon", currentWeapon);
}

void SelectedWeapon::OnCreate() {
    // Without a player data store the first weapon, owned from the start, is shown.
    const int stored = SaveManager::instance ? SaveManager::instance->selectedWeapon : 0;
    // The second size is 0, which sets no limit, so weaponModels alone bounds the index: with
    // three models a stored 5 becomes 0.
    currentWeapon = CheckedWeaponIndex(stored, weaponModels.size(), 0, kType, GetObject(),
                                       "the player data's selectedWeapon");
    for (engine::Object* model : weaponModels)
        if (model) model->SetShown(false);
    // With an empty list the check above lets any non-negative index through, so the bound is
    // tested again before indexing.
    if (std::size_t(currentWeapon) < weaponModels.size())
        if (engine::Object* model = weaponModels[std::size_t(currentWeapon)]) model->SetShown(true);
}

}  // namespace game

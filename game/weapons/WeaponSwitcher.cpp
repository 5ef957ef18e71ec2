/*
 * Keeps one weapon out of a fixed number of slots on show, chosen by slot key or by a button that
 * steps to the next. OnCreate turns the key names into keys and finds the manager, OnBegin shows
 * weapon 0, and OnFrame passes presses to TurnOnSelectedWeapon, which swaps the weapons and tells
 * the manager.
 */
#include "game/weapons/WeaponSwitcher.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Names.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponManager.h"

namespace game {

void WeaponSwitcher::Describe(engine::Fields& f) {
    f.Designer("weapons", weapons);
    f.RunTime("current_Weapon_Index", current_Weapon_Index);
    f.Designer("ChangeWeaponButton", ChangeWeaponButton);
    f.Designer("slotKeys", slotKeys);
}

bool WeaponSwitcher::Validate(std::string& field, std::string& error) const {
    if (weapons.size() < std::size_t(mSlots)) {
        field = "weapons";
        error = "needs at least " + std::to_string(mSlots) + " weapons, has " + std::to_string(weapons.size());
        return false;
    }
    for (const std::string& name : slotKeys) {
        if (engine::KeyFromName(name) != engine::Key::Unknown) continue;
        field = "slotKeys";
        error = "\"" + name + "\" is no key name";
        return false;
    }
    return true;
}

void WeaponSwitcher::OnCreate() {
    mManager = GetObject().Get<WeaponManager>();
    mSlotKeys.clear();
    for (const std::string& name : slotKeys) {
        const engine::Key key = engine::KeyFromName(name);
        if (key == engine::Key::Unknown)
            engine::Log(std::string(TypeName()) + " on " + GetObject().Path() + ": \"" + name + "\" is no key name");
        // An unknown key is stored too, so that positions keep matching slots: if the second name
        // is bad, the third key still selects slot 2.
        mSlotKeys.push_back(key);
    }
}

void WeaponSwitcher::OnBegin() {
    current_Weapon_Index = 0;
    // Nothing here hides the other weapons, so they have to start out hidden.
    if (!weapons.empty() && weapons[0]) weapons[0]->GetObject().SetShown(true);
    TellManager();
}

void WeaponSwitcher::OnFrame() {
    engine::Input& input = GetWorld().Module<engine::Input>();
    // Keys beyond the slot count are ignored. If two keys go down in the same frame, both are
    // handled in slot order and the later switch stands.
    for (std::size_t slot = 0; slot < mSlotKeys.size() && slot < std::size_t(mSlots); ++slot)
        if (mSlotKeys[slot] != engine::Key::Unknown && input.GetKeyDown(mSlotKeys[slot]))
            TurnOnSelectedWeapon(int(slot));

    if (!ChangeWeaponButton || !ChangeWeaponButton->Pressed) return;
    // Any other index leaves the press pending.
    if (current_Weapon_Index < 0 || current_Weapon_Index >= mSlots) return;
    if (auto* clips = ChangeWeaponButton->GetObject().Get<engine::ClipPlayer>()) clips->Play(clip::kPressedAnime);
    // The remainder wraps the step: with three slots, index 2 leads to 3 % 3 = 0.
    TurnOnSelectedWeapon((current_Weapon_Index + 1) % mSlots);
    // Cleared so that one press gives one step; left set, it would switch again on the next frame.
    ChangeWeaponButton->Pressed = false;
}

WeaponHandler* WeaponSwitcher::GetCurrentSelectedWeapon() const {
    if (current_Weapon_Index < 0 || std::size_t(current_Weapon_Index) >= weapons.size()) return nullptr;
    return weapons[std::size_t(current_Weapon_Index)];
}

void WeaponSwitcher::TurnOnSelectedWeapon(int weaponIndex) {
    if (weaponIndex == current_Weapon_Index) return;
    // A list shorter than the slots (refused in a scene file) has nothing to switch to.
    if (weaponIndex < 0 || std::size_t(weaponIndex) >= weapons.size()) return;
    // The old weapon is hidden first because WeaponHandler saves the shared counts when disabled
    // and puts its own back when enabled. In the other order, the old weapon would save the new
    // one's counts as its own.
    if (WeaponHandler* shown = GetCurrentSelectedWeapon()) shown->GetObject().SetShown(false);
    if (WeaponHandler* next = weapons[std::size_t(weaponIndex)]) next->GetObject().SetShown(true);
    // Set before TellManager, which looks up the handler by this index.
    current_Weapon_Index = weaponIndex;
    TellManager();
}

void WeaponSwitcher::TellManager() {
    if (mManager) mManager->ShowInHand(GetCurrentSelectedWeapon());
}

}  // namespace game

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/player/FixedButton.h"

namespace game {

class WeaponHandler;
class WeaponManager;

// What WeaponSwitch and WeaponManagerFree share: weapon 0 shown before the first frame, the
// switch button stepping to the next of their slots (each touch once), and optional keys that
// choose a slot directly. Each tells the WeaponManager on its object which weapon is on show,
// so the player's attack goes to the weapon in hand.
class WeaponSwitcher : public engine::Component {
public:
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    // The handler of weapons[current_Weapon_Index], or nullptr.
    WeaponHandler* GetCurrentSelectedWeapon() const;

    std::vector<engine::Ref<WeaponHandler>> weapons;
    int current_Weapon_Index = 0;  // run time: 0 before the first frame
    engine::Ref<FixedButton> ChangeWeaponButton;
    // Key names (as the keyboard names them: "1", "2", "3") choosing slot 0, 1, 2...; empty: none.
    std::vector<std::string> slotKeys;

protected:
    explicit WeaponSwitcher(int slots) : mSlots(slots) {}

private:
    void TurnOnSelectedWeapon(int weaponIndex);
    void TellManager();

    int mSlots;  // the slots the button steps through
    std::vector<engine::Key> mSlotKeys;
    engine::Ref<WeaponManager> mManager;
};

}  // namespace game

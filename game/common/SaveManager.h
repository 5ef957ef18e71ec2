#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Result.h"

namespace game {

// What the player data file holds, in this order.
struct PlayerData_Storage {
    int currentWeapon = 0;
    int selectedWeapon = 0;
    int money = 0;
    std::optional<std::vector<bool>> weaponsUnlocked;  // null in the file when absent
};

// The player data store: the shop's weapons and a money count of its own, kept in
// "playerInfo.dat" in the data folder. The first one created lives for the whole run; a later
// one loads the file once more, then goes away at the end of its frame.
class SaveManager : public engine::Component {
public:
    static constexpr const char* kType = "SaveManager";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

    // Reads the file into the store. A missing file keeps the defaults; an unreadable one is
    // logged and moved aside (to "playerInfo.dat.bad"), and the store keeps its defaults.
    void Load();
    // Writes the store to the file atomically: the old file or the new one, never a mix.
    engine::Status Save();
    // Writes the store and sets `values` in the preferences as one step: after a kill at any
    // moment the data folder holds both changes or neither (see engine::WriteFilesTogether).
    // On a failure the preferences are unchanged and the error is logged; the caller puts back
    // what it changed in the store.
    engine::Status SaveWith(engine::Preferences& prefs, std::span<const engine::Preferences::Value> values);

    // The weapons owned from the start: weapon 0 of six.
    static std::vector<bool> DefaultWeapons() { return {true, false, false, false, false, false}; }

    // The file is the user's to edit, so its weapon list may be shorter than the shop's: a
    // weapon past its end is not owned, and weapon 0 is owned whatever the list says.
    bool OwnsWeapon(int index) const;
    // Marks weapon `index` of `weaponCount` owned, first growing the list to that many entries so
    // that the file holds one for every weapon. An index outside the weapons changes nothing.
    void UnlockWeapon(int index, int weaponCount);
    // A stored weapon index as a list of `weaponCount` weapons reads it: one outside the list
    // (negative, or from a file written for more weapons) reads as 0.
    static int WeaponIndex(int stored, int weaponCount) { return stored >= 0 && stored < weaponCount ? stored : 0; }
    // The library name the file records for PlayerData_Storage.
    static constexpr const char* kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The live store; only the store itself sets it.
    static engine::Ref<SaveManager> instance;

    int currentWeapon = 0;
    int selectedWeapon = 0;
    int money = 0;
    std::vector<bool> weaponsUnlocked = DefaultWeapons();

private:
    std::string FilePath() const;
    std::vector<std::byte> Encoded() const;
};

}  // namespace game

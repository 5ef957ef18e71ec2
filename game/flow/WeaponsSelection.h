#pragma once
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

// The weapon shop: the weapon models are this object's children, in weapon order, one shown at a
// time. Browsing, buying and choosing are kept in the player data at once; buying spends the
// money total ("Moneys") and choosing writes "CurrentWeapon" for the levels.
class WeaponsSelection : public engine::Component {
public:
    static constexpr const char* kType = "WeaponsSelection";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // Browses by `change` weapons; past either end it wraps to the other.
    void ChangeWeapon(int change);
    // Buys the browsed weapon; the buy button, enabled only while the money suffices, is the check.
    void BuyWeapon();
    // Makes the browsed weapon the one taken into play.
    void SelectedWeapon();
    // Buys a box of rounds (arrows for the bow) for the browsed weapon, owned and with a box price;
    // the money and the rounds are stored as one step.
    void BuyAmmo();

    engine::Ref<engine::Button> previousButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> use;
    engine::Ref<engine::Button> buy;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> nameText;
    std::vector<std::string> weaponNames;      // by weapon index
    std::vector<int> weaponPrices;             // money units, by weapon index
    std::vector<engine::TemplateRef> weapons;  // the weapons the levels hold, by weapon index: their data
    engine::Ref<engine::Text> statsText;       // damage, magazine, reserve and range, read from `weapons`
    int currentWeapon = 0;                     // run time: the weapon on show
    int selectedWeapon = 0;                    // run time: the weapon chosen for play
    const engine::AudioClip* purchase = nullptr;
    engine::Ref<engine::AudioSource> source;  // run time: the one on this object
    engine::Ref<engine::Button> ammoButton;   // buys a box for the browsed weapon
    engine::Ref<engine::Text> ammoText;       // the box's size and price, and the rounds bought
    std::vector<int> boxPrices;               // money units, by weapon index; 0: no box for sale
    int boxMagazines = 2;                     // magazines of the weapon in one box

private:
    void SelectWeapon(int index);
    void UpdateUI();
    void ShowStats();
    void ShowAmmo();
    // Rounds in a box of the browsed weapon and its price; 0 when it sells none.
    int BoxRounds() const;
    int BoxPrice() const;
    bool BoxIsArrows() const;
    int WeaponCount() const;
    // Null past the end of a list shorter than the models: that weapon is nameless or not for sale.
    const std::string* NameOf(int index) const;
    const int* PriceOf(int index) const;
    int StoredIndex(int stored, const char* member) const;
    void CheckLists() const;
    void Play();
};

}  // namespace game

/*
 * Runs a shop over a row of weapon models, with one index for the weapon on show and one for the
 * weapon in use. OnBegin restores both from the SaveManager, when there is one; browsing, buying
 * and choosing then change state, store it and redraw through UpdateUI or ShowAmmo. Purchases
 * change the in-memory records first, save them together with the money preference, and put the
 * records back if that save fails. MoneyManager::totalMoneys is a static total, which OnFrame
 * compares with the prices to enable the buy buttons.
 */
#include "game/flow/WeaponsSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/flow/MoneyManager.h"
#include "game/common/Gear.h"
#include "game/common/Names.h"
#include "game/common/NumberText.h"
#include "game/common/SaveManager.h"
#include "game/weapons/WeaponHandler.h"

namespace game {

namespace {

constexpr const char* kPurchased = "PURCHASED";
constexpr const char* kAlreadyUsed = "ALREADY USED";
constexpr const char* kPricePrefix = "PRICE : $";

void ShowButton(engine::Button* button, bool shown) {
    if (button) button->GetObject().SetShown(shown);
}

void SetText(engine::Text* text, const char* value) {
    if (text) text->text.assign(value);
}

}  // namespace

void WeaponsSelection::Describe(engine::Fields& f) {
    f.Designer("previousButton", previousButton);
    f.Designer("nextButton", nextButton);
    f.Designer("use", use);
    f.Designer("buy", buy);
    f.Designer("priceText", priceText);
    f.Designer("nameText", nameText);
    f.Designer("weaponNames", weaponNames);
    f.Designer("weaponPrices", weaponPrices).Min(0);
    f.Designer("weapons", weapons);
    f.Designer("statsText", statsText);
    f.Designer("purchase", purchase);
    f.RunTime("currentWeapon", currentWeapon);
    f.RunTime("selectedWeapon", selectedWeapon);
    f.RunTime("source", source);
    f.Designer("ammoButton", ammoButton);
    f.Designer("ammoText", ammoText);
    f.Designer("boxPrices", boxPrices).Min(0);
    f.Designer("boxMagazines", boxMagazines).Range(1, 100);
    f.Operation("BuyAmmo", &WeaponsSelection::BuyAmmo);
    f.Operation<int>("ChangeWeapon", &WeaponsSelection::ChangeWeapon);
    f.Operation("BuyWeapon", &WeaponsSelection::BuyWeapon);
    f.Operation("SelectedWeapon", &WeaponsSelection::SelectedWeapon);
}

void WeaponsSelection::OnBegin() {
    source = GetObject().Get<engine::AudioSource>();
    // Reports short lists once, before the first display falls back on empty names or missing
    // prices.
    CheckLists();
    if (SaveManager* store = SaveManager::instance.get()) {
        currentWeapon = StoredIndex(store->currentWeapon, "currentWeapon");
        selectedWeapon = StoredIndex(store->selectedWeapon, "selectedWeapon");
    }
    // Opens on the weapon that was on show when the shop was last left.
    SelectWeapon(selectedWeapon);
    SelectWeapon(currentWeapon);
}

void WeaponsSelection::OnFrame() {
    if (ammoButton && ammoButton->GetObject().Shown())
        ammoButton->interactable = MoneyManager::totalMoneys >= BoxPrice();
    if (!buy || !buy->GetObject().Shown()) return;
    const int* price = PriceOf(currentWeapon);
    buy->interactable = price && MoneyManager::totalMoneys >= *price;
}

void WeaponsSelection::ChangeWeapon(int change) {
    const int count = WeaponCount();
    if (count == 0) return;
    // Any step past an end lands on the other end, not a remainder further on.
    const int64_t next = int64_t{currentWeapon} + change;
    // With 4 weapons, +1 from index 3 gives 4 and wraps to 0; -1 from 0 gives 3. The 64-bit sum
    // keeps a huge step from overflowing.
    currentWeapon = next > count - 1 ? 0 : next < 0 ? count - 1 : int(next);
    if (SaveManager* store = SaveManager::instance.get()) {
        store->currentWeapon = currentWeapon;
        store->Save();
    }
    SelectWeapon(currentWeapon);
}

void WeaponsSelection::BuyWeapon() {
    const int* price = PriceOf(currentWeapon);
    // A weapon beyond the price list has no price and can't be bought; an index beyond the models
    // is refused too, which covers a shop without children.
    if (!price || currentWeapon >= WeaponCount()) return;
    engine::Preferences& prefs = GetWorld().Module<engine::Preferences>();
    // Subtracted in 64 bits and then clamped, as the preference holds an int.
    const int64_t left = int64_t{MoneyManager::totalMoneys} - *price;
    const int total = int(
        std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    const engine::Preferences::Value moneys[] = {{pref::kMoneys, total}};
    // The money and the weapon are one step: a kill in the middle leaves both or neither.
    if (SaveManager* store = SaveManager::instance.get()) {
        // A copy of the list from before the unlock, put back when the save fails so that memory
        // doesn't show a weapon that wasn't paid for.
        const std::vector<bool> owned = store->weaponsUnlocked;
        store->UnlockWeapon(currentWeapon, WeaponCount());
        if (!store->SaveWith(prefs, moneys).ok) {
            store->weaponsUnlocked = owned;
            return;
        }
    } else if (!prefs.SetInts(moneys).ok) {
        return;
    }
    // The total is read back from the preferences just saved, so the static copy follows what was
    // stored; a failed save returns before this point.
    MoneyManager::totalMoneys = prefs.GetInt(pref::kMoneys, 0);
    Play();
    UpdateUI();
}

void WeaponsSelection::SelectedWeapon() {
    const int previous = selectedWeapon;
    selectedWeapon = currentWeapon;
    const engine::Preferences::Value chosen[] = {{pref::kCurrentWeapon, selectedWeapon}};
    // Both files name the chosen weapon; they change together or not at all.
    if (SaveManager* store = SaveManager::instance.get()) {
        // Kept apart from previous: the two differ when the stored index was out of range and
        // StoredIndex read it as another. A failed save has to restore each to its own old value.
        const int stored = store->selectedWeapon;
        store->selectedWeapon = selectedWeapon;
        if (!store->SaveWith(GetWorld().Module<engine::Preferences>(), chosen).ok) {
            store->selectedWeapon = stored;
            selectedWeapon = previous;
            return;
        }
    } else {
        GetWorld().Module<engine::Preferences>().SetInts(chosen);
    }
    SelectWeapon(selectedWeapon);
    Play();
}

void WeaponsSelection::BuyAmmo() {
    const int rounds = BoxRounds(), price = BoxPrice();
    // Rounds above 0 imply a box price above 0, so past this test the money left lies between 0
    // and the old total.
    if (rounds <= 0 || MoneyManager::totalMoneys < price) return;
    engine::Preferences& prefs = GetWorld().Module<engine::Preferences>();
    const engine::Preferences::Value moneys[] = {{pref::kMoneys, MoneyManager::totalMoneys - price}};
    GearLocker& gear = GetWorld().Module<GearLocker>();
    const int had = gear.Rounds(currentWeapon);
    // Adds in 64 bits and caps the stock at 1000000 rounds: 999990 and a box of 60 give 1000000.
    gear.SetRounds(currentWeapon, int(std::min<int64_t>(int64_t{had} + rounds, 1000000)));
    // On a failed save the locker gets its earlier count back, and neither the total nor the
    // display changes.
    if (!gear.SaveWith(prefs, moneys).ok) {
        gear.SetRounds(currentWeapon, had);
        return;
    }
    MoneyManager::totalMoneys = prefs.GetInt(pref::kMoneys, 0);
    Play();
    ShowAmmo();
}

// The size comes from the weapon's template, not from the model on show: 30 rounds a magazine and
// 2 magazines make 60. A result of 0 stands for no box, and ShowAmmo and BuyAmmo both stop on it.
int WeaponsSelection::BoxRounds() const {
    if (currentWeapon < 0 || currentWeapon >= int(weapons.size()) || BoxPrice() <= 0) return 0;
    const engine::Object* weapon = engine::TemplatePrototype(weapons[std::size_t(currentWeapon)]);
    const WeaponHandler* h = weapon ? weapon->Get<WeaponHandler>() : nullptr;
    if (!h || h->bulletType == WeaponBulletType::NONE || h->bulletPerMag <= 0) return 0;
    return h->bulletPerMag * boxMagazines;
}

// Affects the wording of the button alone; price and size are worked out the same way for arrows.
bool WeaponsSelection::BoxIsArrows() const {
    if (currentWeapon < 0 || currentWeapon >= int(weapons.size())) return false;
    const engine::Object* weapon = engine::TemplatePrototype(weapons[std::size_t(currentWeapon)]);
    const WeaponHandler* h = weapon ? weapon->Get<WeaponHandler>() : nullptr;
    return h && h->bulletType == WeaponBulletType::ARROW;
}

int WeaponsSelection::BoxPrice() const {
    return currentWeapon >= 0 && std::size_t(currentWeapon) < boxPrices.size() ? boxPrices[std::size_t(currentWeapon)]
                                                                               : 0;
}

void WeaponsSelection::ShowAmmo() {
    const SaveManager* store = SaveManager::instance.get();
    // Without a SaveManager weapon 0 counts as owned and the others do not, as in UpdateUI.
    const bool owned = store ? store->OwnsWeapon(currentWeapon) : currentWeapon == 0;
    const int rounds = owned ? BoxRounds() : 0;
    ShowButton(ammoButton, rounds > 0);
    if (ammoButton && rounds > 0)
        if (auto* label = ammoButton->GetObject().GetInChildren<engine::Text>())
            label->text = BoxIsArrows() ? "BUY ARROWS" : "BUY ROUNDS";
    if (!ammoText) return;
    if (rounds <= 0) {
        ammoText->text.clear();
        return;
    }
    ammoText->text = "BOX OF " + std::to_string(rounds) + " : $" + std::to_string(BoxPrice()) + "   BOUGHT " +
                     std::to_string(GetWorld().Module<GearLocker>().Rounds(currentWeapon));
}

// The index picks the model, while the name, stats and buttons follow currentWeapon. The two must
// agree by the last call, so set currentWeapon before calling this.
void WeaponsSelection::SelectWeapon(int index) {
    const auto& models = GetObject().Children();
    for (std::size_t i = 0; i < models.size(); ++i) models[i]->SetShown(int(i) == index);
    const std::string* name = NameOf(currentWeapon);
    if (nameText) nameText->text.assign(name ? *name : std::string());
    UpdateUI();
}

void WeaponsSelection::ShowStats() {
    if (!statsText) return;
    statsText->text.clear();
    if (currentWeapon < 0 || currentWeapon >= int(weapons.size())) return;
    const engine::Object* weapon = engine::TemplatePrototype(weapons[std::size_t(currentWeapon)]);
    const WeaponHandler* h = weapon ? weapon->Get<WeaponHandler>() : nullptr;
    if (!h) return;
    auto count = [](int n) { return n > 0 ? std::to_string(n) : std::string("-"); };
    statsText->text = "DAMAGE " + std::to_string(int(std::lround(h->damage))) + "   MAGAZINE " +
                      count(h->bulletPerMag) + "   RESERVE " + count(h->bulletRemaining) + "   RANGE " +
                      std::to_string(int(std::lround(h->range))) + " m";
}

// The order matters: ownership sets the buttons and price text first, then the block for the
// weapon in use overrides them. An unowned weapon without a price shows neither button and an
// empty price.
void WeaponsSelection::UpdateUI() {
    ShowStats();
    ShowAmmo();
    const SaveManager* store = SaveManager::instance.get();
    const bool owned = store ? store->OwnsWeapon(currentWeapon) : currentWeapon == 0;
    if (owned) {
        ShowButton(use, true);
        ShowButton(buy, false);
        SetText(priceText, kPurchased);
    } else {
        const int* price = PriceOf(currentWeapon);
        ShowButton(use, false);
        ShowButton(buy, price != nullptr);
        if (price) SetNumberText(priceText, kPricePrefix, *price);
        else SetText(priceText, "");
        const std::string* name = NameOf(currentWeapon);
        if (nameText) nameText->text.assign(name ? *name : std::string());
    }
    if (currentWeapon == selectedWeapon) {
        ShowButton(use, false);
        ShowButton(buy, false);
        SetText(priceText, kAlreadyUsed);
    }
}

int WeaponsSelection::WeaponCount() const { return int(GetObject().Children().size()); }

// The pointer leads into the list itself, so it holds until the list is changed; callers use it at
// once.
const std::string* WeaponsSelection::NameOf(int index) const {
    return index >= 0 && std::size_t(index) < weaponNames.size() ? &weaponNames[std::size_t(index)] : nullptr;
}

const int* WeaponsSelection::PriceOf(int index) const {
    return index >= 0 && std::size_t(index) < weaponPrices.size() ? &weaponPrices[std::size_t(index)] : nullptr;
}

// A valid index comes back unchanged; a changed one is logged. The player data itself is not
// corrected here, so the stored value stays until a browse step or a choice overwrites it.
int WeaponsSelection::StoredIndex(int stored, const char* member) const {
    const int count = WeaponCount();
    const int index = SaveManager::WeaponIndex(stored, count);
    if (index != stored)
        engine::Log("shop " + GetObject().Path() + ": the player data's " + member + " " + std::to_string(stored) +
                    " is not one of its " + std::to_string(count) + " weapons; it reads as weapon 0");
    return index;
}

void WeaponsSelection::CheckLists() const {
    const std::size_t count = GetObject().Children().size();
    const std::string where = "shop " + GetObject().Path() + ": ";
    if (count == 0) engine::Log(where + "has no weapon models (its children)");
    auto check = [&](std::size_t entries, const char* field, const char* consequence) {
        // Lists longer than the models pass. With no models this returns too, so count - 1 below
        // cannot wrap around.
        if (entries >= count) return;
        const std::string first = std::to_string(entries), last = std::to_string(count - 1);
        // For 5 models and 3 names it reports weapons 3 to 4; with 4 names just weapon 4.
        engine::Log(
            where + field + " has " + first + " entries for " + std::to_string(count) + " weapon models; weapon" +
            (entries + 1 == count ? " " + last + " is " : "s " + first + " to " + last + " are ") + consequence);
    };
    check(weaponNames.size(), "weaponNames", "shown nameless");
    check(weaponPrices.size(), "weaponPrices", "not for sale");
}

void WeaponsSelection::Play() {
    if (source && purchase) source->PlayOneShot(purchase);
}

}  // namespace game

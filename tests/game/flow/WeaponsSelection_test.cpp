/*
 * Tests the weapon shop end to end: stored player data goes in, and the shown model, the texts,
 * the buttons, the log and both saved files are checked. Most tests build a small shop, let one
 * frame open it, then call its browse, buy and choose methods directly instead of pressing
 * buttons. The money lives in a static total outside the shop, so a test sets it after building
 * the shop and runs a frame where the buy button's state matters. The last test loads the real
 * menu scene instead and checks the weapon list and prices it ships with.
 */
#include <algorithm>
#include <climits>
#include <functional>

#include "SceneFixture.h"
#include "engine/audio/Audio.h"
#include "game/common/Nrbf.h"
#include "engine/ui/Ui.h"
#include "game/flow/LevelClearCondition.h"
#include "game/flow/MoneyManager.h"
#include "game/common/SaveManager.h"
#include "game/flow/WeaponsSelection.h"

namespace {

using game::MoneyManager;
using game::SaveManager;
using game::WeaponsSelection;

// A shop of `models` weapons with its buttons and texts, opened in the first frame. `setup` runs
// on the player data before that frame, as a file loaded earlier would have left it.
struct Shop {
    // Names and prices are matched to models by index. Tests pass lists shorter or longer than the
    // model count on purpose, so nothing here evens them out.
    explicit Shop(SceneFixture& s, int models = 3, std::function<void(SaveManager&)> setup = {},
                  std::vector<std::string> names = {"PISTOL", "RIFLE", "SHOTGUN"},
                  std::vector<int> prices = {0, 250, 400})
        : scene(s) {
        store = &s.Make<SaveManager>("PlayerData");
        // An empty std::function throws when called, so the default has to be skipped.
        if (setup) setup(*store);
        use = &s.Make<engine::Button>("Use");
        buy = &s.Make<engine::Button>("Buy");
        price = &s.Make<engine::Text>("Price");
        name = &s.Make<engine::Text>("Name");
        engine::Object& o = s.Object("Shop");
        o.Add<engine::AudioSource>();
        // The order of creation matters: a model's place among the children is its weapon index,
        // which Shown() reports.
        for (int i = 0; i < models; ++i) s.Object("Model" + std::to_string(i), &o);
        shop = &o.Add<WeaponsSelection>();
        shop->use = use;
        shop->buy = buy;
        shop->priceText = price;
        shop->nameText = name;
        shop->weaponNames = std::move(names);
        shop->weaponPrices = std::move(prices);
        shop->purchase = engine::ClipLibrary::Get().Find("purchase");
        // Everything above has to be set by now, because this frame reads the stored indexes and
        // reports lists that don't fit the models.
        s.Frames(1);
    }

    // The one model shown, or -1 when none or several are.
    int Shown() const {
        int shown = -1;
        const auto& models = shop->GetObject().Children();
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (!models[i]->Shown()) continue;
            // A second visible model gives -1 as well, so a test expecting an index also proves
            // that the previous model was hidden.
            if (shown >= 0) return -1;
            shown = int(i);
        }
        return shown;
    }
    bool UseShown() const { return use->GetObject().ShownSelf(); }
    bool BuyShown() const { return buy->GetObject().ShownSelf(); }

    // Decodes playerInfo.dat from disk, so a test can tell what was really written from what the
    // SaveManager holds in memory. A failed decode is reported but doesn't stop the test, and the
    // value returned then is whatever the decoder left.
    game::PlayerDataRecord File() const {
        std::string text = ReadText(scene.folder / "playerInfo.dat");
        auto decoded = game::DecodePlayerData(std::as_bytes(std::span(text.data(), text.size())));
        EXPECT_TRUE(decoded.ok) << decoded.error;
        return decoded.value;
    }

    // Has to outlive this struct, so each test declares its SceneFixture before its Shop.
    SceneFixture& scene;
    // This and the pointers below refer to objects made through the scene; Shop frees none of
    // them.
    SaveManager* store;
    WeaponsSelection* shop;
    engine::Button* use;
    engine::Button* buy;
    engine::Text* price;
    engine::Text* name;
};

}  // namespace

TEST(WeaponsSelection, FirstRunOpensOnWeaponZeroInUse) {
    SceneFixture s;
    Shop shop(s);
    EXPECT_EQ(shop.shop->currentWeapon, 0);
    EXPECT_EQ(shop.shop->selectedWeapon, 0);
    EXPECT_EQ(shop.Shown(), 0);
    EXPECT_EQ(shop.name->text, "PISTOL");
    EXPECT_EQ(shop.price->text, "ALREADY USED");
    EXPECT_FALSE(shop.UseShown());
    EXPECT_FALSE(shop.BuyShown());
    EXPECT_EQ(shop.shop->source, shop.shop->GetObject().Get<engine::AudioSource>());
    // Three models, three names and three prices fit together, so opening the shop has nothing to
    // report.
    EXPECT_TRUE(engine::LoggedLines().empty());
}

TEST(WeaponsSelection, OpensOnTheWeaponLastBrowsedAndShowsEachState) {
    SceneFixture s;
    Shop shop(s, 3, [](SaveManager& store) {
        store.currentWeapon = 1;
        store.selectedWeapon = 0;
        store.weaponsUnlocked = {true, true, false, false, false, false};
    });
    // Owned, not chosen.
    EXPECT_EQ(shop.Shown(), 1);
    EXPECT_EQ(shop.name->text, "RIFLE");
    EXPECT_EQ(shop.price->text, "PURCHASED");
    EXPECT_TRUE(shop.UseShown());
    EXPECT_FALSE(shop.BuyShown());
    // For sale.
    shop.shop->ChangeWeapon(1);
    EXPECT_EQ(shop.Shown(), 2);
    EXPECT_EQ(shop.name->text, "SHOTGUN");
    EXPECT_EQ(shop.price->text, "PRICE : $400");
    EXPECT_FALSE(shop.UseShown());
    EXPECT_TRUE(shop.BuyShown());
    // In use.
    shop.shop->ChangeWeapon(1);
    EXPECT_EQ(shop.Shown(), 0);
    EXPECT_EQ(shop.price->text, "ALREADY USED");
    EXPECT_FALSE(shop.UseShown());
    EXPECT_FALSE(shop.BuyShown());
}

TEST(WeaponsSelection, BrowsingWrapsAtBothEndsAndIsSaved) {
    struct Case {
        int from, change, expected;
    };
    // The INT_MIN case pins the rule down: a step below zero lands on the last weapon, 2, while a
    // remainder would give 1. The other cases come out the same either way; for example 1 - 5 = -4
    // also leaves 2 modulo 3.
    const Case cases[] = {
        {0, -1, 2}, {2, 1, 0},       {0, 1, 1},       {1, 5, 0},  // any step past the end lands on the first weapon
        {1, -5, 2}, {2, INT_MAX, 0}, {0, INT_MIN, 2},             // no overflow on the way
    };
    for (const Case& c : cases) {
        SceneFixture s;
        Shop shop(s, 3, [&](SaveManager& store) { store.currentWeapon = c.from; });
        shop.shop->ChangeWeapon(c.change);
        EXPECT_EQ(shop.shop->currentWeapon, c.expected) << c.from << " by " << c.change;
        EXPECT_EQ(shop.Shown(), c.expected) << c.from << " by " << c.change;
        EXPECT_EQ(shop.store->currentWeapon, c.expected);
        // No frame runs after ChangeWeapon, so the browsed index has to reach the file within the
        // call itself.
        EXPECT_EQ(shop.File().currentWeapon, c.expected);
    }
}

TEST(WeaponsSelection, TheBuyButtonIsEnabledOnlyWhileTheMoneyCoversThePrice) {
    struct Case {
        int money;
        bool enabled;
    };
    // Naming Case in the first entry gives the list its element type, which can't be deduced from
    // bare inner braces. 250 and 249 sit on either side of the rifle's price: an exact match is
    // enough.
    for (auto [money, enabled] : {Case{250, true}, {249, false}, {10000, true}, {-5, false}}) {
        SceneFixture s;
        Shop shop(s);
        shop.shop->ChangeWeapon(1);
        MoneyManager::totalMoneys = money;
        // The button's state is refreshed by the frame, so without this it would still reflect the
        // earlier total.
        s.Frames(1);
        EXPECT_EQ(shop.buy->interactable, enabled) << "money " << money;
    }
}

TEST(WeaponsSelection, APurchaseSpendsTheMoneyStoresItAndOwnsTheWeapon) {
    SceneFixture s;
    Shop shop(s);
    shop.shop->ChangeWeapon(-1);  // the shotgun, 400
    MoneyManager::totalMoneys = 500;
    s.Frames(1);
    ASSERT_TRUE(shop.buy->interactable);
    shop.shop->BuyWeapon();
    EXPECT_EQ(MoneyManager::totalMoneys, 100);
    // The -1 default tells a missing key from a stored number.
    EXPECT_EQ(s.prefs->GetInt("Moneys", -1), 100);
    EXPECT_TRUE(shop.store->OwnsWeapon(2));
    // The list keeps its six entries although this shop has only three models; the purchase
    // changes just index 2.
    EXPECT_EQ(shop.File().weaponsUnlocked, (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(s.Played("purchase"), 1);
    EXPECT_EQ(shop.price->text, "PURCHASED");
    EXPECT_TRUE(shop.UseShown());
    EXPECT_FALSE(shop.BuyShown());
    // Chosen weapon unchanged until the use button.
    EXPECT_EQ(s.prefs->GetInt("CurrentWeapon", -1), -1);
}

TEST(WeaponsSelection, APurchaseOrAChoiceThatCannotBeSavedChangesNothing) {
    SceneFixture s;
    Shop shop(s, 3, [](SaveManager& store) { store.weaponsUnlocked = {true, true, false, false, false, false}; });
    // Also saves the player data while the folder is still free, which leaves a file for File() to
    // read further down.
    shop.shop->ChangeWeapon(1);  // the rifle, owned
    // A folder in the way of the step's record: neither file can change.
    std::filesystem::create_directories(s.folder / "unfinished.step" / "in the way");
    shop.shop->SelectedWeapon();
    EXPECT_EQ(shop.shop->selectedWeapon, 0);
    EXPECT_EQ(shop.store->selectedWeapon, 0);
    EXPECT_EQ(s.prefs->GetInt("CurrentWeapon", -1), -1);
    shop.shop->ChangeWeapon(1);  // the shotgun, 400
    MoneyManager::totalMoneys = 500;
    shop.shop->BuyWeapon();
    EXPECT_EQ(MoneyManager::totalMoneys, 500);
    EXPECT_EQ(s.prefs->GetInt("Moneys", -1), -1);
    EXPECT_FALSE(shop.store->OwnsWeapon(2));
    EXPECT_FALSE(shop.File().weaponsUnlocked.value()[2]);
    // Zero covers both failed attempts, since choosing a weapon plays the same clip as buying one.
    EXPECT_EQ(s.Played("purchase"), 0);
    EXPECT_TRUE(shop.BuyShown());
}

TEST(WeaponsSelection, ChoosingWritesThePreferenceAndThePlayerData) {
    SceneFixture s;
    Shop shop(s, 3, [](SaveManager& store) { store.weaponsUnlocked = {true, true, false, false, false, false}; });
    shop.shop->ChangeWeapon(1);
    shop.shop->SelectedWeapon();
    EXPECT_EQ(shop.shop->selectedWeapon, 1);
    EXPECT_EQ(s.prefs->GetInt("CurrentWeapon", -1), 1);
    EXPECT_EQ(shop.store->selectedWeapon, 1);
    EXPECT_EQ(shop.File().selectedWeapon, 1);
    EXPECT_EQ(s.Played("purchase"), 1);
    EXPECT_EQ(shop.price->text, "ALREADY USED");
    EXPECT_FALSE(shop.UseShown());
    EXPECT_FALSE(shop.BuyShown());
    // The weapon chosen before goes back to owned.
    shop.shop->ChangeWeapon(-1);
    EXPECT_EQ(shop.price->text, "PURCHASED");
    EXPECT_TRUE(shop.UseShown());
}

TEST(WeaponsSelection, AStoredIndexOutsideTheWeaponsReadsAsZero) {
    struct Case {
        int current, selected;
        std::size_t lines;
    };
    // One line is logged for each bad index, so the last case expects two. With three models, 3 is
    // the first index out of range.
    for (auto [current, selected, lines] : {Case{9, 0, 1}, {-1, 0, 1}, {0, 3, 1}, {INT_MIN, INT_MAX, 2}}) {
        SceneFixture s;
        // Copied in: clang 14 cannot capture a structured binding.
        Shop shop(s, 3, [&, storedCurrent = current, storedSelected = selected](SaveManager& store) {
            store.currentWeapon = storedCurrent;
            store.selectedWeapon = storedSelected;
        });
        EXPECT_EQ(shop.shop->currentWeapon, 0) << current << " " << selected;
        EXPECT_EQ(shop.shop->selectedWeapon, 0) << current << " " << selected;
        EXPECT_EQ(shop.Shown(), 0);
        EXPECT_EQ(shop.price->text, "ALREADY USED");
        // Stops the test on a mismatch, because the checks below index the first line.
        ASSERT_EQ(engine::LoggedLines().size(), lines);
        EXPECT_NE(engine::LoggedLines()[0].find("Shop"), std::string::npos) << engine::LoggedLines()[0];
        EXPECT_NE(engine::LoggedLines()[0].find("weapon 0"), std::string::npos) << engine::LoggedLines()[0];
        // Browsing starts from the corrected index: 0 + 1 = 1, whatever was stored.
        shop.shop->ChangeWeapon(1);
        EXPECT_EQ(shop.Shown(), 1);
    }
}

TEST(WeaponsSelection, AShortOwnershipListOwnsNothingPastItsEndAndAPurchaseGrowsIt) {
    struct Case {
        std::vector<bool> stored;
        std::vector<bool> afterBuyingWeapon2;
    };
    // A purchase grows the list just far enough to hold index 2, giving three entries and not six,
    // and the gap is filled with false. Weapon 0 is written as true even where the list was empty
    // or said false.
    const Case cases[] = {
        {{}, {true, false, true}},
        {{false}, {true, false, true}},  // weapon 0 is owned whatever the list says
        {{true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        Shop shop(s, 3, [&](SaveManager& store) { store.weaponsUnlocked = c.stored; });
        EXPECT_TRUE(shop.store->OwnsWeapon(0));
        shop.shop->ChangeWeapon(2);
        EXPECT_EQ(shop.price->text, "PRICE : $400") << c.stored.size();
        EXPECT_TRUE(shop.BuyShown());
        // Exactly the price, with no frame before the purchase, so the button's state isn't
        // refreshed in between.
        MoneyManager::totalMoneys = 400;
        shop.shop->BuyWeapon();
        EXPECT_EQ(shop.store->weaponsUnlocked, c.afterBuyingWeapon2);
        EXPECT_EQ(shop.File().weaponsUnlocked, c.afterBuyingWeapon2);
        EXPECT_EQ(shop.price->text, "PURCHASED");
    }
}

TEST(WeaponsSelection, WeaponsBeyondTheNamesOrPricesAreLoggedNamelessAndNotForSale) {
    SceneFixture s;
    // Two names and three prices for four models: weapon 2 lacks only its name, weapon 3 lacks
    // both.
    Shop shop(s, 4, {}, {"PISTOL", "RIFLE"}, {0, 250, 400});
    ASSERT_EQ(engine::LoggedLines().size(), 2u);
    EXPECT_NE(engine::LoggedLines()[0].find("weaponNames has 2 entries for 4 weapon models; weapons 2 to 3"),
              std::string::npos)
        << engine::LoggedLines()[0];
    EXPECT_NE(engine::LoggedLines()[1].find("weaponPrices has 3 entries for 4 weapon models; weapon 3 is not for sale"),
              std::string::npos)
        << engine::LoggedLines()[1];

    // A price but no name.
    shop.shop->ChangeWeapon(2);
    EXPECT_EQ(shop.name->text, "");
    EXPECT_EQ(shop.price->text, "PRICE : $400");
    EXPECT_TRUE(shop.BuyShown());

    // Neither: nothing to buy, whatever the money.
    MoneyManager::totalMoneys = 100000;
    shop.shop->ChangeWeapon(1);
    s.Frames(1);
    EXPECT_EQ(shop.Shown(), 3);
    EXPECT_EQ(shop.name->text, "");
    EXPECT_EQ(shop.price->text, "");
    EXPECT_FALSE(shop.BuyShown());
    EXPECT_FALSE(shop.UseShown());
    // Called directly, past the hidden button, to show that BuyWeapon itself refuses a weapon
    // without a price.
    shop.shop->BuyWeapon();
    EXPECT_EQ(MoneyManager::totalMoneys, 100000);
    EXPECT_FALSE(shop.store->OwnsWeapon(3));
}

TEST(WeaponsSelection, AShopWithoutModelsIsLoggedAndBrowsesNowhere) {
    SceneFixture s;
    Shop shop(s, 0, {}, {"PISTOL"}, {100});
    ASSERT_FALSE(engine::LoggedLines().empty());
    EXPECT_NE(engine::LoggedLines()[0].find("no weapon models"), std::string::npos) << engine::LoggedLines()[0];
    shop.shop->ChangeWeapon(1);
    shop.shop->ChangeWeapon(-1);
    EXPECT_EQ(shop.shop->currentWeapon, 0);
    // Prices without models sell nothing.
    MoneyManager::totalMoneys = 500;
    // 500 would cover the listed price of 100, so a lack of money can't be what prevents the sale.
    shop.shop->BuyWeapon();
    EXPECT_EQ(MoneyManager::totalMoneys, 500);
}

TEST(WeaponsSelection, TheMenuShopSellsTheSixWeaponsInOrder) {
    SceneFixture s;
    ASSERT_TRUE(s.world.LoadSceneNow("Splash"));
    ASSERT_TRUE(s.world.LoadSceneNow("MainMenu"));
    s.Frames(1);
    // The message is only evaluated when the expectation fails, so indexing the first line is fine
    // with an empty log.
    EXPECT_TRUE(engine::LoggedLines().empty()) << engine::LoggedLines()[0];
    auto* shop = s.world.FindComponent<WeaponsSelection>();
    ASSERT_NE(shop, nullptr);
    // Each model needs its own flag in the default ownership list, so a weapon added to the menu
    // has to be added there too.
    EXPECT_EQ(shop->GetObject().Children().size(), SaveManager::DefaultWeapons().size());
    EXPECT_EQ(shop->weaponNames,
              (std::vector<std::string>{"PISTOL", "HUNTING RIFLE", "SHOTGUN", "SNIPER RIFLE", "BOW", "AXE"}));
    // Guards the indexing below.
    ASSERT_EQ(shop->weaponPrices.size(), 6u);
    EXPECT_EQ(shop->weaponPrices[0], 0);
    // The rifle costs what the first two levels pay; the dearer ones need more than all three.
    EXPECT_EQ(shop->weaponPrices[1],
              game::LevelClearCondition::ClearReward(0) + game::LevelClearCondition::ClearReward(1));
    const int storyMoney = game::LevelClearCondition::ClearReward(0) + game::LevelClearCondition::ClearReward(1) +
                           game::LevelClearCondition::ClearReward(2);
    // Together with the sorted order checked next, this means that no two of the weapons after the
    // first can both be bought from the story money, as these two are the cheapest pair.
    EXPECT_GT(shop->weaponPrices[1] + shop->weaponPrices[2], storyMoney);
    EXPECT_TRUE(std::is_sorted(shop->weaponPrices.begin(), shop->weaponPrices.end()));
    EXPECT_NE(shop->purchase, nullptr);
    EXPECT_NE(shop->buy, nullptr);
    EXPECT_NE(shop->use, nullptr);
}

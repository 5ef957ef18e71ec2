/*
 * Checks which weapon is in hand: the stored choice a level starts with, the model shown for the
 * player data's choice, and the two switchers that change weapons in play by button or slot key.
 * Most tests build a player with weapons W0, W1 and so on, press something, run a frame and
 * compare the switcher's index, the shown weapons and the weapon the manager hands to the attack.
 * The switcher and the manager must agree, or shots would go to a hidden weapon.
 */
#include <string>
#include <vector>

#include "WeaponScenes.h"
#include "engine/core/Log.h"
#include "game/common/SaveManager.h"
#include "game/weapons/SelectedWeapon.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponManagerFree.h"
#include "game/weapons/WeaponSwitch.h"

using namespace weapon_test;

namespace {

// W0 alone starts shown, matching the index 0 that a switcher starts with.
std::vector<std::string> Weapons(int n) {
    std::vector<std::string> w;
    for (int i = 0; i < n; ++i) w.push_back(Weapon("W" + std::to_string(i), "", i == 0));
    return w;
}

// The weapons' paths as a JSON array, to be pasted after a field name: 2 gives ["Player/W0",
// "Player/W1"].
std::string Paths(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(i ? ", " : "") + "\"Player/W" + std::to_string(i) + "\"";
    return "[" + text + "]";
}

// A level that switches in play: the switcher beside the manager, which lists no models.
Loadout Switching(const char* type, int n, const std::string& more = "") {
    Loadout l;
    l.weapons = Weapons(n);
    // The manager and the switcher get the same list in the same order, so an index means the same
    // weapon in both.
    l.manager = R"("weapons": )" + Paths(n);
    l.playerComponents = R"(, {"type": ")" + std::string(type) + R"(", "weapons": )" + Paths(n) +
                         R"(, "ChangeWeaponButton": "Canvas/Switch")" + more + "}";
    return l;
}

// Returns whichever switcher the scene has, through their common base. The scene must hold one of
// the two, as the result is dereferenced unchecked.
game::WeaponSwitcher& Switcher(SceneFixture& s) {
    if (auto* free = s.world.FindComponent<game::WeaponManagerFree>(true)) return *free;
    return *s.world.FindComponent<game::WeaponSwitch>(true);
}

game::WeaponManager& Manager(SceneFixture& s) { return *s.world.FindComponent<game::WeaponManager>(true); }

}  // namespace

TEST(WeaponManager, TheStoredChoiceIsShownAndUsedAndOneOutsideTheListsReadsAsZero) {
    struct Case {
        int stored;
        bool store;
        int index;
        bool logged;
    };
    // Four weapons make 0 to 3 valid. 4 is the first index past the end; it, -1 and 1000 each fall
    // back to 0 with one logged line, while having nothing stored gives 0 silently.
    for (auto c : {Case{0, false, 0, false},
                   {2, true, 2, false},
                   {3, true, 3, false},
                   {4, true, 0, true},
                   {-1, true, 0, true},
                   {1000, true, 0, true}}) {
        WeaponContent content;
        SceneFixture s(content.Path());
        // Stored before the scene is built, so that the manager finds it when it starts.
        if (c.store) s.prefs->SetInt("CurrentWeapon", c.stored);
        Loadout l;
        l.weapons = Weapons(4);
        // The models are the weapons themselves here, so a stored 2 must both hide W0, which the
        // scene shows, and show W2.
        l.manager = R"("weapons": )" + Paths(4) + R"(, "weaponModels": )" + Paths(4);
        s.Build(Scene(l));
        s.Frames(1);
        Armed a(s);
        EXPECT_EQ(Manager(s).current_Weapon_Index, c.index) << c.stored;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.Shown("Player/W" + std::to_string(i)), i == c.index) << c.stored << " model " << i;
        EXPECT_EQ(Manager(s).GetCurrentSelectedWeapon(), &a.Handler("W" + std::to_string(c.index))) << c.stored;
        EXPECT_EQ(engine::LoggedLines().size(), c.logged ? 1u : 0u) << c.stored;

        a.fire.Pressed = true;
        s.Frames(1);
        EXPECT_TRUE(a.Took("W" + std::to_string(c.index), "Shoot")) << c.stored << ": the attack goes to it";
    }
}

TEST(SelectedWeapon, ShowsThePlayerDataChoiceAndWeaponZeroForOneOutsideItsList) {
    struct Case {
        int selected;
        int shown;
    };
    // With six models 5 is the last valid choice, and 6 and -2 fall back to the first.
    for (auto c : {Case{3, 3}, {5, 5}, {6, 0}, {-2, 0}}) {
        WeaponContent content;
        SceneFixture s(content.Path());
        // The store is built first because the choice must be in its instance before the shelf
        // that reads it exists.
        s.Build(R"({"objects": [{"name": "Store", "components": [{"type": "SaveManager"}]}]})");
        game::SaveManager::instance->selectedWeapon = c.selected;
        std::string models, list;
        for (int i = 0; i < 6; ++i) {
            models += std::string(i ? ", " : "") + R"({"name": "M)" + std::to_string(i) + "\"}";
            list += std::string(i ? ", " : "") + "\"Shelf/M" + std::to_string(i) + "\"";
        }
        s.Build(R"({"objects": [{"name": "Shelf", "components": [{"type": "SelectedWeapon", "weaponModels": [)" + list +
                R"(]}], "children": [)" + models + "]}]}");
        // No frame is run: the choice already applies when the build returns.
        auto& shown = *s.world.FindComponent<game::SelectedWeapon>();
        EXPECT_EQ(shown.currentWeapon, c.shown) << c.selected;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown.weaponModels[std::size_t(i)]->ShownSelf(), i == c.shown) << c.selected << " model " << i;
    }
}

TEST(WeaponSwitchers, EachPressStepsToTheNextWeaponAndComesBackToTheFirst) {
    struct Case {
        const char* type;
        int weapons;
        std::vector<int> steps;
    };
    // The index wraps at the end of the list: three weapons go 1, 2, 0 and two go 1, 0.
    for (const Case& c : {Case{"WeaponManagerFree", 3, {1, 2, 0}}, Case{"WeaponSwitch", 2, {1, 0}}}) {
        WeaponContent content;
        SceneFixture s(content.Path());
        s.Build(Scene(Switching(c.type, c.weapons)));
        s.Frames(1);
        Armed a(s);
        game::WeaponSwitcher& sw = Switcher(s);
        ASSERT_EQ(sw.current_Weapon_Index, 0) << c.type;
        int presses = 0;
        for (int expected : c.steps) {
            a.change.Pressed = true;
            s.Frames(1);
            ++presses;
            EXPECT_EQ(sw.current_Weapon_Index, expected) << c.type << " press " << presses;
            // The switcher clears the press it has used; left set, it would count again in the
            // next frame. The button's clip plays once for each press.
            EXPECT_FALSE(a.change.Pressed) << c.type;
            EXPECT_EQ(a.PressedPlays(a.change), presses) << c.type;
            for (int i = 0; i < c.weapons; ++i)
                EXPECT_EQ(a.Shown("Player/W" + std::to_string(i)), i == expected) << c.type << " weapon " << i;
            EXPECT_EQ(Manager(s).GetCurrentSelectedWeapon(), sw.GetCurrentSelectedWeapon()) << c.type;
        }
    }
}

// The shop's choice does not count where a switcher decides.
TEST(WeaponSwitchers, TheAttackGoesToTheWeaponInHand) {
    WeaponContent content;
    SceneFixture s(content.Path());
    // 4 lies outside the two weapons and would be logged if the manager read it, so the empty log
    // below shows that it is ignored.
    s.prefs->SetInt("CurrentWeapon", 4);
    s.Build(Scene(Switching("WeaponSwitch", 2)));
    s.Frames(1);
    Armed a(s);
    EXPECT_TRUE(engine::LoggedLines().empty());
    EXPECT_EQ(Manager(s).GetCurrentSelectedWeapon(), &a.Handler("W0"));
    a.change.Pressed = true;
    s.Frames(1);
    a.fire.Pressed = true;
    // Both buttons go down in the same frame, and neither press may swallow the other.
    a.melee.Pressed = true;
    s.Frames(1);
    EXPECT_TRUE(a.Took("W1", "Shoot"));
    EXPECT_TRUE(a.Took("W1", "Melee"));
    EXPECT_FALSE(a.Took("W0", "Shoot"));
    EXPECT_EQ(Manager(s).current_Weapon_Index, 1);
}

// Holding the switch (here by its key) switches once; the next switch needs a new press.
TEST(WeaponSwitchers, HoldingTheSwitchSwitchesOnce) {
    WeaponContent content;
    SceneFixture s(content.Path());
    Loadout l = Switching("WeaponManagerFree", 3);
    l.switchKey = "Tab";
    s.Build(Scene(l));
    s.Frames(1);
    engine::Input& input = s.world.Module<engine::Input>();
    input.SetKey(engine::Key::Tab, true);
    s.Frames(30);
    EXPECT_EQ(Switcher(s).current_Weapon_Index, 1);
    // The release needs a frame of its own, or the button would see one unbroken hold and no
    // second press.
    input.SetKey(engine::Key::Tab, false);
    s.Frames(1);
    input.SetKey(engine::Key::Tab, true);
    s.Frames(1);
    EXPECT_EQ(Switcher(s).current_Weapon_Index, 2);
}

TEST(WeaponSwitchers, SlotKeysChooseAWeaponDirectly) {
    WeaponContent content;
    SceneFixture s(content.Path());
    s.Build(Scene(Switching("WeaponManagerFree", 3, R"(, "slotKeys": ["1", "2", "3"])")));
    s.Frames(1);
    Armed a(s);
    struct Case {
        engine::Key key;
        int index;
    };
    // Choosing 3 twice checks that a key for the weapon already in hand leaves it shown instead of
    // stepping on.
    for (auto c :
         {Case{engine::Key::Num3, 2}, {engine::Key::Num3, 2}, {engine::Key::Num1, 0}, {engine::Key::Num2, 1}}) {
        s.Tap(c.key);
        EXPECT_EQ(Switcher(s).current_Weapon_Index, c.index);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a.Shown("Player/W" + std::to_string(i)), i == c.index) << i;
        EXPECT_EQ(Manager(s).current_Weapon_Index, c.index);
    }
    EXPECT_EQ(a.PressedPlays(a.change), 0) << "keys are not the button";
}

TEST(WeaponSwitchers, ASceneWithTooFewWeaponsOrABadSlotKeyIsRefused) {
    struct Case {
        const char* type;
        int weapons;
        const char* more;
        const char* field;
    };
    // Each weapon count is one below what the type accepts, three for WeaponManagerFree and two
    // for WeaponSwitch. The last row has enough weapons, so the unknown key name alone must cause
    // the refusal.
    for (auto c : {Case{"WeaponManagerFree", 2, "", "weapons"},
                   {"WeaponSwitch", 1, "", "weapons"},
                   {"WeaponSwitch", 2, R"(, "slotKeys": ["1", "Numpad 2"])", "slotKeys"}}) {
        WeaponContent content;
        SceneFixture s(content.Path());
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_FALSE(
            s.content.BuildFromText(s.world, Scene(Switching(c.type, c.weapons, c.more)), "level.json", roots, error))
            << c.type;
        // The message must name both the field and the file, so that a designer can find the
        // mistake.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find("level.json"), std::string::npos) << error;
    }
}

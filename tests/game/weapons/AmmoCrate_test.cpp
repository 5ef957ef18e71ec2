/*
 * Checks the ammunition crate in two ways: whether the story levels offer enough rounds, and what
 * one crate does when the player walks into it. The first test builds the level scenes one after
 * another in a shared world, gathers components by type through the tree-walking helpers, and
 * compares the rounds on offer with the rounds the objective costs. The second builds a small
 * scene around one crate for each of four weapons, moves the player in, out and in again, and
 * reads the outcome from WeaponHandler's static reserve, the HUD and the crate itself.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/ObjectiveManager.h"
#include "game/flow/LevelClearCondition.h"
#include "game/flow/StoryLevels.h"
#include "game/player/PlayerScenes.h"
#include "game/weapons/AmmoCrate.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSwitcher.h"

using game::AmmoCrate;
using game::WeaponHandler;

namespace {

// Appends matches in pre-order: an object's own components, then each child's subtree, so element
// 0 of a result is the first match from the top. The dynamic_cast also accepts types derived from
// T. The pointers are borrowed from the objects, so they must not be used after those are
// discarded.
template <class T>
void Collect(engine::Object& o, std::vector<T*>& out) {
    for (auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (engine::Object* child : o.Children()) Collect(*child, out);
}

// T appears only in the return type, so callers have to name it. An empty result is a normal
// answer, which is why callers check for it before taking element 0.
template <class T>
std::vector<T*> All(const std::vector<engine::Object*>& roots) {
    std::vector<T*> out;
    for (auto* r : roots) Collect(*r, out);
    return out;
}

// The object itself counts as well as its descendants, and the search stops at the first exact
// match.
bool HasObjectNamed(engine::Object& o, std::string_view name) {
    if (o.name == name) return true;
    return std::any_of(o.Children().begin(), o.Children().end(), [&](auto* c) { return HasObjectNamed(*c, name); });
}

// Rounds up because a part of a round still costs a whole one: health 100 against damage 30 gives
// 3.33, so 4 rounds. Damage must be above zero, which the caller asserts before the first call.
int RoundsToBringDown(float health, float damage) { return int(std::ceil(health / damage)); }

}  // namespace

// Each story level, with the weapon a fresh save holds there (weapon 0 of its switcher, or of its
// manager while no "CurrentWeapon" is stored), offers at least twice the rounds its objective
// needs: the magazine, the reserve and a magazine a crate, against the rounds that bring down the
// objective's count of its targets (each spawner's toughest template, the cheapest spawners first).
TEST(AmmoCrate, EveryStoryLevelOffersTwiceTheRoundsItsObjectiveNeeds) {
    SceneFixture s;
    const int levels = game::StoryLevelCount(s.world);
    ASSERT_EQ(levels, 12);
    for (int index = 1; index <= levels; ++index) {
        // Levels are counted from 1 and entry 0 of the build list is skipped, so the list must
        // hold at least one entry more than there are levels.
        const std::string name = s.content.BuildList()[std::size_t(index)];
        std::vector<engine::Object*> roots;
        std::string error;
        ASSERT_TRUE(s.content.BuildScene(s.world, name, roots, error)) << error;

        auto clear = All<game::LevelClearCondition>(roots);
        // Exactly one condition is required, because the objective is read from element 0 and a
        // second condition would make that choice arbitrary.
        ASSERT_EQ(clear.size(), 1u) << name;
        const int objective = clear[0]->dinoToCapture;

        // The player's own weapon, by the player's switcher or manager.
        WeaponHandler* weapon = nullptr;
        // A switcher takes precedence, and managers are looked at only when the scene has none.
        // With neither, weapon stays null and the assertion after the branches ends the test.
        if (auto switchers = All<game::WeaponSwitcher>(roots); !switchers.empty()) {
            ASSERT_FALSE(switchers[0]->weapons.empty()) << name;
            weapon = switchers[0]->weapons[0];
        } else if (auto managers = All<game::WeaponManager>(roots); !managers.empty()) {
            ASSERT_FALSE(managers[0]->weapons.empty()) << name;
            weapon = managers[0]->weapons[0];
        }
        ASSERT_NE(weapon, nullptr) << name;
        ASSERT_GT(weapon->damage, 0) << name;

        std::vector<int> targets;  // the rounds each objective dinosaur takes
        for (auto* spawner : All<game::ObjectiveManager>(roots)) {
            int worst = 0;
            for (auto& tpl : spawner->dinosaurs_Prefab) {
                // A copy of the template, staged as the level's own copies are made.
                std::vector<engine::Object*> copy;
                // The template is wrapped in a scene of its own and built into a separate list.
                // Since the copy never joins roots, the later scan for placed targets cannot count
                // it.
                ASSERT_TRUE(s.content.BuildFromText(s.world, R"({"objects": [{"template": ")" + tpl.path + R"("}]})",
                                                    "copy.json", copy, error))
                    << error;
                auto dinos = All<game::DinosaursController>(copy);
                ASSERT_FALSE(dinos.empty()) << name << ": " << tpl.path;
                worst = std::max(worst, RoundsToBringDown(dinos[0]->health, weapon->damage));
                // The rounds have been worked out by now, so the copy can go; otherwise one more
                // dinosaur would stay in the shared world for each template tried.
                for (auto* r : copy) s.world.Discard(*r);
            }
            // One entry per dinosaur the spawner accounts for, each at the toughest template's
            // cost: a count of 3 with a worst case of 4 rounds adds 4, 4, 4.
            targets.insert(targets.end(), std::size_t(spawner->dinosaurs_Count), worst);
        }
        // Dinosaurs already placed in the scene count only when flagged as targets, each at its
        // own health.
        for (auto* dino : All<game::DinosaursController>(roots))
            if (dino->is_Target) targets.push_back(RoundsToBringDown(dino->health, weapon->damage));
        // Also guards the summing loop below, which indexes targets up to the objective without a
        // check.
        ASSERT_GE(int(targets.size()), objective) << name << ": fewer objective dinosaurs than its objective";
        // Ascending order makes the first entries the cheapest way to meet the objective: costs 5,
        // 2, 2 with an objective of 2 need 4 rounds.
        std::sort(targets.begin(), targets.end());
        int needed = 0;
        for (int i = 0; i < objective; ++i) needed += targets[std::size_t(i)];

        const int crates = int(All<AmmoCrate>(roots).size());
        // For example, 7 loaded, 21 in reserve and 2 crates of 7 offer 42 rounds, which is enough
        // for an objective needing up to 21.
        const int offered = weapon->currentBullet + weapon->bulletRemaining + crates * weapon->bulletPerMag;
        EXPECT_GE(offered, 2 * needed) << name << ": offers " << offered << " rounds of its "
                                       << weapon->GetObject().name << " (" << crates << " crates), less than twice the "
                                       << needed << " its objective needs";
        // Checked on its own because a large enough reserve could satisfy the sum without a single
        // crate.
        EXPECT_GE(crates, 1) << name << ": no ammunition crate";
        EXPECT_TRUE(
            std::any_of(roots.begin(), roots.end(), [](auto* r) { return HasObjectNamed(*r, AmmoCrate::kLineName); }))
            << name << ": no HUD line for the pickups";
        // All levels share one world, so this level's objects must leave before the next is built.
        for (auto* r : roots) s.world.Discard(*r);
    }
}

namespace {

// The player with one weapon in hand, the HUD's labels and pickup line, and the game's crate 3 m
// ahead (its volume 2.6 m across).
std::string CrateScene(const std::string& weaponName, const std::string& handler) {
    // The weapon's name serves as the child's name and inside both "PLAYER/..." paths, so the
    // three must stay the same. The handler text is spliced in after a comma, so it must be a
    // non-empty list of fields without a leading comma. The pickup line starts at alpha 0, and its
    // clip fades from 1 to 0 over 3 s.
    return playerscenes::Scene({
        playerscenes::kFloor,
        R"({"name": "PLAYER", "tag": "Player", "layer": 8, "position": [0, 1.02, -3], "components": [
          {"type": "CharacterController"},
          {"type": "WeaponManager", "weapons": ["PLAYER/)" +
            weaponName + R"("], "weaponModels": ["PLAYER/)" + weaponName + R"("]}],
         "children": [{"name": ")" +
            weaponName + R"(", "components": [{"type": "WeaponHandler", )" + handler + R"(}]}]})",
        R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "HUD", "children": [
          {"name": "ammo", "components": [{"type": "Text"}]},
          {"name": "magazine", "components": [{"type": "Text"}]},
          {"name": "AmmoPickup", "components": [{"type": "UiRect"}, {"type": "Text"}, {"type": "Group", "alpha": 0},
            {"type": "ClipPlayer", "clips": [{"name": "AmmoPickup", "length": 3, "fade": true, "alphaFrom": 1, "alphaTo": 0}]}]}]}]})",
        R"({"template": "templates/pickups/AmmoCrate.json", "position": [0, 0, 0]})",
    });
}

}  // namespace

TEST(AmmoCrate, GivesAMagazineOfTheWeaponInHandOnce) {
    struct Case {
        const char* weapon;
        const char* handler;
        int reserveAfter;  // the reserve once the player has walked in
        const char* line;  // the pickup line; empty: no pickup, the crate stays
    };
    // The reserve grows by one bulletPerMag, whatever is loaded: the full pistol goes from 21 to
    // 28 and the empty shotgun from 0 to 2. The axe has a magazine of 0, so it gains nothing and
    // leaves the crate unused.
    const Case cases[] = {
        {"Pistol", R"("currentBullet": 7, "bulletPerMag": 7, "bulletRemaining": 21)", 28, "+7 PISTOL ROUNDS"},
        {"Shotgun", R"("currentBullet": 0, "bulletPerMag": 2, "bulletRemaining": 0)", 2, "+2 SHOTGUN ROUNDS"},
        {"Bow", R"("bulletType": "ARROW", "currentBullet": 1, "bulletPerMag": 1, "bulletRemaining": 12)", 13,
         "+1 ARROW"},
        {"Axe", R"("bulletType": "NONE", "currentBullet": 0, "bulletPerMag": 0, "bulletRemaining": 0)", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        SceneFixture s;
        s.Build(CrateScene(c.weapon, c.handler));
        s.Frames(2);
        engine::Object* player = s.world.Find("PLAYER");
        auto* crate = s.world.FindComponent<AmmoCrate>();
        ASSERT_NE(crate, nullptr);
        auto* line = s.world.Find(AmmoCrate::kLineName);
        EXPECT_EQ(crate->line.get(), line);

        player->SetPosition({0, 1.02f, 0});
        s.Frames(2);
        EXPECT_EQ(WeaponHandler::static_bulletRemaining, c.reserveAfter);
        EXPECT_EQ(s.world.Find("magazine")->Get<engine::Text>()->text, std::to_string(c.reserveAfter));
        const bool picked = *c.line != '\0';
        EXPECT_EQ(crate->used, picked);
        EXPECT_EQ(s.Played("ammo_pickup"), picked ? 1 : 0);
        EXPECT_EQ(line->Get<engine::Text>()->text, c.line);
        // The fade has already begun when this is read, so alpha may be a little under 1.
        EXPECT_NEAR(line->Get<engine::Group>()->alpha, picked ? 1.0f : 0.0f, 0.05f);
        // Taking the crate hides its model at once, while the crate object stays until the later
        // check finds it removed.
        EXPECT_EQ(crate->model->Shown(), !picked);

        // Out and in again before it has gone: nothing more.
        player->SetPosition({0, 1.02f, -4});
        s.Frames(2);
        player->SetPosition({0, 1.02f, 0});
        s.Frames(2);
        EXPECT_EQ(WeaponHandler::static_bulletRemaining, c.reserveAfter);
        EXPECT_EQ(s.Played("ammo_pickup"), picked ? 1 : 0);

        // Outlasts the 3 s clip, so the fade has ended and a taken crate has had time to go. The
        // axe's crate must still be there.
        s.Seconds(3.2);
        EXPECT_EQ(s.world.FindComponent<AmmoCrate>() == nullptr, picked) << "a taken crate is removed";
        EXPECT_NEAR(line->Get<engine::Group>()->alpha, 0.0f, 1e-4f) << "the line has faded";
    }
}

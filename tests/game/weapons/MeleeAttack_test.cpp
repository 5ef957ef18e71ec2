/*
 * Checks that a MeleeAttack volume strikes what stands in its reach according to its flags, then
 * hides itself. Scenes are built from JSON with one target half a metre from the volume; showing
 * the volume starts the blow, and the target's health tells whether it landed. The last test puts
 * the target out of reach instead.
 */
#include <string>

#include "SceneFixture.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"
#include "game/weapons/MeleeAttack.h"

namespace {

// One target in reach of the volume at the origin, and the volume with its flags.
std::string Scene(const std::string& target, const std::string& flags) {
    // The volume is built hidden, so no blow can fall until the test shows it. `flags` goes
    // straight in after the damage field and so must start with a comma or be empty.
    return R"({"objects": [)" + target + R"(,
      {"name": "Axe", "shown": false, "components": [{"type": "MeleeAttack", "damage": 30)" +
           flags + "}]}]}";
}

constexpr const char* kDinosaur = R"({"name": "Raptor", "tag": "Dinosaur", "position": [0.5, 0, 0],
  "components": [{"type": "DinosaursController"}],
  "children": [{"name": "Leg", "components": [{"type": "SphereCollider", "radius": 0.4}]}]})";
constexpr const char* kAnimal = R"({"name": "Deer", "tag": "Animals", "position": [0.5, 0, 0],
  "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "AnimalsController"}]})";
constexpr const char* kPlayer = R"({"name": "PLAYER", "tag": "Player", "position": [0.5, 0, 0],
  "components": [{"type": "HealthScript"}], "children": [{"name": "Body", "components": [{"type": "SphereCollider", "radius": 0.4}]}]})";

// Takes the first kind found, which is enough because a scene here has one target. That target
// must carry one of the three components, as the last lookup is not checked.
float HealthOf(SceneFixture& s) {
    if (auto* d = s.world.FindComponent<game::DinosaursController>(true)) return d->health;
    if (auto* a = s.world.FindComponent<game::AnimalsController>(true)) return a->health;
    return s.world.FindComponent<game::HealthScript>(true)->health;
}

}  // namespace

TEST(MeleeAttack, EachSetFlagStrikesItsKindOnceAndHidesTheVolume) {
    struct Case {
        const char* target;
        const char* flags;
        float health;
        const char* what;
    };
    // The blow is 30, so a landed one leaves 70. With all three flags set the result is still 70,
    // not 10: only the flag that fits the target finds something to hurt.
    const Case cases[] = {
        {kDinosaur, R"(, "is_Dinosaurs": true)", 70, "a dinosaur's leg: the controller on its parent"},
        {kAnimal, R"(, "is_Animals": true)", 70, "an animal's own collider"},
        {kPlayer, R"(, "is_Player": true)", 70, "the player's body: the health on its parent"},
        {kAnimal, R"(, "is_Dinosaurs": true)", 100, "a flag for another kind spends the blow"},
        {kDinosaur, "", 100, "no flag: no blow"},
        {kDinosaur, R"(, "is_Dinosaurs": true, "is_Animals": true, "is_Player": true)", 70,
         "every set flag runs against the same collider"},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        s.Build(Scene(c.target, c.flags));
        s.Frames(2);
        engine::Object& axe = s.world.FindComponent<game::MeleeAttack>(true)->GetObject();
        axe.SetShown(true);
        s.Frames(1);
        EXPECT_FLOAT_EQ(HealthOf(s), c.health) << c.what;
        // The volume hides whenever a flag is set, even one that does not fit the target; with
        // none set it stays on show.
        const bool anyFlag = std::string(c.flags).find("true") != std::string::npos;
        EXPECT_EQ(axe.ShownSelf(), !anyFlag) << c.what;
        // The target has not been moved out of reach, so a second blow would show as 40.
        s.Frames(3);
        EXPECT_FLOAT_EQ(HealthOf(s), c.health) << c.what << ": once per activation";
    }
}

TEST(MeleeAttack, WithNothingInReachItStaysOnAndDoesNothing) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Raptor", "position": [5, 0, 0], "components": [
        {"type": "SphereCollider", "radius": 0.4}, {"type": "DinosaursController"}]},
      {"name": "Axe", "components": [{"type": "MeleeAttack", "is_Dinosaurs": true}]}]})");
    // The sphere's near edge is 4.6 m from the volume, which is on show from the start and so has
    // ten frames to strike.
    s.Frames(10);
    EXPECT_TRUE(s.world.Find("Axe")->ShownSelf());
    EXPECT_FLOAT_EQ(s.world.FindComponent<game::DinosaursController>()->health, 100);
}

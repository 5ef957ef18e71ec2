/*
 * Drives the bow through its fire button and checks the launch, the dry click, the pause between
 * shots and the block during a reload. Range builds the armed scene, and Armed gives access to the
 * button, labels, animator triggers and spawned objects. Ammunition and the reload flag are read
 * and set through WeaponHandler's statics.
 */
#include <string>

#include "WeaponScenes.h"
#include "engine/physics/RigidBody.h"
#include "game/weapons/BowLauncher.h"

using game::WeaponHandler;
using namespace weapon_test;

namespace {

// The bow: one arrow nocked, three in the quiver, its launcher beside its handler.
Loadout Bow() {
    Loadout l;
    std::string bow = Weapon("Bow",
                             R"(, "bulletType": "ARROW", "currentBullet": 1, "bulletPerMag": 1, "bulletRemaining": 3)");
    // The launcher is inserted in front of the handler's entry, so it comes earlier in the
    // object's component list.
    bow.insert(bow.find(R"({"type": "WeaponHandler")"), R"({"type": "BowLauncher", "fireButton": "Canvas/Fire",
        "arrow": "templates/Arrow.json", "spawnPoint": "Player/Bow/Muzzle", "arrowLifetime": 4}, )");
    l.weapons = {bow};
    l.manager = R"("weapons": ["Player/Bow"])";
    return l;
}

// Members are initialised in declaration order, and content must come first because the fixture is
// constructed from its path.
struct Range {
    WeaponContent content;
    SceneFixture s{content.Path()};
    Range() {
        s.Build(Scene(Bow()));
        s.Frames(2);
    }
};

}  // namespace

TEST(BowLauncher, AnArrowLeavesOncePerTouchAlongTheView) {
    Range r;
    Armed a(r.s);
    a.fire.Pressed = true;
    r.s.Frames(1);
    EXPECT_TRUE(a.Took("Bow", "Shoot"));
    EXPECT_EQ(WeaponHandler::static_currentBullet, 0);
    EXPECT_EQ(a.Label("ammo"), "0");
    EXPECT_FALSE(a.fire.Pressed);
    EXPECT_EQ(a.PressedPlays(a.fire), 1);
    ASSERT_EQ(a.Count("Arrow"), 1);
    engine::Object& arrow = a.Object("Arrow");
    const float startZ = arrow.Position().z;
    EXPECT_NEAR(startZ, a.Object("Player/Bow/Muzzle").Position().z, 0.1f) << "copied at the bow";
    r.s.Seconds(0.5);
    EXPECT_NEAR(arrow.Position().z - startZ, 15, 1) << "30 units/s along the camera's view";
    EXPECT_NEAR(arrow.Get<engine::RigidBody>()->Velocity().z, 30, 1e-3f);
    EXPECT_EQ(a.Count("Sparks"), 0) << "no bullet: the player's attack stays out of it";
    // With the half second already flown this makes 4.5 s, past the arrow's lifetime of 4 s.
    r.s.Seconds(4);
    EXPECT_EQ(a.Count("Arrow"), 0) << "removed after its lifetime";
}

TEST(BowLauncher, AnEmptyBowDryClicksAndAReloadedOneWaitsOutThePause) {
    Range r;
    Armed a(r.s);
    a.fire.Pressed = true;
    r.s.Frames(1);
    a.fire.Pressed = true;  // nothing nocked
    r.s.Frames(1);
    EXPECT_TRUE(a.Took("Bow", "Empty"));
    EXPECT_FALSE(a.fire.Pressed);
    // Uses up the first shot's trigger, so that the later checks see only a new shot.
    a.Took("Bow", "Shoot");

    a.Handler("Bow").DoReload();  // the reload clip nocks the next arrow
    EXPECT_EQ(WeaponHandler::static_currentBullet, 1);
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 2);
    a.fire.Pressed = true;
    // 1.8 s stays inside the 2 s pause and the further 0.3 s passes it. The press is not consumed
    // meanwhile, so no second touch is needed.
    r.s.Seconds(1.8);
    EXPECT_FALSE(a.Took("Bow", "Shoot")) << "inside the 2 s pause";
    EXPECT_TRUE(a.fire.Pressed);
    r.s.Seconds(0.3);
    EXPECT_TRUE(a.Took("Bow", "Shoot")) << "the held press fires once the pause is over";
    // The first arrow is only about 2.1 s old, so it has not yet reached its 4 s lifetime.
    EXPECT_EQ(a.Count("Arrow"), 2);
}

TEST(BowLauncher, NoArrowDuringAReload) {
    Range r;
    Armed a(r.s);
    WeaponHandler::is_Reloading = true;
    a.fire.Pressed = true;
    r.s.Frames(3);
    EXPECT_FALSE(a.Took("Bow", "Shoot"));
    EXPECT_EQ(a.Count("Arrow"), 0);
    WeaponHandler::is_Reloading = false;
    r.s.Frames(1);
    EXPECT_EQ(a.Count("Arrow"), 1);
}

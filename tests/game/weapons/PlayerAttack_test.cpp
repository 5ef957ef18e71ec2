/*
 * Drives PlayerAttack as a player would, by setting the buttons' Pressed flags or a mouse button,
 * running frames, and reading back ammunition, animator triggers, field of view, HUD objects and
 * spawned effects. Each test describes its scene in a Loadout, lets Armory build it and run two
 * frames, then reaches into it through Armed. A press stays set until something takes it, which is
 * how the tests tell a pending press from a used one. The bullet count, the reloading flag and the
 * last hit are static; tests that set one do so after Armory's frames. Waits end just short of or
 * just past the delay being checked.
 */
#include <cmath>
#include <string>

#include "WeaponScenes.h"
#include "engine/render/LineRenderer.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"
#include "game/weapons/WeaponSwitch.h"

using engine::Vec3;
using game::PlayerAttack;
using game::WeaponHandler;
using namespace weapon_test;

namespace {

// `content` has to stay above `s`: members are built in order of declaration, and the fixture
// takes its path from the content. They are destroyed in reverse, so the fixture goes first.
struct Armory {
    WeaponContent content;
    SceneFixture s{content.Path()};
    explicit Armory(const Loadout& loadout = {}) {
        s.Build(Scene(loadout));
        s.Frames(2);
    }
};

Loadout With(std::string world) {
    Loadout l;
    l.world = std::move(world);
    return l;
}

Loadout Aiming(bool scoped) {
    Loadout l;
    // The second argument is spliced into the weapon's JSON, hence the leading comma and the bare
    // word true or false.
    l.weapons = {Weapon("Pistol", std::string(R"(, "weapon_Aim": "AIM", "isScoped": )") + (scoped ? "true" : "false"))};
    return l;
}

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

TEST(PlayerAttack, HoldingFiresOnceAndAPressDuringThePauseFiresWhenItEnds) {
    Armory arm;
    Armed a(arm.s);
    a.fire.Pressed = true;  // touch down, and held
    arm.s.Frames(1);
    EXPECT_TRUE(a.Took("Pistol", "Shoot"));
    EXPECT_EQ(WeaponHandler::static_currentBullet, 6);
    EXPECT_EQ(a.Label("ammo"), "6");
    EXPECT_EQ(a.PressedPlays(a.fire), 1);
    EXPECT_TRUE(a.attack.is_Firing);
    arm.s.Seconds(1);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 6) << "holding never repeats";

    // The shot's pause is 2 s. This press comes 1 s in, the next check at about 1.9 s and the last
    // at about 2.07 s, so the two checks lie on either side of its end.
    a.fire.Pressed = true;  // a new touch 1 s after the shot, held
    arm.s.Seconds(0.9);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 6) << "pending inside the pause";
    EXPECT_TRUE(a.fire.Pressed);
    arm.s.Seconds(0.15);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 5) << "fired as the pause ended";
    EXPECT_FALSE(a.fire.Pressed);
}

TEST(PlayerAttack, TheLastBulletLeavesZeroAndTheNextPressDryClicksAtOnce) {
    Armory arm;
    Armed a(arm.s);
    // Replaces the 7 rounds the pistol starts with, so a single shot empties it.
    WeaponHandler::static_currentBullet = 1;
    a.fire.Pressed = true;
    arm.s.Frames(1);
    EXPECT_TRUE(a.Took("Pistol", "Shoot"));
    EXPECT_EQ(a.Label("ammo"), "0");
    EXPECT_FALSE(a.Took("Pistol", "Empty")) << "the last shot clears its own press";

    // A real shot would have to wait out the pause here; the dry click does not, and it uses up
    // the press at once.
    a.fire.Pressed = true;  // inside the 2 s pause
    arm.s.Frames(1);
    EXPECT_TRUE(a.Took("Pistol", "Empty"));
    EXPECT_FALSE(a.Took("Pistol", "Shoot"));
    EXPECT_FALSE(a.fire.Pressed);
    EXPECT_EQ(a.PressedPlays(a.fire), 2);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 0);
}

TEST(PlayerAttack, AReloadPressedInThePauseWaitsForItWhileHeld) {
    for (bool held : {true, false}) {
        Armory arm;
        Armed a(arm.s);
        a.fire.Pressed = true;
        arm.s.Frames(1);
        a.reload.Pressed = true;
        // About 1 s into the 2 s pause the reload must still be waiting. The later 1.1 s ends just
        // past the pause, where only the held press is left to start it.
        arm.s.Seconds(1);
        EXPECT_FALSE(a.Took("Pistol", "Reload")) << held;
        if (!held) a.reload.Pressed = false;  // lifted
        arm.s.Seconds(1.1);
        EXPECT_EQ(a.Took("Pistol", "Reload"), held) << held;
        // Clear in both runs: the reload took the held press, and the test itself cleared the
        // lifted one.
        EXPECT_FALSE(a.reload.Pressed);
    }
}

TEST(PlayerAttack, WhatTheRayHitsDecidesTheDamageAndTheEffects) {
    struct Case {
        const char* world;
        bool effects;
        float dinosaur, animal, enemy;
        const char* what;
    };
    // A bullet takes 20, so a struck creature goes from 100 to 80. The 100s in the other columns
    // say that nothing else was hurt.
    const Case cases[] = {
        {"", false, 100, 100, 100, "the sky: a bullet spent, nothing else"},
        {kRock, true, 100, 100, 100, "a rock: effects, no damage"},
        {kDinosaur, true, 80, 100, 100, "a dinosaur's leg: its controller above"},
        {kDinosaurBeside, false, 100, 100, 100, "past a dinosaur: its hearing sphere stops no bullet"},
        {kAnimal, true, 100, 80, 100, "an animal"},
        {kEnemy, true, 100, 100, 80, "an enemy: its health takes the bullet"},
    };
    for (const Case& c : cases) {
        Armory arm(With(c.world));
        Armed a(arm.s);
        a.fire.Pressed = true;
        arm.s.Frames(1);
        EXPECT_EQ(WeaponHandler::static_currentBullet, 6) << c.what;
        EXPECT_TRUE(a.attack.is_Firing) << c.what;
        // One column answers for the ray and the effects together: a hit leaves one each of
        // sparks, impact and trail, a miss leaves none.
        EXPECT_EQ(PlayerAttack::hit.hitSomething, c.effects) << c.what;
        EXPECT_EQ(a.Count("Sparks"), c.effects ? 1 : 0) << c.what;
        EXPECT_EQ(a.Count("Impact"), c.effects ? 1 : 0) << c.what;
        EXPECT_EQ(a.Count("Trail"), c.effects ? 1 : 0) << c.what;
        auto* dinosaur = arm.s.world.FindComponent<game::DinosaursController>(true);
        auto* animal = arm.s.world.FindComponent<game::AnimalsController>(true);
        auto* enemy = arm.s.world.FindComponent<game::HealthScript>(true);
        // A lookup gives null for a kind the row's world does not hold, and the number in that
        // column then goes unchecked.
        if (dinosaur) { EXPECT_FLOAT_EQ(dinosaur->health, c.dinosaur) << c.what; }
        if (animal) { EXPECT_FLOAT_EQ(animal->health, c.animal) << c.what; }
        if (enemy) { EXPECT_FLOAT_EQ(enemy->health, c.enemy) << c.what; }
    }
}

TEST(PlayerAttack, ImpactEffectsFaceTheSurfaceAndGoAfterOneAndTwoSeconds) {
    Armory arm(With(kRock));
    Armed a(arm.s);
    a.fire.Pressed = true;
    arm.s.Frames(1);
    const Vec3 point{0, 1, 9.5f};  // the rock's near face
    ExpectNear(PlayerAttack::hit.point, point, "hit point");
    engine::Object& sparks = a.Object("Sparks");
    ExpectNear(sparks.Position(), point, "sparks at the hit");
    // The struck face looks back at the shooter, so its normal is -z; an effect left unturned
    // would have its up along +y.
    ExpectNear(sparks.Up(), {0, 0, -1}, "sparks' up along the face's normal");
    ExpectNear(a.Object("Impact").Up(), {0, 0, -1}, "impact's up along the normal");
    auto& line = *a.Object("Trail").Get<engine::LineRenderer>();
    // The two points are read by index below, so a shorter line has to stop the test here.
    ASSERT_GE(line.positions.size(), 2u);
    ExpectNear(line.WorldPoint(0), a.Object("Player/Pistol/Muzzle").Position(), "trail from the muzzle");
    ExpectNear(line.WorldPoint(1), point, "trail to the hit");

    // At about 1.05 s the sparks and the trail are gone and the impact remains; at about 2.05 s it
    // has gone too. `sparks` and `line` refer to removed objects from here on and must not be used
    // again.
    arm.s.Seconds(1.05);
    EXPECT_EQ(a.Count("Sparks"), 0);
    EXPECT_EQ(a.Count("Trail"), 0);
    EXPECT_EQ(a.Count("Impact"), 1);
    arm.s.Seconds(1);
    EXPECT_EQ(a.Count("Impact"), 0);
}

TEST(PlayerAttack, AimInNarrowsTheViewAndAimOutRestoresIt) {
    // The two runs differ only in the scope overlay. Both narrow the view to 30 and hide the
    // weapon camera.
    for (bool scoped : {false, true}) {
        Armory arm(Aiming(scoped));
        Armed a(arm.s);
        a.aim.Pressed = true;
        arm.s.Frames(1);
        EXPECT_TRUE(a.Anim("Pistol").GetBool("Aim")) << scoped;
        EXPECT_TRUE(a.attack.is_Aiming) << scoped;
        EXPECT_FALSE(a.Shown("Canvas/Crosshair")) << scoped;
        EXPECT_FALSE(a.Shown("Canvas/Aim")) << scoped;
        EXPECT_FALSE(a.aim.Pressed) << scoped;
        EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60) << scoped << ": not before 0.3 s";
        // With the frame already run this passes the 0.3 s delay. The view drops from 60 to 30
        // while normalFOV keeps the 60.
        arm.s.Seconds(0.3);
        EXPECT_FLOAT_EQ(a.eye.fieldOfView, 30) << scoped;
        EXPECT_FLOAT_EQ(a.attack.normalFOV, 60) << scoped;
        EXPECT_FALSE(a.Shown("Player/WeaponCamera")) << scoped;
        EXPECT_EQ(a.Shown("Canvas/Scope"), scoped) << scoped;
        EXPECT_TRUE(a.Shown("Canvas/NotAim")) << scoped;

        // The animator, the aiming flag and the buttons answer within one frame; the view, the
        // weapon camera and the scope are given another 0.1 s.
        a.notAim.Pressed = true;
        arm.s.Frames(1);
        EXPECT_FALSE(a.Anim("Pistol").GetBool("Aim")) << scoped;
        EXPECT_FALSE(a.attack.is_Aiming) << scoped;
        EXPECT_TRUE(a.Shown("Canvas/Crosshair")) << scoped;
        EXPECT_TRUE(a.Shown("Canvas/Aim")) << scoped;
        EXPECT_FALSE(a.Shown("Canvas/NotAim")) << scoped;
        arm.s.Seconds(0.1);
        EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60) << scoped;
        EXPECT_TRUE(a.Shown("Player/WeaponCamera")) << scoped;
        EXPECT_FALSE(a.Shown("Canvas/Scope")) << scoped;
        // Each sequence plays the aim button's clip as it begins.
        EXPECT_EQ(a.PressedPlays(a.aim), 2) << scoped;
    }
}

TEST(PlayerAttack, AShotWhileAimingWidensTheViewHalfASecondLaterAndBringsBackTheAimButton) {
    Armory arm(With(kRock));
    Armed a(arm.s);
    // Changed on the running handler, after the scene has started, so the aim works only because
    // the mode is read when the button is pressed.
    a.Handler("Pistol").weapon_Aim = game::WeaponAim::AIM;
    a.aim.Pressed = true;
    arm.s.Seconds(0.4);
    a.fire.Pressed = true;
    arm.s.Frames(1);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 6);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 30) << "the shot leaves at the narrow view";
    // The view widens 0.5 s after the shot: 0.45 s is still inside the delay, and the 0.1 s that
    // follows brings it to 0.55 s.
    arm.s.Seconds(0.45);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 30);
    EXPECT_TRUE(a.Shown("Canvas/NotAim"));
    arm.s.Seconds(0.1);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60);
    EXPECT_FALSE(a.attack.is_Aiming);
    EXPECT_FALSE(a.Anim("Pistol").GetBool("Aim"));
    EXPECT_TRUE(a.Shown("Canvas/Crosshair"));
    EXPECT_FALSE(a.Shown("Canvas/NotAim")) << "the aim has ended";
    EXPECT_TRUE(a.Shown("Canvas/Aim"));

    // A second aim shows that the shot left nothing half done: the view must narrow from 60 again
    // and the button for leaving the aim must come back.
    a.aim.Pressed = true;
    arm.s.Seconds(0.4);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 30) << "and the next aim comes up as the first did";
    EXPECT_TRUE(a.Shown("Canvas/NotAim"));
}

TEST(PlayerAttack, AWeaponWithAViewOfItsOwnNarrowsToItWhileAimed) {
    Loadout l;
    // This weapon's own 10 takes the place of the 30 that the pistols above narrow to; leaving the
    // aim still returns to 60.
    l.weapons = {Weapon("Pistol", R"(, "weapon_Aim": "AIM", "aimFieldOfView": 10)")};
    Armory arm(l);
    Armed a(arm.s);
    a.aim.Pressed = true;
    arm.s.Seconds(0.4);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 10);
    a.notAim.Pressed = true;
    arm.s.Seconds(0.2);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60);
}

TEST(PlayerAttack, AimButtonsDoNothingOnWeaponsThatDoNotAim) {
    for (const char* mode : {"NONE", "SELF_AIM"}) {
        Loadout l;
        l.weapons = {Weapon("Pistol", std::string(R"(, "weapon_Aim": ")") + mode + "\"")};
        Armory arm(l);
        Armed a(arm.s);
        // Both buttons are pressed together, so neither the way in nor the way out of the aim may
        // act on these modes.
        a.aim.Pressed = true;
        a.notAim.Pressed = true;
        arm.s.Seconds(0.5);
        EXPECT_FALSE(a.attack.is_Aiming) << mode;
        EXPECT_FALSE(a.Anim("Pistol").GetBool("Aim")) << mode;
        EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60) << mode;
        EXPECT_TRUE(a.Shown("Canvas/Aim")) << mode;
        EXPECT_TRUE(a.Shown("Canvas/Crosshair")) << mode;
        EXPECT_TRUE(a.aim.Pressed) << mode << ": the press stays pending";
        EXPECT_EQ(a.PressedPlays(a.aim), 0) << mode;
    }
}

TEST(PlayerAttack, TheFireButtonActsOnlyOnSingleShotBulletWeapons) {
    for (const char* fields : {R"(, "bulletType": "ARROW")", R"(, "bulletType": "SPEAR")", R"(, "bulletType": "NONE")",
                               R"(, "fireType": "MULTIPLE")", R"(, "fireType": "RAPID")"}) {
        // On a single-shot bullet weapon 7 rounds would fire and 0 would click, so the two counts
        // rule out both answers to the button.
        for (int bullets : {7, 0}) {
            // The rock gives a stray shot something to hit, so it would leave sparks for the last
            // check to find.
            Loadout l = With(kRock);
            l.weapons = {Weapon("Pistol", fields)};
            Armory arm(l);
            Armed a(arm.s);
            WeaponHandler::static_currentBullet = bullets;
            a.fire.Pressed = true;
            arm.s.Frames(1);
            EXPECT_FALSE(a.Took("Pistol", "Shoot")) << fields << bullets;
            EXPECT_FALSE(a.Took("Pistol", "Empty")) << fields << bullets << ": not even the dry click";
            EXPECT_EQ(WeaponHandler::static_currentBullet, bullets) << fields;
            EXPECT_EQ(a.Count("Sparks"), 0) << fields;
        }
    }
}

TEST(PlayerAttack, MeleeSwingsOncePerTouchWhileReloadingAndAiming) {
    Armory arm(Aiming(false));
    Armed a(arm.s);
    a.fire.Pressed = true;
    a.aim.Pressed = true;
    // Set by hand, with no reload running, to put the melee swing up against a reload, a shot and
    // an aim all at once.
    WeaponHandler::is_Reloading = true;
    arm.s.Frames(1);
    for (int swing = 0; swing < 2; ++swing) {
        a.melee.Pressed = true;
        arm.s.Seconds(0.5);
        EXPECT_TRUE(a.Took("Pistol", "Melee")) << swing;
        // Took clears the trigger it finds, so asking again with no frame between must answer
        // false.
        EXPECT_FALSE(a.Took("Pistol", "Melee")) << swing << ": once per touch";
    }
    // Two touches, two plays: a press that outlived its first frame would have played the clip
    // again during the 0.5 s.
    EXPECT_EQ(a.PressedPlays(a.melee), 2);
}

// The trail keeps the muzzle taken before the first frame: a weapon shown later moves the
// shared muzzle, not the attack's.
TEST(PlayerAttack, TheTrailStartsAtTheMuzzleTakenBeforeTheFirstFrame) {
    Loadout l = With(kRock);
    l.weapons = {Weapon("Pistol"), Weapon("Rifle", "", false)};
    // Moves the rifle's muzzle so that the two weapons' trails can be told apart. 16 is the length
    // of the text replaced, which must match what Weapon writes: if it is not found, replace
    // throws std::out_of_range.
    l.weapons[1].replace(l.weapons[1].find("[0.2, -0.2, 0.5]"), 16, "[-0.3, 0.1, 0.9]");
    l.manager = R"("weapons": ["Player/Pistol", "Player/Rifle"])";
    l.playerComponents = R"(, {"type": "WeaponSwitch", "weapons": ["Player/Pistol", "Player/Rifle"],
        "ChangeWeaponButton": "Canvas/Switch"})";
    Armory arm(l);
    Armed a(arm.s);
    a.change.Pressed = true;
    arm.s.Frames(1);
    // Without the shared muzzle having moved to the rifle, the trail check below would prove
    // nothing.
    ASSERT_EQ(WeaponHandler::shootPoint.get(), &a.Object("Player/Rifle/Muzzle"));
    a.fire.Pressed = true;
    arm.s.Frames(1);
    EXPECT_TRUE(a.Took("Rifle", "Shoot"));
    // The rifle took the shot, yet the line begins at the pistol's muzzle, the one in hand when
    // the scene started.
    ExpectNear(a.Object("Trail").Get<engine::LineRenderer>()->WorldPoint(0),
               a.Object("Player/Pistol/Muzzle").Position(), "the pistol's muzzle");
}

// The keyboard setup: the right mouse button sits on both aim buttons, and only the one on
// show takes it, so each press toggles the aim.
TEST(PlayerAttack, OneKeyOnBothAimButtonsTogglesTheAim) {
    Loadout l = Aiming(false);
    l.aimKey = l.notAimKey = "Mouse1";
    Armory arm(l);
    Armed a(arm.s);
    engine::Input& input = arm.s.world.Module<engine::Input>();
    // Holding for 0.5 s outlasts the 0.3 s delay of the aim and would expose a toggle that repeats
    // while the button is down. The frame after the release lets the next click count as a new
    // press.
    auto click = [&] {
        input.SetMouseButton(1, true);
        arm.s.Seconds(0.5);
        input.SetMouseButton(1, false);
        arm.s.Frames(1);
    };
    click();
    EXPECT_TRUE(a.attack.is_Aiming);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 30);
    EXPECT_TRUE(a.Shown("Canvas/NotAim"));
    click();
    EXPECT_FALSE(a.attack.is_Aiming);
    EXPECT_FLOAT_EQ(a.eye.fieldOfView, 60);
    EXPECT_TRUE(a.Shown("Canvas/Aim"));
    // The third click shows that leaving the aim put the first button back in reach of the key.
    click();
    EXPECT_TRUE(a.attack.is_Aiming);
}

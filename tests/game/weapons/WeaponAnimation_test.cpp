/*
 * Checks the glide of a weapon towards its final position, frame by frame, and its return to the
 * starting place when it is switched off or hidden. Positions are compared in world space after a
 * known number of frames.
 */
#include "SceneFixture.h"
#include "game/weapons/WeaponAnimation.h"

using game::WeaponAnimation;

TEST(WeaponAnimation, GlidesATenthOfTheGapEachFrameWhateverTheFrameTime) {
    for (double frameTime : {1.0 / 60.0, 0.1, 1.0 / 3.0}) {
        SceneFixture s;
        engine::Object& o = s.Object("Weapon");
        o.localPosition = {1, 2, 3};
        auto& glide = o.Add<WeaponAnimation>();
        glide.finalPosition = {11, 2, -7};
        s.world.Frame(frameTime);
        // The gap (10, 0, -10) gives a first step to (2, 2, 2); the gap left, (9, 0, -9), gives
        // the second to (2.9, 2, 1.1).
        EXPECT_NEAR((o.Position() - engine::Vec3{2, 2, 2}).Length(), 0, 1e-5f) << frameTime;
        s.world.Frame(frameTime);
        EXPECT_NEAR((o.Position() - engine::Vec3{2.9f, 2, 1.1f}).Length(), 0, 1e-5f) << frameTime;
    }
}

TEST(WeaponAnimation, StartsOverFromWhereItWasCreatedAfterBeingSwitchedOffOrHidden) {
    struct Case {
        const char* what;
        void (*off)(engine::Object&, bool on);
    };
    const Case cases[] = {
        {"switched off", [](engine::Object& o, bool on) { o.Get<WeaponAnimation>()->SetEnabled(on); }},
        {"hidden", [](engine::Object& o, bool on) { o.SetShown(on); }},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        engine::Object& parent = s.Object("Hand");
        parent.localPosition = {0, 1, 0};
        engine::Object& o = s.Object("Weapon", &parent);  // world positions, through the parent
        o.localPosition = {0, 0, 1};
        o.Add<WeaponAnimation>().finalPosition = {0, 1, 11};
        s.Frames(20);
        // After 20 steps 0.9^20 of the 10 m gap is left, about 1.2, so z is near 9.8.
        EXPECT_GT(o.Position().z, 8) << c.what;
        c.off(o, false);
        // No frame has run since, so switching off must itself put the weapon back.
        EXPECT_NEAR((o.Position() - engine::Vec3{0, 1, 1}).Length(), 0, 1e-5f) << c.what;
        c.off(o, true);
        s.Frames(1);
        EXPECT_NEAR(o.Position().z, 2, 1e-5f) << c.what << ": the first step again";
    }
}

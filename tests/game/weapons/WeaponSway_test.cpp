#include <cmath>

#include "SceneFixture.h"
#include "game/player/FixedTouchField.h"
#include "game/weapons/WeaponSway.h"

namespace {

using game::FixedTouchField;
using game::WeaponSway;

constexpr engine::Vec3 kRest{0.2f, -0.3f, 0.5f};
constexpr float kSmooth = 6;                                            // per second
constexpr float kFraction = kSmooth * float(SceneFixture::kFrameTime);  // of the gap, each frame

struct Rig {
    WeaponSway& sway;
    FixedTouchField& field;
    engine::Object& pivot;
    engine::Vec3 Offset() const { return pivot.localPosition - kRest; }
};

// A weapon pivot under a camera standing somewhere, with the look area it listens to.
Rig MakeRig(SceneFixture& s) {
    auto& field = s.Make<FixedTouchField>("Look Area");
    engine::Object& camera = s.Object("Camera");
    camera.localPosition = {4, 1.7f, -2};
    engine::Object& pivot = s.Object("Weapon Pivot", &camera);
    pivot.localPosition = kRest;
    auto& sway = pivot.Add<WeaponSway>();
    sway.smooth = kSmooth;
    sway.swayMultiplier = 0.02f;
    sway.maxswayMultiplier = 0.06f;
    sway.touchField = &field;
    return {sway, field, pivot};
}

// Frames with the pointer moving by `pixels` (screen pixels, y down) in each.
void Drag(SceneFixture& s, engine::Vec2 pixels, int frames) {
    for (int i = 0; i < frames; ++i) {
        s.world.Module<engine::Input>().AddMouseMotion(pixels);
        s.Frames(1);
    }
}

}  // namespace

TEST(WeaponSway, FollowsTheDragWithThePointersSign) {
    struct Case {
        engine::Vec2 pixels;
        float signX, signY;
    };
    // Pixels are y down; the "Mouse Y" axis, and so the sway, is y up.
    for (auto [pixels, signX, signY] : {Case{{10, 0}, 1, 0}, {{-10, 0}, -1, 0}, {{0, -10}, 0, 1}, {{-8, 6}, -1, -1}}) {
        SceneFixture s;
        Rig rig = MakeRig(s);
        s.Frames(1);
        rig.field.Pressed = true;
        Drag(s, pixels, 10);
        const engine::Vec3 offset = rig.Offset();
        EXPECT_EQ(offset.x == 0 ? 0.0f : std::copysign(1.0f, offset.x), signX) << pixels.x << ", " << pixels.y;
        EXPECT_EQ(offset.y == 0 ? 0.0f : std::copysign(1.0f, offset.y), signY) << pixels.x << ", " << pixels.y;
        EXPECT_FLOAT_EQ(offset.z, 0);
    }
}

TEST(WeaponSway, ADragPastTheLimitSwaysNoFurther) {
    // 0.02 a unit of axis, 0.1 axis a pixel: 30 pixels reach the limit of 0.06, 300 go far past it.
    float steady[3];
    const float pixels[3] = {15, 30, 300};
    for (int i = 0; i < 3; ++i) {
        SceneFixture s;
        Rig rig = MakeRig(s);
        s.Frames(1);
        rig.field.Pressed = true;
        Drag(s, {pixels[i], -pixels[i]}, 120);
        steady[i] = rig.Offset().x;
        EXPECT_NEAR(rig.Offset().y, steady[i], 1e-6f) << "both axes clamp alike";
        EXPECT_LT(steady[i], 0.06f);
    }
    EXPECT_NEAR(steady[0] * 2, steady[1], 1e-5f) << "below the limit the sway scales with the drag";
    EXPECT_NEAR(steady[1], steady[2], 1e-6f);
}

TEST(WeaponSway, ReturnsToRestAtItsRateOnceTheLookAreaIsReleased) {
    SceneFixture s;
    Rig rig = MakeRig(s);
    s.Frames(1);
    rig.field.Pressed = true;
    Drag(s, {20, 0}, 30);
    const float swayed = rig.Offset().x;
    ASSERT_GT(swayed, 0.01f);

    rig.field.Pressed = false;  // let go while the pointer still moves: it sways no more
    Drag(s, {20, 0}, 1);
    EXPECT_NEAR(rig.Offset().x, swayed * (1 - kFraction), 1e-6f);
    Drag(s, {20, 0}, 1);
    EXPECT_NEAR(rig.Offset().x, swayed * (1 - kFraction) * (1 - kFraction), 1e-6f);
    s.Seconds(2);
    EXPECT_NEAR(rig.Offset().Length(), 0, 1e-5f);
}

TEST(WeaponSway, StaysAtRestWithoutAPressOrALookArea) {
    SceneFixture s;
    Rig rig = MakeRig(s);
    Drag(s, {25, 25}, 10);
    EXPECT_EQ(rig.pivot.localPosition, kRest);
    rig.sway.touchField = nullptr;
    Drag(s, {25, 25}, 10);
    EXPECT_EQ(rig.pivot.localPosition, kRest);
}

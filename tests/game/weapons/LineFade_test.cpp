/*
 * Checks how LineFade lowers the alpha of its colour and copies that colour to both ends of the
 * line renderer on the same object. One test runs a single frame of a chosen length against
 * computed values; the other runs 120 frames to watch the fade settle.
 */
#include "SceneFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/LineFade.h"

namespace {

using game::LineFade;

// Both references point into components of the scene, so a Trail is of use only while its
// SceneFixture lives.
struct Trail {
    LineFade& fade;
    engine::LineRenderer& line;
};

// A trail at full alpha on a line renderer of its own object.
Trail MakeTrail(SceneFixture& s, float speed) {
    engine::Object& o = s.Object("Trail");
    auto& line = o.Add<engine::LineRenderer>();
    auto& fade = o.Add<LineFade>();
    fade.color = {1, 0.8f, 0.2f, 1};
    fade.speed = speed;
    return {fade, line};
}

}  // namespace

TEST(LineFade, OneFrameTakesFrameTimeTimesSpeedOfTheGapToATenth) {
    struct Case {
        float speed;
        double frameTime;
        float alpha;
        const char* what;
    };
    // Alpha is 1 - 0.9 * min(1, frameTime * speed). At 1/60 s and speed 10 the share is 1/6,
    // giving 0.85; at 0.25 s it would be 2.5 and is held at 1.
    const Case cases[] = {
        {10, 0.1, 0.1f, "a tenth of a second at speed 10 closes the gap"},
        {10, 0.25, 0.1f, "a longer frame does not overshoot"},
        {10, 1.0 / 60.0, 1 - 0.9f / 6, "about 17 % of the gap at 60 frames a second"},
        {2, 0.1, 1 - 0.9f * 0.2f, "a slower fade"},
        {0, 0.1, 1, "speed 0 holds the colour"},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        Trail t = MakeTrail(s, c.speed);
        s.world.Frame(c.frameTime);
        EXPECT_NEAR(t.fade.color.a, c.alpha, 1e-5f) << c.what;
        const engine::Color expected{1, 0.8f, 0.2f, t.fade.color.a};
        EXPECT_EQ(t.line.startColor, expected) << c.what;
        EXPECT_EQ(t.line.endColor, expected) << c.what;
    }
}

TEST(LineFade, NeverFadesBelowATenth) {
    SceneFixture s;
    Trail t = MakeTrail(s, 10);
    // The starting alpha, so the first frame too may only lower it.
    float last = 1;
    for (int i = 0; i < 120; ++i) {
        s.Frames(1);
        ASSERT_GE(t.fade.color.a, 0.1f) << "frame " << i;
        ASSERT_LE(t.fade.color.a, last) << "frame " << i;
        last = t.fade.color.a;
    }
    EXPECT_NEAR(last, 0.1f, 1e-4f);
    EXPECT_EQ(t.line.endColor.a, last);
}

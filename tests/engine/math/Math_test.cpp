/*
 * Pins down the conventions that other code relies on: which way angles turn, the order in which
 * they combine, the range they read back in, and how the generated ground is sampled. Results are
 * compared within small tolerances, except where two runs must agree exactly.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using engine::Quat;
using engine::Vec3;

TEST(Math, AxesAndTurns) {
    Vec3 heading90 = Quat::Euler(0, 90, 0) * Vec3::Forward();
    EXPECT_NEAR(heading90.x, 1, 1e-5) << "a heading of 90 faces +x";
    Vec3 pitchDown = Quat::Euler(30, 0, 0) * Vec3::Forward();
    EXPECT_LT(pitchDown.y, 0) << "a positive pitch looks down";
}

TEST(Math, EulerAnglesReadBackInRange) {
    struct Case {
        Vec3 in, out;
    };
    // Angles read back from 0 up to 360, so -10 becomes 350 and a full turn becomes 0.
    for (auto [in, out] : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -90, 0}, {350, 270, 0}},
                           Case{{0, 360, 0}, {0, 0, 0}}, Case{{45, 180, -45}, {45, 180, 315}}}) {
        Vec3 e = Quat::Euler(in).EulerAngles();
        EXPECT_NEAR(e.x, out.x, 1e-3) << in.x << " " << in.y << " " << in.z;
        EXPECT_NEAR(e.y, out.y, 1e-3) << in.x << " " << in.y << " " << in.z;
        EXPECT_NEAR(e.z, out.z, 1e-3) << in.x << " " << in.y << " " << in.z;
    }
}

TEST(Math, EulerIsHeadingThenPitchThenRoll) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-75, 200, 5}, Vec3{90, -45, 180}, Vec3{400, 0, -30}, Vec3{0, 0, 0}}) {
        const Quat q = Quat::Euler(e);
        // The rightmost turn acts first on a vector. Components are compared, not just the
        // rotation, so the sign must agree too: q and -q turn alike, and wrapping 400 to 40 would
        // flip it.
        const Quat turns = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                           Quat::AngleAxis(e.z, Vec3::Forward());
        EXPECT_NEAR(q.x, turns.x, 1e-5) << e.x << " " << e.y << " " << e.z;
        EXPECT_NEAR(q.y, turns.y, 1e-5) << e.x << " " << e.y << " " << e.z;
        EXPECT_NEAR(q.z, turns.z, 1e-5) << e.x << " " << e.y << " " << e.z;
        EXPECT_NEAR(q.w, turns.w, 1e-5) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, LookRotationFacesTheTarget) {
    // Directions need not have length 1, and the last is almost straight down, close to where the
    // up direction stops helping.
    for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{0, -1, 0.01f}}) {
        Vec3 f = Quat::LookRotation(dir) * Vec3::Forward();
        Vec3 n = dir.Normalized();
        EXPECT_NEAR(engine::Dot(f, n), 1, 1e-4);
    }
}

TEST(Math, SlerpTurnsAndScales) {
    // Length and direction are blended separately: halfway from 2 to 4 is 3, where a straight
    // blend, (1, 0, 2), would be only about 2.24 long.
    Vec3 mid = engine::Slerp(Vec3{2, 0, 0}, Vec3{0, 0, 4}, 0.5f);
    EXPECT_NEAR(mid.Length(), 3, 1e-4);
    EXPECT_NEAR(mid.x, mid.z, 1e-4);
    Quat q = engine::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(q.EulerAngles().y, 45, 1e-3);
}

#include "engine/math/HeightField.h"

TEST(HeightField, IsTheSameForASeedAndLevelAtTheCentre) {
    engine::HeightFieldSettings s;
    // 65 samples across 128 units are 2 apart and centred on the origin, so sample 0 lies at -64
    // and sample 64 at +64.
    s.resolution = 65;
    s.size = 128;
    auto a = engine::HeightField::Generate(s), b = engine::HeightField::Generate(s);
    EXPECT_EQ(a.Samples(), b.Samples());
    s.seed = 2;
    EXPECT_NE(engine::HeightField::Generate(s).Samples(), a.Samples());
    EXPECT_NEAR(a.HeightAt(0, 0), a.HeightAt(5, -5), 1e-4) << "the start area is level";
    EXPECT_GT(a.MaxHeight() - a.MinHeight(), 1.0f) << "hills away from it";
    EXPECT_NEAR(a.NormalAt(0, 0).y, 1, 1e-4);
    EXPECT_FLOAT_EQ(a.HeightAt(-64, -64), a.Sample(0, 0));
    EXPECT_FLOAT_EQ(a.HeightAt(1000, 1000), a.Sample(64, 64)) << "clamped to the edges";
}

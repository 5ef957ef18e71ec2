#include "SceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"

namespace {

// A camera at the origin looking along +z, and what it is shown.
constexpr const char* kScene = R"({"objects": [
  {"name": "Eye", "components": [{"type": "Camera", "cullingMask": 1}]},
  {"name": "Trail", "components": [{"type": "LineRenderer", "positions": [[0, -2, 10], [0, -2, 20], [0, -2, 50]],
     "startColor": "#ff0000", "endColor": "#0000ff", "startWidth": 2, "endWidth": 0}]},
  {"name": "Hidden", "layer": 3, "components": [{"type": "LineRenderer", "positions": [[0, 0, 5], [1, 0, 5]]}]},
  {"name": "Speck", "position": [3, 0, 10], "components": [{"type": "ParticleEmitter", "burst": 1, "speed": 0, "gravity": 0,
     "size": 1, "sizeEnd": 1, "lifetime": 10, "startColor": "#00ff00", "colorVariant": "#00ff00", "endColor": "#ffffff"}]}
]})";

}  // namespace

TEST(Effects, LinesBecomeRibbonsAndParticlesSquaresFacingTheCamera) {
    SceneFixture s;
    s.Build(kScene);
    std::vector<engine::FxVertex> fx;
    engine::BuildEffects(s.world.Module<engine::RenderScene>(), *s.world.Find("Eye")->Get<engine::Camera>(), fx);
    // Two segments of the trail and one speck; the line on layer 3 is not this camera's.
    ASSERT_EQ(fx.size(), 3u * 6u);

    // The first segment is 2 wide at its start, 1.5 at its end (width runs along the whole line),
    // turned to the eye (across x, seen from above), red turning to blue by a quarter.
    const engine::FxVertex* seg = &fx[0];
    EXPECT_NEAR(std::abs(seg[0].position.x - seg[5].position.x), 2.0f, 1e-4);
    EXPECT_NEAR(std::abs(seg[1].position.x - seg[2].position.x), 1.5f, 1e-4);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(seg[k].position.y, -2, 1e-4);
    EXPECT_EQ(engine::UnpackColor(seg[0].color), (engine::Color{1, 0, 0, 1}));
    engine::Color quarter = engine::UnpackColor(seg[1].color);
    EXPECT_NEAR(quarter.r, 0.75f, 0.01);
    EXPECT_NEAR(quarter.b, 0.25f, 0.01);
    EXPECT_EQ(engine::UnpackColor(fx[7].color).b, 1.0f);  // the far end is blue

    // The speck: a unit square around its place, in the camera's plane, green, uv corners for the disc.
    const engine::FxVertex* sq = &fx[12];
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(sq[k].position.z, 10, 1e-4);
        EXPECT_NEAR(std::abs(sq[k].position.x - 3), 0.5f, 1e-4);
        EXPECT_NEAR(std::abs(sq[k].position.y), 0.5f, 1e-4);
        EXPECT_EQ(engine::UnpackColor(sq[k].color), (engine::Color{0, 1, 0, 1}));
    }
    EXPECT_EQ(sq[0].u, 0.0f);
    EXPECT_EQ(sq[2].u, 1.0f);
}

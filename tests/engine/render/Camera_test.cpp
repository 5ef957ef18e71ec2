/*
 * Checks cameras and what they are given to draw, in small worlds built from JSON or in code. One
 * table changes a world of several cameras, runs a frame and compares Camera::Main with
 * World::Viewpoint, which must agree. The other tests cover when a renderer is in the scene's
 * list, how often an unknown mesh is reported, where world points land on the screen and on which
 * frames a texture camera redraws. Each test builds its own SceneFixture, so no world passes from
 * one to the next.
 */
#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace {

// Two cameras; which one is the main camera under each set-up.
constexpr const char* kTwoCameras = R"({"objects": [
  {"name": "First", "tag": "MainCamera", "position": [1, 2, 3], "components": [{"type": "Camera"}]},
  {"name": "Second", "tag": "MainCamera", "position": [4, 5, 6], "components": [{"type": "Camera"}]},
  {"name": "Other", "components": [{"type": "Camera"}]}
]})";

}  // namespace

// The main camera is also where the world is seen from, for modules that spare far work.
TEST(Camera, MainIsTheFirstLiveCameraTaggedMainCamera) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        void (*change)(engine::World&);
        const char* main;
    };
    for (auto c : {Case{"as loaded", [](engine::World&) {}, "First"},
                   Case{"first switched off",
                        [](engine::World& w) { w.Find("First")->Get<engine::Camera>()->SetEnabled(false); }, "Second"},
                   Case{"first hidden", [](engine::World& w) { w.Find("First")->SetShown(false); }, "Second"},
                   Case{"first retagged", [](engine::World& w) { w.Find("First")->tag = "Untagged"; }, "Second"},
                   Case{"none tagged",
                        [](engine::World& w) { w.Find("First")->tag = w.Find("Second")->tag = "Untagged"; }, nullptr},
                   Case{"first off and on again",
                        [](engine::World& w) {
                            // First has to win again afterwards: a list that put cameras switched
                            // on again at its end would give Second.
                            auto* cam = w.Find("First")->Get<engine::Camera>();
                            cam->SetEnabled(false);
                            cam->SetEnabled(true);
                        },
                        "First"},
                   Case{"first removed", [](engine::World& w) { w.Remove(*w.Find("First")); }, "Second"}}) {
        SceneFixture s;
        s.Build(kTwoCameras);
        c.change(s.world);
        // Checked only after a frame, so a change such as the removal need not show at once.
        s.Frames(1);
        engine::Camera* main = engine::Camera::Main(s.world);
        // Neither camera stands here, so the comparison with the position below passes only if
        // Viewpoint wrote to eye.
        engine::Vec3 eye{-1, -1, -1};
        const bool seen = s.world.Viewpoint(eye);
        // Other's camera is still on in this case: an untagged camera is no fallback, for Main or
        // for Viewpoint.
        if (!c.main) {
            EXPECT_EQ(main, nullptr) << c.what;
            EXPECT_FALSE(seen) << c.what;
            continue;
        }
        ASSERT_NE(main, nullptr) << c.what;
        EXPECT_EQ(main->GetObject().name, c.main) << c.what;
        EXPECT_TRUE(seen) << c.what;
        EXPECT_EQ(eye, main->GetObject().Position()) << c.what;
    }
}

TEST(Camera, RenderersAreDrawnOnlyWhileSwitchedOnAndShown) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Tree", "components": [{"type": "MeshRenderer", "mesh": "tree"}]}]})");
    auto& scene = s.world.Module<engine::RenderScene>();
    engine::Object& tree = *s.world.Find("Tree");
    auto* renderer = tree.Get<engine::MeshRenderer>();
    // No frame runs between the switches and the checks below, so the list must be right as soon
    // as each call returns; only the removal gets a frame first.
    EXPECT_EQ(scene.MeshRenderers().size(), 1u);
    renderer->SetEnabled(false);
    EXPECT_TRUE(scene.MeshRenderers().empty());
    // Switched on again before the tree is hidden, so that the next empty list can only come from
    // SetShown.
    renderer->SetEnabled(true);
    tree.SetShown(false);
    EXPECT_TRUE(scene.MeshRenderers().empty());
    tree.SetShown(true);
    EXPECT_EQ(scene.MeshRenderers().size(), 1u);
    s.world.Remove(tree);
    s.Frames(1);
    EXPECT_TRUE(scene.MeshRenderers().empty());
}

TEST(Camera, UnknownMeshIsReportedOnceAndDrawsNothing) {
    // Named in code; a scene file naming it is refused when it loads.
    SceneFixture s;
    auto* r = &s.Make<engine::MeshRenderer>("Ghost");
    r->mesh = "unicorn";
    // This lookup and the three frames after it may log the name only once between them.
    EXPECT_EQ(r->Resolved(), nullptr);
    s.Frames(3);
    int reports = 0;
    for (auto& line : engine::LoggedLines()) reports += line.find("no mesh named \"unicorn\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // A failed lookup must not stick: the same renderer resolves as soon as it has a known name.
    r->mesh = "rock";
    EXPECT_NE(r->Resolved(), nullptr);
}

TEST(Camera, WorldToScreenPoint) {
    SceneFixture s;
    auto& cam = s.Object("Eye").Add<engine::Camera>();
    cam.fieldOfView = 90;
    // Turned to face +x: forward is +x, right is -z.
    cam.GetObject().localRotation = engine::Quat::Euler(0, 90, 0);
    struct Case {
        engine::Vec3 world;
        engine::Vec3 screen;
        const char* what;
    };
    // The scale comes from the height, for x too: half of 720 is 360, and the tangent of 45
    // degrees is 1, so an offset as large as the depth moves a point 360 pixels. 10 up at depth 10
    // gives y = 360 - 360 = 0, as y counts down from the top. z is the signed depth along forward;
    // the point behind also lands in the centre, and only its z of -10 tells it from the one
    // ahead.
    for (auto c :
         {Case{{10, 0, 0}, {640, 360, 10}, "straight ahead"},
          Case{{10, 10, 0}, {640, 0, 10}, "up at the edge of a 90 degree view"},
          Case{{10, 0, -10}, {640 + 360, 360, 10}, "to the right"}, Case{{-10, 0, 0}, {640, 360, -10}, "behind"}}) {
        engine::Vec3 p = cam.WorldToScreenPoint(c.world, 1280, 720);
        EXPECT_NEAR(p.x, c.screen.x, 0.01) << c.what;
        EXPECT_NEAR(p.y, c.screen.y, 0.01) << c.what;
        EXPECT_NEAR(p.z, c.screen.z, 0.01) << c.what;
    }
}

// A texture camera with an interval redraws every that many frames, and at once when switched on
// again, so a mini map shown anew never shows an old picture.
TEST(Camera, TextureCamerasRedrawEveryIntervalAndWhenSwitchedOn) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Map", "components": [
      {"type": "Camera", "targetTexture": "map", "targetInterval": 3}]}]})");
    auto* camera = s.world.Find("Map")->Get<engine::Camera>();
    std::string drawn;
    // Starts at 10, which is no multiple of 3, so the interval has to count from the first draw
    // and not from frame 0: due at 10, 13 and 16.
    for (long frame = 10; frame < 17; ++frame) drawn += camera->DueToDraw(frame) ? 'x' : '.';
    EXPECT_EQ(drawn, "x..x..x");
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    // The last draw was at 16, so without the switch the next would be at 19. Drawing at 17 starts
    // the count anew, which leaves 18 not due.
    EXPECT_TRUE(camera->DueToDraw(17)) << "switched on again";
    EXPECT_FALSE(camera->DueToDraw(18));
    camera->targetInterval = 0;  // below one: every frame
    EXPECT_TRUE(camera->DueToDraw(19));
    EXPECT_TRUE(camera->DueToDraw(20));
}

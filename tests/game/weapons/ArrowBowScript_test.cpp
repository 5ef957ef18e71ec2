/*
 * Flies a single arrow through small scenes to check its hiding timer, its launch and what it does
 * on contact. Scenes are assembled as JSON text from a fixed camera and arrow plus optional boxes
 * in the flight path. After a launch the tests only advance time, then read the arrow's position
 * and visibility and the boxes' health. The frame run before a launch lets the components start,
 * so the arrow's body is there to be given a velocity.
 */
#include <string>

#include "SceneFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/weapons/ArrowBowScript.h"
#include "game/player/HealthScript.h"

namespace {

using game::ArrowBowScript;
using game::HealthScript;

// A camera looking along +z from the origin, and an arrow (a small trigger sphere on a body that
// gravity leaves alone) at the origin, launched from it in the test.
constexpr const char* kCameraAndArrow = R"(
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Arrow", "components": [{"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
     {"type": "RigidBody", "useGravity": false, "continuous": true}, {"type": "ArrowBowScript"}]})";

// A box 2 units deep centred on z, with a HealthScript on the collider's own object.
std::string Box(const char* name, const char* tag, float z, bool health = true) {
    // The text begins with a comma because it is appended after the arrow in the objects list.
    // Boxes can therefore be chained with +, but none can come first.
    return std::string(R"(, {"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, )" +
           std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "size": [2, 2, 2]})" +
           (health ? R"(, {"type": "HealthScript"})" : "") + "]}";
}

std::string Scene(const std::string& more = "") {
    return std::string(R"({"objects": [)") + kCameraAndArrow + more + "]}";
}

// The true argument lets the search find a hidden arrow too, which the tests need once the timer
// or a hit has hidden it.
engine::Object& ArrowObject(SceneFixture& s) { return s.world.FindComponent<ArrowBowScript>(true)->GetObject(); }
ArrowBowScript& Arrow(SceneFixture& s) { return *s.world.FindComponent<ArrowBowScript>(true); }
engine::Camera& Camera(SceneFixture& s) { return *s.world.Find("Main Camera")->Get<engine::Camera>(); }
float Health(SceneFixture& s, const char* name) { return s.world.Find(name)->Get<HealthScript>()->health; }

}  // namespace

TEST(ArrowBowScript, HidesItselfOnceAfterItsTimerAndNotAgainWhenShownLater) {
    SceneFixture s;
    s.Build(Scene());
    // The two waits bracket the 3 s default: still shown at 2.9 s, hidden by 3.1 s.
    s.Seconds(2.9);
    EXPECT_TRUE(ArrowObject(s).ShownSelf());
    s.Seconds(0.2);
    EXPECT_FALSE(ArrowObject(s).ShownSelf()) << "3 s by default";

    ArrowObject(s).SetShown(true);  // the same arrow used again
    s.Seconds(10);
    EXPECT_TRUE(ArrowObject(s).ShownSelf()) << "the hiding was scheduled once, before the first frame";
}

TEST(ArrowBowScript, LaunchSendsItAlongTheCameraAndFacesTheFlight) {
    SceneFixture s;
    s.Build(Scene());
    engine::Object& cameraObject = *s.world.Find("Main Camera");
    // A tilted and turned view shows that the launch follows the camera, since the arrow's own
    // starting direction is +z.
    cameraObject.localRotation = engine::Quat::Euler(-20, 70, 0);  // looking up and to the right
    s.Frames(1);
    const engine::Vec3 forward = cameraObject.Forward();

    Arrow(s).speed = 12;
    Arrow(s).Launch(Camera(s));
    const engine::Vec3 v = Arrow(s).myBody->Velocity();
    EXPECT_NEAR((v - forward * 12).Length(), 0, 1e-4f);
    EXPECT_NEAR((ArrowObject(s).Forward() - forward).Length(), 0, 1e-4f) << "points along its flight";

    s.Seconds(0.5);
    // At 12 units/s for 0.5 s the arrow covers 6 units; the tolerance of 0.3 allows for the
    // physics stepping.
    const engine::Vec3 travelled = ArrowObject(s).Position();
    EXPECT_NEAR((travelled - forward * 6).Length(), 0, 0.3f) << "the physics moves it from there";
    EXPECT_NEAR((ArrowObject(s).Forward() - forward).Length(), 0, 1e-3f);
}

TEST(ArrowBowScript, TheLaunchOperationUsesTheMainCamera) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    const engine::OperationInfo* launch = engine::TypeInfo::Of(Arrow(s)).FindOperation("Launch");
    ASSERT_NE(launch, nullptr);
    // The operation is called by name with no arguments, so it has to find the camera itself. The
    // unturned camera looks along +z, hence the velocity of (0, 0, 30).
    launch->call(Arrow(s), {});
    EXPECT_NEAR((Arrow(s).myBody->Velocity() - engine::Vec3{0, 0, 30}).Length(), 0, 1e-4f) << "speed 30 by default";
}

TEST(ArrowBowScript, FliesOnThroughAnythingNotAnEnemy) {
    for (const char* tag : {"Dinosaur", "Animals", "Untagged"}) {
        SceneFixture s;
        s.Build(Scene(Box("Body", tag, 5)));
        s.Frames(1);
        Arrow(s).Launch(Camera(s));
        s.Seconds(0.6);  // 18 units: through the box and beyond
        EXPECT_FLOAT_EQ(Health(s, "Body"), 100) << tag;
        EXPECT_TRUE(ArrowObject(s).ShownSelf()) << tag;
        // The box spans z 4 to 6, so a position beyond 10 shows that the arrow passed right
        // through.
        EXPECT_GT(ArrowObject(s).Position().z, 10) << tag;
    }
}

TEST(ArrowBowScript, AnEnemyTakesTheDamageOnceAndTheArrowHides) {
    SceneFixture s;
    // A second enemy right behind the first: the spent arrow must not reach it.
    s.Build(Scene(Box("First", "Enemy", 5) + Box("Second", "Enemy", 6.5f)));
    s.Frames(1);
    Arrow(s).damage = 30;
    Arrow(s).Launch(Camera(s));
    s.Seconds(1);
    EXPECT_FLOAT_EQ(Health(s, "First"), 70);
    EXPECT_FLOAT_EQ(Health(s, "Second"), 100);
    EXPECT_FALSE(ArrowObject(s).ShownSelf());
    // 6 is the far face of the first box. A full second of flight at 30 units/s would have carried
    // the arrow to about 30.
    EXPECT_LT(ArrowObject(s).Position().z, 6) << "hidden where it struck";
}

TEST(ArrowBowScript, AnEnemyWithoutHealthStillStopsTheArrow) {
    SceneFixture s;
    s.Build(Scene(Box("Rock", "Enemy", 5, false)));
    s.Frames(1);
    Arrow(s).Launch(Camera(s));
    s.Seconds(1);
    EXPECT_FALSE(ArrowObject(s).ShownSelf());
}

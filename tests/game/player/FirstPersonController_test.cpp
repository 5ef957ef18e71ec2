/*
 * Drives the first-person controller through small built scenes and checks its walking, jumping,
 * pushing, footsteps, looking and camera motion. Most tests write the wanted input straight into
 * WalkAxis or the look axis, run frames, and read back the controller's fields, its velocity or
 * the audio log; the jump tests go through a key and an on-screen button. These axes are not used
 * up by a frame: they act until the test changes them. Tables of cases build a new fixture for
 * each case, so no speed, sound or position carries over from one to the next.
 */
#include <cmath>

#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/player/FirstPersonController.h"

using namespace engine;
using game::FirstPersonController;
using playerscenes::Scene;

namespace {

// Builds a floor, a touch player at the position given as JSON text and, if wanted, one more
// object. The pointers belong to the fixture's world and are good only as long as that scene
// stands. Two frames have run before a test acts, so a player placed in the air is already
// falling.
struct TouchRig {
    explicit TouchRig(SceneFixture& s, const std::string& extra = "", const std::string& at = "[0, 1.02, 0]") {
        // An empty extra is kept out of the list, so that no blank object text reaches the scene.
        s.Build(extra.empty() ? Scene({playerscenes::kFloor, playerscenes::TouchPlayer(at)})
                              : Scene({playerscenes::kFloor, playerscenes::TouchPlayer(at), extra}));
        fpc = s.world.FindComponent<FirstPersonController>();
        player = &fpc->GetObject();
        camera = player->Child("Main Camera");
        s.Frames(2);
    }
    FirstPersonController* fpc;
    Object* player;
    Object* camera;
};

// Leaves out the vertical part, which on the ground holds the downward press and would spoil a
// comparison with the walking speed.
float Horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

TEST(FirstPersonController, WalksAtOneSpeedWhateverTheStickDeflection) {
    struct Case {
        Vec2 axis;
        bool walking;
        float speed;
        Vec2 input;
        const char* what;
    };
    // The corner {1, 1} has length 1.414, so each part becomes 0.7071. The push of 0.3 stays 0.3
    // in m_Input, yet the speed is the full 5: the deflection gives the direction and m_IsWalking
    // chooses between 5 and 10.
    for (const Case& c : {Case{{1, 0}, true, 5, {1, 0}, "sideways"},
                          Case{{1, 1}, true, 5, {0.7071f, 0.7071f}, "a corner is normalised"},
                          Case{{0, 0.3f}, true, 5, {0, 0.3f}, "a small push still walks at full speed"},
                          Case{{0, 1}, false, 10, {0, 1}, "running"}}) {
        SceneFixture s;
        TouchRig t(s);
        t.fpc->WalkAxis = c.axis;
        t.fpc->m_IsWalking = c.walking;
        s.Seconds(0.5);
        EXPECT_NEAR(Horizontal(t.fpc->m_CharacterController->Velocity()), c.speed, 1e-3) << c.what;
        EXPECT_NEAR(t.fpc->m_Input.x, c.input.x, 1e-4) << c.what;
        EXPECT_NEAR(t.fpc->m_Input.y, c.input.y, 1e-4) << c.what;
        EXPECT_TRUE(t.fpc->m_CharacterController->IsGrounded()) << c.what;
    }
}

TEST(FirstPersonController, MovesAlongTheGroundUnderIt) {
    // A floor tilted 20° about z rises toward +x; walking right goes uphill along it.
    const std::string slope = R"({"name": "Slope", "position": [0, 0, 30], "rotation": [0, 0, 20],
        "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, -0.5, 0]}]})";
    struct Case {
        const char* at;
        float x, y;
        const char* what;
    };
    // On the slope the walking direction lies along the surface, so its horizontal part is 5 * cos
    // 20° = 4.70. The climbing part does not show in y, because on the ground y is replaced by the
    // steady -10. In the air there is no surface to follow and x keeps the full 5.
    for (const Case& c : {Case{"[0, 1.02, 0]", 5, -10, "flat floor"},
                          Case{"[0, 1.2, 30]", 5 * std::cos(20 * kDegToRad), -10, "20° slope"},
                          Case{"[0, 20, 0]", 5, 0, "in the air: level"}}) {
        SceneFixture s;
        TouchRig t(s, slope, c.at);
        // A negative y marks the cases on the ground. The airborne case skips settling, and its
        // vertical speed is not compared, as it changes while the player falls.
        if (c.y < 0) s.Seconds(0.5);  // settle on the ground
        t.fpc->WalkAxis = {1, 0};
        s.Frames(2);
        EXPECT_NEAR(t.fpc->m_MoveDir.x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(t.fpc->m_MoveDir.z, 0, 1e-3) << c.what;
        if (c.y < 0) { EXPECT_NEAR(t.fpc->m_MoveDir.y, c.y, 1e-4) << c.what << ": pressed to the ground"; }
    }
}

TEST(FirstPersonController, AJumpPressedInTheAirWaitsForTheLanding) {
    SceneFixture s;
    TouchRig t(s, "", "[0, 3, 0]");
    ASSERT_FALSE(t.fpc->m_CharacterController->IsGrounded());
    s.Tap(Key::Space);
    EXPECT_TRUE(t.fpc->m_Jump) << "held for a grounded step";
    EXPECT_EQ(s.Played("jump"), 0);
    // Falls, lands, and leaves the ground again on the next step without another press.
    int frames = 0;
    while (!t.fpc->m_CharacterController->IsGrounded() && frames++ < 120) s.Frames(1);
    // The limit of 120 frames keeps a player that never lands from looping for ever; the test then
    // fails here.
    ASSERT_LT(frames, 120);
    EXPECT_EQ(s.Played("land"), 1);
    // The press from the air is still stored at the landing, so the next grounded step uses it up,
    // clears m_Jump and sends the player upward.
    s.Frames(2);
    EXPECT_EQ(s.Played("jump"), 1);
    EXPECT_FALSE(t.fpc->m_Jump);
    EXPECT_TRUE(t.fpc->m_Jumping);
    EXPECT_GT(t.fpc->m_CharacterController->Velocity().y, 5);
    // Two seconds cover the whole jump and its landing. A request that was not cleared would sound
    // a second jump here.
    s.Seconds(2);
    EXPECT_EQ(s.Played("jump"), 1) << "one press, one jump";
    EXPECT_EQ(s.Played("land"), 2);
    EXPECT_FALSE(t.fpc->m_Jumping);
}

TEST(FirstPersonController, TheOnScreenJumpButtonJumps) {
    SceneFixture s;
    TouchRig t(s, R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Jump", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"},
                                        {"type": "VirtualButton", "button": "Jump"}]}]})");
    // The button is 100 by 100 in the middle of the screen, so this point hits its centre. It is
    // held for three frames, yet only one jump may sound.
    s.world.Module<engine::Input>().TouchDown(3, {640, 360});
    s.Frames(3);
    s.world.Module<engine::Input>().TouchUp(3);
    s.Frames(1);
    EXPECT_EQ(s.Played("jump"), 1);
    EXPECT_TRUE(t.fpc->m_Jumping);
}

TEST(FirstPersonController, PushesALooseBoxItWalksIntoButNotOneItStandsOn) {
    struct Case {
        const char* box;
        const char* at;
        float pushed;
        const char* what;
    };
    // The player covers about 2.5 units in the half second of walking. In the second case it goes
    // from x = -1.5 to about 1, well within a box that spans -3 to 3, so it stands on the box the
    // whole time and never meets a side.
    for (const Case& c :
         {Case{R"({"name": "Box", "position": [1.6, 0.5, 0], "components": [{"type": "BoxCollider"},
                    {"type": "RigidBody", "mass": 0.2}]})",
               "[0, 1.02, 0]", 0.5f, "walked into"},
          Case{R"({"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 6]},
                    {"type": "RigidBody", "mass": 0.2}]})",
               "[-1.5, 2.1, 0]", 0, "stood on"},
          Case{R"({"name": "Box", "position": [1.6, 0.5, 0], "components": [{"type": "BoxCollider"},
                    {"type": "RigidBody", "mass": 0.2, "isKinematic": true}]})",
               "[0, 1.02, 0]", 0, "kinematic"}}) {
        SceneFixture s;
        TouchRig t(s, c.box, c.at);
        s.Seconds(0.5);
        Object& box = *s.world.Find("Box");
        // Measured after half a second of settling, so that small shifts while the bodies come to
        // rest are not taken for a push.
        const Vec3 before = box.Position();
        t.fpc->WalkAxis = {1, 0};
        s.Seconds(0.5);
        const float moved = box.Position().x - before.x;
        if (c.pushed > 0) {
            EXPECT_GT(moved, c.pushed) << c.what;
        } else {
            EXPECT_NEAR(moved, 0, 1e-3) << c.what;
        }
    }
}

// Calls the hit handler directly with a contact filled in by hand. The box floats without gravity
// at z = 30, far from the player, and no frame runs between the calls, so the handler is all that
// can change its velocity.
TEST(FirstPersonController, ThePushIsATenthOfThePlayersVelocity) {
    SceneFixture s;
    TouchRig t(s, R"({"name": "Box", "position": [0, 0.5, 30], "components": [{"type": "BoxCollider"},
                    {"type": "RigidBody", "mass": 2, "useGravity": false}]})");
    auto& body = *s.world.Find("Box")->Get<RigidBody>();
    ControllerHit hit;
    hit.controller = t.fpc->m_CharacterController;
    hit.collider = s.world.Find("Box")->Get<Collider>();
    hit.body = &body;
    hit.point = {0, 0.5f, 29.5f};
    hit.normal = {0, 0, -1};
    t.fpc->m_CharacterController->velocity = {0, 0, 4};
    // Sides together with Below still pushes. The impulse is 0.1 * 4 = 0.4, which a mass of 2
    // turns into a velocity of 0.2. The second call, with Below alone, must leave that 0.2 as it
    // is.
    t.fpc->m_CharacterController->collisionFlags = CollisionFlags::Sides | CollisionFlags::Below;
    t.fpc->OnControllerHit(hit);
    EXPECT_NEAR(body.Velocity().z, 0.1f * 4 / 2, 1e-5);
    t.fpc->m_CharacterController->collisionFlags = CollisionFlags::Below;
    t.fpc->OnControllerHit(hit);
    EXPECT_NEAR(body.Velocity().z, 0.2f, 1e-5) << "touched only from below: no push";
}

TEST(FirstPersonController, TwoFootstepClipsAlternate) {
    SceneFixture s;
    TouchRig t(s);
    t.fpc->WalkAxis = {0, 1};
    s.Seconds(5);
    std::vector<std::string> steps;
    // Keeps only clips whose name begins with "footstep", so other sounds in the log, such as a
    // landing, do not break the alternation.
    for (auto& p : s.world.Module<engine::Audio>().Log())
        if (p.clip.rfind("footstep", 0) == 0) steps.emplace_back(p.clip);
    ASSERT_GE(steps.size(), 4u);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
    // The step cycle grows by speed over ground + walking speed: 10 a second, a step every 5.
    EXPECT_NEAR(double(steps.size()), 10, 1);
}

TEST(FirstPersonController, LookTurnsThePlayerAndTiltsTheCameraUpToStraightUpOrDown) {
    struct Case {
        Vec2 look;
        int frames;
        float heading;
        float forwardY;
        const char* what;
    };
    // One unit of look axis turns 2° a frame: 10 over 3 frames gives 60°, and 10 over 2 frames
    // tilts by 40°, whose forward y is sin 40°. The last two cases ask for 2000° and must halt at
    // 90°, where forward y is 1 or -1.
    for (const Case& c : {Case{{10, 0}, 3, 60, 0, "a drag right turns right"},
                          Case{{0, 10}, 2, 0, std::sin(40 * kDegToRad), "a drag up looks up"},
                          Case{{0, 100}, 10, 0, 1, "stops looking straight up"},
                          Case{{0, -100}, 10, 0, -1, "stops looking straight down"}}) {
        SceneFixture s;
        TouchRig t(s);
        t.fpc->m_MouseLook.LookAxis = c.look;
        s.Frames(c.frames);
        EXPECT_NEAR(t.player->Rotation().EulerAngles().y, c.heading, 1e-2) << c.what;
        EXPECT_NEAR(t.camera->Forward().y, c.forwardY, 1e-3) << c.what;
    }
}

TEST(FirstPersonController, CameraBobsWhileWalkingAndDipsOnLanding) {
    SceneFixture s;
    TouchRig t(s, "", "[0, 2, 0]");
    // The camera is measured in the player's own space, so the fall itself does not show, only the
    // dip at the landing.
    const float rest = t.fpc->m_OriginalCameraPosition.y;
    float lowest = rest;
    for (int i = 0; i < 60; ++i) {
        s.Frames(1);
        lowest = std::min(lowest, t.camera->localPosition.y);
    }
    EXPECT_NEAR(lowest, rest - t.fpc->m_JumpBob.BobAmount, 0.02f) << "dips by the bob amount";
    EXPECT_NEAR(t.camera->localPosition.y, rest, 1e-4) << "and comes back";
    // Two seconds of walking are enough for the sway to reach its full range on both sides, so the
    // two extremes can be compared with the configured range.
    t.fpc->WalkAxis = {0, 1};
    float left = 0, right = 0;
    for (int i = 0; i < 120; ++i) {
        s.Frames(1);
        left = std::min(left, t.camera->localPosition.x);
        right = std::max(right, t.camera->localPosition.x);
    }
    EXPECT_NEAR(left, -t.fpc->m_HeadBob.HorizontalBobRange, 0.01f);
    EXPECT_NEAR(right, t.fpc->m_HeadBob.HorizontalBobRange, 0.01f);
}

TEST(FirstPersonController, SwitchedOffItNeitherMovesNorFallsNorTurns) {
    SceneFixture s;
    TouchRig t(s, "", "[0, 5, 0]");
    t.fpc->SetEnabled(false);
    const Vec3 at = t.player->Position();
    t.fpc->WalkAxis = {1, 0};
    // Input written while the controller is off is kept, not applied. The exact comparison of
    // positions also shows that the fall comes from the controller, as nothing else moves the
    // player down.
    t.fpc->m_MouseLook.LookAxis = {10, 10};
    s.Seconds(1);
    EXPECT_EQ(t.player->Position(), at);
    EXPECT_NEAR(t.player->Rotation().EulerAngles().y, 0, 1e-4);
    t.fpc->SetEnabled(true);
    s.Frames(2);
    EXPECT_LT(t.player->Position().y, at.y) << "on again, it goes on from its values";
}

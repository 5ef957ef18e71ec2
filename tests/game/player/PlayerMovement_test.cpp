/*
 * Pins down how the keyboard player walks, falls and jumps, how the joystick variant is steered,
 * and how the mouse look splits its turn. Scenes are built from the text in PlayerScenes.h, and
 * the Keyboard helper lets the player settle before handing back its movement component. Input is
 * then set, time is advanced, and positions and speeds are compared with values worked out by hand
 * at 60 frames a second. Since vertical speed keeps building up during the settling, tests that
 * care about it reset it or compare against that.
 */
#include <cmath>

#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "engine/ui/Joystick.h"
#include "game/player/PlayerLook.h"
#include "game/player/PlayerMovementMobile.h"

using namespace engine;
using game::PlayerMovement;
using playerscenes::Scene;

namespace {

// Builds the scene, plus one more object if given, and waits out the 0.02 drop. Gravity keeps
// adding up in those 30 frames, so the component comes back with a vertical speed of about -10,
// not 0.
PlayerMovement& Keyboard(SceneFixture& s, const std::string& more = "") {
    s.Build(more.empty() ? Scene({playerscenes::kFloor, playerscenes::KeyboardPlayer()})
                         : Scene({playerscenes::kFloor, playerscenes::KeyboardPlayer(), more}));
    s.Frames(30);  // settle on the floor
    return *s.world.FindComponent<PlayerMovement>();
}

// Length on the ground plane; height is left out so that falling does not count as walking.
float Horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

// Directions in the table are the player's own, x to the right and z forward, and the speed is the
// length expected along them.
TEST(PlayerMovement, WalksAtSpeedByTheAxesWithoutNormalising) {
    struct Case {
        std::vector<Key> keys;
        Vec3 direction;
        float speed;
        const char* what;
    };
    for (const Case& c : {Case{{Key::D}, {1, 0, 0}, 5, "right"},
                          Case{{Key::D, Key::W}, {0.7071f, 0, 0.7071f}, 7.0711f, "diagonal, not normalised"},
                          Case{{Key::Left}, {-1, 0, 0}, 5, "arrow left"},
                          Case{{Key::Up, Key::Down}, {0, 0, 0}, 0, "opposite keys cancel"}}) {
        SceneFixture s;
        auto& m = Keyboard(s);
        // A quarter turn keeps the player's axes apart from the world's, so movement that ignored
        // the heading would fail.
        m.GetObject().localRotation = Quat::Euler(0, 90, 0);  // facing +x: its right is -z
        const Vec3 start = m.GetObject().Position();
        for (Key k : c.keys) s.world.Module<engine::Input>().SetKey(k, true);
        s.Seconds(1);
        const Vec3 moved = m.GetObject().Position() - start;
        // Carries the local direction into the world. For D and W that is (5, 0, 5) in the
        // player's axes and (5, 0, -5) in the world after one second.
        const Vec3 expected = Quat::Euler(0, 90, 0) * c.direction * c.speed;
        EXPECT_NEAR(moved.x, expected.x, 0.02f) << c.what;
        EXPECT_NEAR(moved.z, expected.z, 0.02f) << c.what;
        EXPECT_NEAR(Horizontal(m.character_Controller->Velocity()), c.speed, 1e-3) << c.what;
    }
}

TEST(PlayerMovement, GravityKeepsGrowingWhileGroundedUntilAJump) {
    SceneFixture s;
    auto& m = Keyboard(s);
    // Clears the speed gathered while settling, so the two seconds below start from 0.
    m.vertical_Velocity = 0;
    s.Seconds(2);
    EXPECT_NEAR(m.vertical_Velocity, -40, 1e-2) << "2 s at 20 units/s² on the ground";
    EXPECT_TRUE(m.character_Controller->IsGrounded());
    // Off the edge of the floor, the fall starts at that speed.
    m.GetObject().SetPosition({40, 5, 0});
    s.Frames(1);
    // Speed grows before it is applied: it goes from 40 to 40.333 within the frame, and a sixtieth
    // of that is a drop of 0.672, to about 4.328. Applying the old speed first would give 4.333
    // and fail.
    EXPECT_NEAR(m.GetObject().Position().y, 5 - (40 + 20 / 60.0f) / 60.0f, 1e-3);
}

TEST(PlayerMovement, JumpsOnSpaceOnlyOnTheGroundAndOncePerPress) {
    SceneFixture s;
    auto& m = Keyboard(s);
    const float floor = m.GetObject().Position().y;
    s.world.Module<engine::Input>().SetKey(Key::Space, true);
    s.Frames(1);
    // The settled speed was about -10, so an exact match means the jump replaces the old speed and
    // is not added to it, and that no gravity is taken off in that frame.
    EXPECT_FLOAT_EQ(m.vertical_Velocity, m.jump_Force) << "exactly the jump force in the press frame";
    EXPECT_NEAR(m.GetObject().Position().y - floor, m.jump_Force / 60.0f, 1e-3);
    // One jump followed by three seconds of gravity leaves jump_Force - 60. Another jump on
    // landing would set the speed back to jump_Force.
    s.Seconds(3);  // Space still held through the landing
    EXPECT_TRUE(m.character_Controller->IsGrounded());
    EXPECT_LT(m.vertical_Velocity, -20) << "no second jump while Space stays down";
    // Without this release the later tap would not be a new press, and the check in the air would
    // prove nothing.
    s.world.Module<engine::Input>().SetKey(Key::Space, false);
    // A press in the air does nothing.
    m.GetObject().SetPosition({0, 10, 0});
    m.vertical_Velocity = 0;
    // Gravity brings the speed to about -0.67 here. A jump in the air would turn it positive,
    // which is what the last check rules out.
    s.Frames(2);
    s.Tap(Key::Space);
    EXPECT_LT(m.vertical_Velocity, 0);
}

// W is held and gravity is pending, so both would show up if a frame of zero length still moved
// the player. Exact equality is meant: not even a rounding step is allowed.
TEST(PlayerMovement, AFrameOfNoTimeChangesNothing) {
    SceneFixture s;
    auto& m = Keyboard(s);
    s.world.Module<engine::Input>().SetKey(Key::W, true);
    s.world.SetTimeScale(0);
    const Vec3 at = m.GetObject().Position();
    const float v = m.vertical_Velocity;
    s.Frames(5);
    EXPECT_EQ(m.GetObject().Position(), at);
    EXPECT_EQ(m.vertical_Velocity, v);
}

TEST(PlayerMovementMobile, TheJoystickSteersAndTheArrowsDoNot) {
    SceneFixture s;
    s.Build(
        Scene({playerscenes::kFloor,
               playerscenes::KeyboardPlayer(R"({"type": "PlayerMovementMobile", "variableJoystick": "Canvas/Stick"})"),
               R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                       {"name": "Stick", "components": [{"type": "UiRect", "position": [-400, 200], "size": [200, 200]},
                         {"type": "Image"}, {"type": "VariableJoystick"}]}]})"}));
    s.Frames(30);
    auto& m = *s.world.FindComponent<game::PlayerMovementMobile>();
    const Vec3 start = m.GetObject().Position();
    // These arrows do move a PlayerMovement, and half a second of that would cover over two units,
    // so staying put shows that the mobile variant ignores them.
    s.world.Module<engine::Input>().SetKey(Key::Up, true);
    s.world.Module<engine::Input>().SetKey(Key::Right, true);
    s.Seconds(0.5);
    EXPECT_NEAR(Horizontal(m.GetObject().Position() - start), 0, 1e-4) << "arrow keys";
    s.world.Module<engine::Input>().SetKey(Key::Up, false);
    s.world.Module<engine::Input>().SetKey(Key::Right, false);
    // Stick centre at (240, 560): half a radius up on screen is half speed forward.
    s.world.Module<engine::Input>().TouchDown(0, {240, 510});
    s.Seconds(1);
    EXPECT_NEAR(m.GetObject().Position().z - start.z, 2.5f, 0.05f);
    EXPECT_NEAR(m.GetObject().Position().x - start.x, 0, 1e-3);
}

TEST(PlayerLook, TheMouseTurnsThePlayerAndTiltsTheCamera) {
    SceneFixture s;
    s.Build(Scene(
        {playerscenes::kFloor, playerscenes::KeyboardPlayer(R"({"type": "PlayerMovement"}, {"type": "PlayerLook"})")}));
    s.Frames(1);
    Object& player = *s.world.Find("PLAYER");
    // The turn is read from the player and the tilt from the camera below it, so looking up or
    // down leaves the walking direction level.
    Object& camera = *player.Child("Look Root")->Child("Main Camera");
    EXPECT_FALSE(s.world.Module<engine::Input>().CursorVisible());
    // 0.1 a pixel, 2 degrees a unit: 50 pixels right turns 10 degrees, 25 up tilts 5 up.
    s.world.Module<engine::Input>().AddMouseMotion({50, -25});
    s.Frames(1);
    EXPECT_NEAR(player.Rotation().EulerAngles().y, 10, 1e-3);
    EXPECT_NEAR(camera.Forward().y, std::sin(5 * kDegToRad), 1e-4);
    s.Frames(1);
    EXPECT_NEAR(player.Rotation().EulerAngles().y, 10, 1e-3) << "no motion, no turn";
    // Switching the look off has to give the cursor back, or whatever takes over from it would
    // have no pointer.
    s.world.FindComponent<game::PlayerLook>()->SetEnabled(false);
    s.Frames(1);
    EXPECT_TRUE(s.world.Module<engine::Input>().CursorVisible());
}

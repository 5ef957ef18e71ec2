// The on-screen controls of the levels answer the keys, the mouse and the pads beside fingers.
#include <cmath>

#include "SceneFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Ui.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/PlayerMovementMobile.h"
#include "game/player/PlayerSprint.h"
#include "game/player/TouchControlsFade.h"

using engine::Key;
using engine::Vec2;

namespace {

// Loads a scene by name and looks up its player once the 40 frames have run. It keeps a reference
// to the fixture and a bare pointer to an object of the fixture's world, so the fixture has to be
// declared first and must outlive it.
struct Level {
    Level(SceneFixture& fixture, const char* scene) : s(fixture) {
        EXPECT_TRUE(s.world.LoadSceneNow(scene));
        s.Frames(40);  // settled on the ground
        player = s.world.Find("PLAYER");
    }
    float Heading() const { return player->Rotation().EulerAngles().y; }
    // Height is left out, so a drop or a step in the ground does not count as distance walked.
    float Distance(engine::Vec3 from) const {
        const engine::Vec3 d = player->Position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    SceneFixture& s;
    engine::Object* player = nullptr;
};

// The axes are raw pad values, with y positive when the stick is pulled back. That is the opposite
// sign to WalkAxis, where forward is +1.
engine::GamepadState Stick(float x, float y) {
    engine::GamepadState p;
    p.connected = true;
    p.axes[std::size_t(engine::PadAxis::LeftX)] = x;
    p.axes[std::size_t(engine::PadAxis::LeftY)] = y;
    return p;
}

}  // namespace

TEST(TouchSetup, KeysAndTheStickPushTheJoystickAsAFingerWould) {
    struct Case {
        const char* what;
        Key key;
        engine::GamepadState pad;
        Vec2 direction;
    };
    // Each case uses either a key or the pad and leaves the other idle. The last one shows that
    // the raw axis is not handed straight through: 0.6 back arrives as -0.5.
    for (const Case& c : {Case{"W", Key::W, {}, {0, 1}}, Case{"Left", Key::Left, {}, {-1, 0}},
                          Case{"the stick right", Key::Unknown, Stick(1, 0), {1, 0}},
                          Case{"the stick half back", Key::Unknown, Stick(0, 0.6f), {0, -0.5f}}}) {
        SceneFixture s;
        Level l(s, "Level01");
        auto* stick = s.world.FindComponent<engine::FixedJoystick>();
        auto* fpc = s.world.FindComponent<game::FirstPersonController>();
        engine::Input& in = s.world.Module<engine::Input>();
        in.SetKey(c.key, true);
        in.SetPad(0, c.pad);
        s.Frames(1);
        EXPECT_TRUE(stick->Pressed()) << c.what;
        EXPECT_NEAR(fpc->WalkAxis.x, c.direction.x, 1e-4) << c.what;
        EXPECT_NEAR(fpc->WalkAxis.y, c.direction.y, 1e-4) << c.what;
        // Clearing both lets go of whichever input the case used. One frame later the joystick
        // must be free and WalkAxis exactly zero, so that the player does not creep on.
        in.SetKey(c.key, false);
        in.SetPad(0, {});
        s.Frames(1);
        EXPECT_FALSE(stick->Pressed()) << c.what << ": let go";
        EXPECT_EQ(fpc->WalkAxis.SqrLength(), 0) << c.what;
    }
}

// In the same seconds W walks, the mouse turns, Shift with the joystick pushed by W runs, and a
// finger on the joystick takes it over from the keys.
TEST(TouchSetup, TheMouseLooksWhileTheKeysWalkAndRun) {
    SceneFixture s;
    Level l(s, "Level01");
    engine::Input& in = s.world.Module<engine::Input>();
    const engine::Vec3 start = l.player->Position();
    const float heading = l.Heading();
    in.SetKey(Key::W, true);
    for (int i = 0; i < 60; ++i) {
        in.AddMouseMotion({3, 0});
        s.Frames(1);
    }
    EXPECT_NEAR(l.Distance(start), 5, 0.5f) << "a second at walking speed";
    // 180 pixels at the controller's sensitivity; the turn reads back in [0, 360).
    const float turned = std::fmod(l.Heading() - heading + 360.0f, 360.0f);
    // The 360 added before fmod keeps a turn across zero positive: from 350 to 8 the plain
    // difference is -342, while the sum gives 18.
    EXPECT_GT(turned, 10) << "the mouse turned the view";
    EXPECT_FALSE(in.CursorVisible()) << "play holds the cursor";

    in.SetKey(Key::LeftShift, true);
    s.Frames(2);
    EXPECT_TRUE(s.world.FindComponent<game::PlayerSprint>()->is_sprinting) << "Run held by its key, the joystick by W";
    in.SetKey(Key::LeftShift, false);

    // A mouse press in play is the fire button's; it does not grab the joystick.
    auto* stick = s.world.FindComponent<engine::FixedJoystick>();
    // W has to be up before the mouse is tried, since the key alone would keep the joystick
    // pressed and hide what the mouse does.
    in.SetKey(Key::W, false);
    in.SetMousePosition(stick->GetObject().Get<engine::UiRect>()->ScreenRect().Center());
    in.SetMouseButton(0, true);
    s.Frames(1);
    EXPECT_FALSE(stick->Pressed()) << "the mouse passes the joystick by in play";
    in.SetMouseButton(0, false);
    s.Frames(1);

    // A finger pulls back while W is held: the finger wins.
    const Vec2 centre = stick->GetObject().Get<engine::UiRect>()->ScreenRect().Center();
    in.SetKey(Key::W, true);
    // Screen y grows downward, so moving the finger 200 pixels toward larger y pulls the joystick
    // back. W by itself would give +1, which makes a value under -0.9 proof that the finger's push
    // replaced the key's and was not merely added to it.
    in.TouchDown(0, centre);
    in.TouchMove(0, centre + Vec2{0, 200});
    s.Frames(1);
    EXPECT_LT(s.world.FindComponent<game::FirstPersonController>()->WalkAxis.y, -0.9f);
    // W has been down all along, so lifting the finger must bring the full forward push back
    // without a new key press.
    in.TouchUp(0);
    s.Frames(1);
    EXPECT_NEAR(s.world.FindComponent<game::FirstPersonController>()->WalkAxis.y, 1, 1e-4) << "the keys again";
}

TEST(JoystickSetup, KeysAndTheStickSteerTheVariableJoystick) {
    SceneFixture s;
    Level l(s, "Level03");
    engine::Input& in = s.world.Module<engine::Input>();
    const engine::Vec3 start = l.player->Position();
    engine::Object* ring = s.world.FindComponent<engine::VariableJoystick>()->background.get();
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->Shown()) << "a dynamic joystick waits unseen";
    // A raw y of -1 is the stick pushed fully forward. At walking speed one second covers about 5
    // units.
    in.SetPad(0, Stick(0, -1));
    s.Seconds(1);
    EXPECT_NEAR(l.Distance(start), 5, 0.5f);
    EXPECT_TRUE(ring->Shown()) << "pushed by the stick, it shows where it rests";
    in.SetPad(0, {});
    s.Frames(1);
    EXPECT_EQ(s.world.FindComponent<game::PlayerMovementMobile>()->move_Direction.x, 0);
    EXPECT_FALSE(ring->Shown());
}

// The faint state is read both from the component's flag and from the alpha of the buttons'
// groups. The expected alpha comes from the component itself, so tuning that value in the scene
// does not break the test.
TEST(TouchControlsFade, TheControlsStandFaintUntilAFingerTouches) {
    SceneFixture s;
    Level l(s, "Level01");
    auto* fade = s.world.FindComponent<game::TouchControlsFade>();
    ASSERT_NE(fade, nullptr);
    engine::Object* fire = s.world.Find("FireButton");
    engine::Object* stick = s.world.Find("Fixed Joystick");
    ASSERT_TRUE(fire && stick && fire->Get<engine::Group>() && stick->Get<engine::Group>());
    EXPECT_TRUE(fade->faint);
    EXPECT_NEAR(fire->Get<engine::Group>()->alpha, fade->faintAlpha, 1e-6);
    engine::Input& in = s.world.Module<engine::Input>();
    in.SetKey(Key::W, true);
    in.AddMouseMotion({40, 0});
    s.Frames(2);
    EXPECT_TRUE(fade->faint) << "keys and the mouse leave them faint";
    // The finger is already up again when the checks run, so one short touch is enough to bring
    // the controls to full alpha and they stay there after it ends.
    in.TouchDown(3, {640, 100});
    s.Frames(1);
    in.TouchUp(3);
    s.Frames(1);
    EXPECT_FALSE(fade->faint);
    EXPECT_EQ(fire->Get<engine::Group>()->alpha, 1);
    EXPECT_EQ(stick->Get<engine::Group>()->alpha, 1);
}

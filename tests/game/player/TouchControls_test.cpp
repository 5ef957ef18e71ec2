/*
 * Follows touch input from the screen controls to the drawn view. The first tests check the Run
 * button and the look area alone, on a HUD without a player; the MobileScript tests add a player
 * whose script passes the joystick and the look drag to FirstPersonController. Two of them look at
 * what is drawn, because the player moves in fixed steps that do not fall in every frame, while
 * the picture has to change in each one. The last test is separate and checks the camera that
 * sweeps by itself.
 */
#include <cmath>

#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "engine/core/Drawn.h"
#include "engine/ui/Joystick.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"
#include "game/player/scr_camera.h"

using namespace engine;
using playerscenes::Scene;

namespace {

// The touch layout: the move joystick bottom left, the look area over the right half, the Run
// button on top of the look area.
constexpr const char* kHud = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Fixed Joystick", "components": [{"type": "UiRect", "position": [-450, 180], "size": [200, 200]},
     {"type": "Image"}, {"type": "FixedJoystick"}]},
  {"name": "Look", "components": [{"type": "UiRect", "anchor": [1, 0.5], "pivot": [1, 0.5], "size": [640, 720]},
     {"type": "Image"}, {"type": "FixedTouchField"}]},
  {"name": "Run", "components": [{"type": "UiRect", "position": [500, 200]}, {"type": "Image"}, {"type": "FixedButton"}]}]})";

// Takes further objects as plain scene text, and runs one frame so that the controls are set up
// before the first touch.
struct Hud {
    explicit Hud(SceneFixture& s, const std::string& more = "") {
        s.Build(more.empty() ? Scene({kHud}) : Scene({kHud, more}));
        run = s.world.Find("Run")->Get<game::FixedButton>();
        look = s.world.Find("Look")->Get<game::FixedTouchField>();
        s.Frames(1);
    }
    game::FixedButton* run;
    game::FixedTouchField* look;
};

}  // namespace

TEST(FixedButton, HeldFromTheTouchOnItUntilThatTouchEndsAnywhere) {
    SceneFixture s;
    Hud h(s);
    Input& in = s.world.Module<engine::Input>();
    // The button's centre: its position (500, 200) counted from the middle of a 1280 x 720 screen.
    in.TouchDown(0, {1140, 560});
    s.Frames(1);
    EXPECT_TRUE(h.run->Pressed);
    // Far outside the button, so from here on the press depends on the touch that began it and not
    // on where the finger is.
    in.TouchMove(0, {100, 100});
    s.Frames(1);
    EXPECT_TRUE(h.run->Pressed) << "slid off, still down";
    in.TouchUp(0);
    s.Frames(1);
    EXPECT_FALSE(h.run->Pressed) << "lifted elsewhere";
    in.SetMousePosition({1140, 560});
    in.SetMouseButton(0, true);
    s.Frames(1);
    EXPECT_TRUE(h.run->Pressed) << "the mouse presses it too";
}

TEST(FixedTouchField, ReportsTheDragOfEachFrameInScreenPixelsUp) {
    SceneFixture s;
    Hud h(s);
    Input& in = s.world.Module<engine::Input>();
    in.TouchDown(0, {900, 400});
    s.Frames(1);
    EXPECT_TRUE(h.look->Pressed);
    // The frame of the press has no earlier position to compare with, so the distance must be 0
    // and not a jump from some old point.
    EXPECT_EQ(h.look->TouchDist, (Vec2{0, 0}));
    in.TouchMove(0, {910, 380});
    s.Frames(1);
    // Screen y went from 400 to 380, so the sign is flipped on the way: 20 pixels up.
    EXPECT_EQ(h.look->TouchDist, (Vec2{10, 20})) << "a drag up is +y";
    // The distance belongs to one frame. If it were kept, the view would go on turning under a
    // resting finger.
    s.Frames(1);
    EXPECT_EQ(h.look->TouchDist, (Vec2{0, 0})) << "no movement";
    in.TouchMove(0, {880, 400});
    // Move and release land in the same frame, and the release wins: the last 30 pixels are
    // dropped and do not give a final jerk to the view.
    in.TouchUp(0);
    s.Frames(1);
    EXPECT_FALSE(h.look->Pressed);
    EXPECT_EQ(h.look->TouchDist, (Vec2{0, 0})) << "the frame the touch ended";
}

TEST(FixedTouchField, FollowsItsOwnFingerOrTheMouse) {
    SceneFixture s;
    Hud h(s);
    Input& in = s.world.Module<engine::Input>();
    // Another finger first (on the joystick), then the look finger; the first one lifts.
    in.TouchDown(0, {190, 540});
    in.TouchDown(1, {900, 300});
    s.Frames(1);
    in.TouchUp(0);
    in.TouchMove(1, {905, 296});
    s.Frames(1);
    EXPECT_EQ(h.look->TouchDist, (Vec2{5, 4}));
    in.TouchMove(1, {907, 296});
    // The second frame takes up no movement, so the finger is at rest before it lifts and the
    // mouse takes over.
    s.Frames(2);
    in.TouchUp(1);
    s.Frames(1);
    // The mouse pressing it.
    in.SetMousePosition({1000, 500});
    in.SetMouseButton(0, true);
    s.Frames(1);
    // From (1000, 500) to (1004, 497) is 4 right and 3 up, with the same sign rule as for a
    // finger.
    in.SetMousePosition({1004, 497});
    s.Frames(1);
    EXPECT_EQ(h.look->TouchDist, (Vec2{4, 3}));
}

TEST(MobileScript, FeedsTheJoystickAndTheLookAreaIntoTheController) {
    SceneFixture s;
    std::string player = playerscenes::TouchPlayer();
    // Puts MobileScript right after the controller in the component list. The searched text has to
    // match the scene text exactly: if it is not found, insert throws std::out_of_range.
    player.insert(
        player.find(R"({"type": "AudioSource"})"),
        R"({"type": "MobileScript", "MoveJoystick": "Canvas/Fixed Joystick", "TouchField": "Canvas/Look"}, )");
    // The floor and the player go in as one string with a comma between them, which works because
    // Scene only joins text.
    Hud h(s, std::string(playerscenes::kFloor) + ", " + player);
    auto& fpc = *s.world.FindComponent<game::FirstPersonController>();
    Input& in = s.world.Module<engine::Input>();
    in.TouchDown(0, {190, 540});
    in.TouchDown(1, {900, 360});
    s.Frames(1);
    // Half of the 100 pixel radius, hence the 0.5 on the walk axis below.
    in.TouchMove(0, {190, 490});
    in.TouchMove(1, {905, 360});
    // The drag of 5 pixels counts in the first of these frames only, so the heading ends at 10
    // degrees and not at 30.
    s.Frames(3);
    EXPECT_NEAR(fpc.WalkAxis.y, 0.5f, 1e-4);
    EXPECT_NEAR(fpc.WalkAxis.x, 0, 1e-4);
    EXPECT_NEAR(fpc.GetObject().Rotation().EulerAngles().y, 5 * 2, 1e-3) << "5 pixels right at 2 degrees each";
    in.TouchUp(0);
    // The look finger is still down but at rest, so the look axis must be 0 as well.
    s.Frames(2);
    EXPECT_EQ(fpc.WalkAxis, (Vec2{0, 0})) << "the joystick let go";
    EXPECT_EQ(fpc.m_MouseLook.LookAxis, (Vec2{0, 0}));
}

// The keys and the pad walk by the move action itself: the joystick's dead zone is a finger's,
// the stick has its own. The knob still shows the push, through its own settings.
TEST(MobileScript, TheKeysAndThePadWalkByTheMoveActionItself) {
    SceneFixture s;
    std::string hud = kHud;
    const std::string stick = R"({"type": "FixedJoystick"})";
    // Binds the knob to the move action with a dead zone of 0.6, wide enough to swallow a half
    // push. This is what tells the two paths apart below.
    hud.replace(hud.find(stick), stick.size(), R"({"type": "FixedJoystick", "action": "move", "deadZone": 0.6})");
    std::string player = playerscenes::TouchPlayer();
    player.insert(
        player.find(R"({"type": "AudioSource"})"),
        R"({"type": "MobileScript", "MoveJoystick": "Canvas/Fixed Joystick", "TouchField": "Canvas/Look"}, )");
    s.Build(Scene({hud, std::string(playerscenes::kFloor) + ", " + player}));
    s.Frames(1);
    auto& fpc = *s.world.FindComponent<game::FirstPersonController>();
    auto& joystick = *s.world.FindComponent<FixedJoystick>();
    Input& in = s.world.Module<engine::Input>();
    GamepadState pad;
    pad.connected = true;
    pad.axes[std::size_t(PadAxis::LeftY)] = -0.6f;  // half way past the pad's own dead zone
    in.SetPad(0, pad);
    s.Frames(1);
    EXPECT_NEAR(fpc.WalkAxis.y, 0.5f, 1e-4) << "the stick half forward walks at half";
    // The player walks at 0.5 while the knob reads 0, so the walk cannot have come through the
    // joystick.
    EXPECT_EQ(joystick.Direction(), (Vec2{0, 0})) << "inside the knob's dead zone";
    // The pad is cleared first, so that the keys alone make up the next push.
    in.SetPad(0, {});
    in.SetKey(Key::W, true);
    in.SetKey(Key::D, true);
    s.Frames(1);
    // Two keys give about 0.707 on each axis. The keyboard setup's PlayerMovement does not shorten
    // a diagonal like this.
    EXPECT_NEAR(fpc.WalkAxis.Length(), 1, 1e-4) << "a diagonal of two keys is no longer than one";
    EXPECT_NEAR(fpc.WalkAxis.x, fpc.WalkAxis.y, 1e-6);
    // A push of length 1 is beyond the dead zone of 0.6, so the knob moves; Held and Drag speak of
    // fingers and stay empty.
    EXPECT_TRUE(joystick.Pressed()) << "the knob shows the keys";
    EXPECT_FALSE(joystick.Held());
    EXPECT_EQ(joystick.Drag(), (Vec2{0, 0})) << "no finger holds it";
}

namespace {

// The touch setup as the levels order it: the player (controller, then MobileScript) before the
// HUD, so the look area comes last in every frame.
struct TouchLevel {
    // The order of the objects matters: with the HUD last, the look area has its new drag only
    // after the player has had its turn in the frame.
    explicit TouchLevel(SceneFixture& s) {
        std::string player = playerscenes::TouchPlayer();
        player.insert(
            player.find(R"({"type": "AudioSource"})"),
            R"({"type": "MobileScript", "MoveJoystick": "Canvas/Fixed Joystick", "TouchField": "Canvas/Look"}, )");
        s.Build(Scene({playerscenes::kFloor, player, kHud}));
        fpc = s.world.FindComponent<game::FirstPersonController>();
        player_ = &fpc->GetObject();
        camera = player_->Child("Main Camera");
        s.Frames(30);  // settled on the floor
    }
    game::FirstPersonController* fpc;
    Object* player_;
    Object* camera;
};

}  // namespace

TEST(MobileScript, AWalkingPlayerIsDrawnFurtherOnInEveryFrame) {
    SceneFixture s;
    TouchLevel t(s);
    Input& in = s.world.Module<engine::Input>();
    s.Frames(1);  // 31 frames in: the next one runs a step
    // A quick push up on the joystick: down and moved within one frame.
    const float start = t.player_->Position().z;
    in.TouchDown(0, {190, 540});
    // The full radius of 100 pixels, so the player walks at the full 5 units a second.
    in.TouchMove(0, {190, 440});
    const long steps = s.world.StepCount();
    s.Frames(1);
    // If no step ran in this frame the player could not have moved, and the check below would fail
    // for the wrong reason.
    ASSERT_GT(s.world.StepCount(), steps);
    EXPECT_GT(t.player_->Position().z, start) << "this frame's steps walk by this frame's joystick";
    // Lets the walk reach its steady pace, in the drawn place as well, before single frames are
    // compared.
    s.Frames(10);
    float player = DrawnPosition(*t.player_).z, eye = DrawnPosition(*t.camera).z;
    int stillFrames = 0;
    // Covers 0.6 seconds. With six frames that run no step, 30 steps are left, or 50 a second:
    // each moves the player by 0.1, while each drawn frame must show 0.083.
    for (int i = 0; i < 36; ++i) {
        const float truePlace = t.player_->Position().z;
        s.Frames(1);
        // The true place stays exactly the same in a frame without a step, which is how such
        // frames are counted.
        stillFrames += t.player_->Position().z == truePlace;
        const float nowPlayer = DrawnPosition(*t.player_).z, nowEye = DrawnPosition(*t.camera).z;
        // 5 units a second: 1/12 a frame.
        EXPECT_NEAR(nowPlayer - player, 5.0f / 60, 1e-3) << "frame " << i;
        EXPECT_GT(nowEye, eye) << "the view moves on too, frame " << i;
        player = nowPlayer;
        eye = nowEye;
    }
    EXPECT_EQ(stillFrames, 6) << "one frame in six runs no step";
}

TEST(MobileScript, TheLookTurnsTheDrawnViewInTheFrameOfTheDrag) {
    SceneFixture s;
    TouchLevel t(s);
    Input& in = s.world.Module<engine::Input>();
    Vec2 finger{900, 360};
    // The press reports no distance, so heading and pitch both start from 0.
    in.TouchDown(1, finger);
    s.Frames(1);
    float heading = 0, pitch = 0;  // degrees; the controller's sensitivities are 2 a pixel
    for (int i = 0; i < 10; ++i) {
        // Up, level, down in turn, so the pitch stays between -2 and 0 degrees while the heading
        // gains 6 a frame and ends at 60.
        const Vec2 drag{3, float(i % 3) - 1};  // right, and up or down a little (y down)
        finger += drag;
        in.TouchMove(1, finger);
        s.Frames(1);
        heading += drag.x * 2;
        pitch += drag.y * 2;  // a drag down on the screen tilts the view down
        const Quat expected = Quat::Euler(pitch, heading, 0);
        // Compares directions and not angles, which avoids trouble with wrapping. Ten frames
        // include one without a step, so a look applied only in steps would lag behind here.
        const Vec3 forward = DrawnRotation(*t.camera) * Vec3::Forward(), want = expected * Vec3::Forward();
        EXPECT_NEAR(forward.x, want.x, 1e-4) << "frame " << i;
        EXPECT_NEAR(forward.y, want.y, 1e-4) << "frame " << i;
        EXPECT_NEAR(forward.z, want.z, 1e-4) << "frame " << i;
    }
}

TEST(scr_camera, SweepsTheHeadingOnRealTimeAndKeepsPitchAndRoll) {
    struct Case {
        float amount;
        float timeScale;
        const char* what;
    };
    // The paused case expects the same sweep as the running one, because the camera goes by real
    // time and not by the scaled game time.
    for (const Case& c : {Case{0, 1, "no sweep"}, Case{2, 1, "sweeping"}, Case{2, 0, "paused"}}) {
        SceneFixture s;
        s.Build(R"({"objects": [{"name": "Cam", "rotation": [20, 30, 5], "components": [{"type": "scr_camera"}]}]})");
        Object& cam = *s.world.Find("Cam");
        cam.Get<game::scr_camera>()->rotate_amount = c.amount;
        s.world.SetTimeScale(c.timeScale);
        float expected = 30;
        for (int i = 0; i < 90; ++i) {
            s.Frames(1);
            // Repeats the sweep frame by frame: the sine of the real time after the frame, times
            // the amount, added as degrees. It is not scaled by the frame's length, so the result
            // depends on the number of frames.
            expected += std::sin(float(s.world.RealTime())) * c.amount;
        }
        Vec3 e = cam.localRotation.EulerAngles();
        EXPECT_NEAR(e.x, 20, 1e-2) << c.what;
        EXPECT_NEAR(e.z, 5, 1e-2) << c.what;
        // The expected heading is never wrapped, while the one read back may be. The remainder
        // takes out full turns: 365 against 5 gives 0.
        EXPECT_NEAR(std::remainder(e.y - expected, 360.0f), 0, 0.05f) << c.what;
    }
}

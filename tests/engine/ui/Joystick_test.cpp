/*
 * Drives on-screen joysticks with touches, the mouse and a script, and checks the value they
 * report and where their graphics end up. Input is queued on the Input module and takes effect
 * when the fixture steps a frame, so the number of events put before a step is part of what is
 * tested. Values run from -1 to 1 with up positive, while screen and UI positions have y growing
 * downwards, hence the flipped signs. Each case builds its scene anew, so no press carries over.
 */
#include "SceneFixture.h"
#include "engine/tools/Script.h"
#include "engine/ui/Joystick.h"

using namespace engine;

namespace {

// A fixed joystick of radius 100 centred at (340, 460), its handle inside, and a variable one
// over the right half of the screen with a background of radius 50.
constexpr const char* kSticks = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Fixed", "components": [{"type": "UiRect", "position": [-300, 100], "size": [200, 200]}, {"type": "Image"},
     {"type": "FixedJoystick", "handle": "Canvas/Fixed/Knob"}],
   "children": [{"name": "Knob", "components": [{"type": "UiRect", "size": [60, 60]}, {"type": "Image", "raycastTarget": false}]}]},
  {"name": "Area", "components": [{"type": "UiRect", "anchor": [1, 0.5], "pivot": [1, 0.5], "size": [640, 720]},
     {"type": "Image"}, {"type": "VariableJoystick", "background": "Canvas/Area/Ring"}],
   "children": [{"name": "Ring", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image", "raycastTarget": false}]}]}
]}]})";

// The screen is 1280 by 720 with its middle at (640, 360); the joystick's position (-300, 100)
// from there gives (340, 460).
const Vec2 kCentre{340, 460};

}  // namespace

// Presses the exact centre, moves by the offset a frame later and compares the reading. Pressing
// at the centre first means that the value comes from the move alone.
TEST(Joystick, ReadsThePointerOffsetWithDeadZoneAxesAndSnapping) {
    struct Case {
        Vec2 offset;  // screen pixels from the centre (y down)
        // Measured on the 0 to 1 scale of the value, not in pixels: with 0.1, an offset of 8
        // pixels out of 100 is dropped and 12 is kept.
        float deadZone;
        JoystickAxes axes;
        bool snap;
        // The reading, y up. The handle check below uses it too, scaled by the radius.
        Vec2 expected;
        const char* what;
    };
    const JoystickAxes both = JoystickAxes::Both;
    // The offset is divided by the radius of 100 and y is flipped: (300, 400) becomes (3, -4), of
    // length 5, and is cut to (0.6, -0.8). Outside the dead zone the value is not rescaled, so 12
    // pixels read 0.12. Snapping turns each axis into -1, 0 or 1, and a diagonal gives (1, 1),
    // which is longer than 1.
    for (const Case& c : {Case{{50, 0}, 0, both, false, {0.5f, 0}, "half right"},
                          Case{{0, -50}, 0, both, false, {0, 0.5f}, "up on screen is positive"},
                          Case{{300, 400}, 0, both, false, {0.6f, -0.8f}, "cut to length 1"},
                          Case{{8, 0}, 0.1f, both, false, {0, 0}, "inside the dead zone"},
                          Case{{12, 0}, 0.1f, both, false, {0.12f, 0}, "just outside it"},
                          Case{{50, -50}, 0, JoystickAxes::Horizontal, false, {0.5f, 0}, "horizontal only"},
                          Case{{50, -50}, 0, JoystickAxes::Vertical, false, {0, 0.5f}, "vertical only"},
                          Case{{80, -20}, 0, both, true, {1, 0}, "snapped: nearly sideways"},
                          Case{{60, -60}, 0, both, true, {1, 1}, "snapped: diagonal"},
                          Case{{10, 80}, 0, both, true, {0, -1}, "snapped: nearly down"}}) {
        SceneFixture s;
        s.Build(kSticks);
        auto& stick = *s.world.Find("Fixed")->Get<FixedJoystick>();
        // The settings are changed on the built component before the first frame with input.
        stick.deadZone = c.deadZone;
        stick.axisOptions = c.axes;
        stick.snapX = stick.snapY = c.snap;
        s.world.Module<engine::Input>().TouchDown(4, kCentre);
        s.Frames(1);
        s.world.Module<engine::Input>().TouchMove(4, kCentre + c.offset);
        s.Frames(1);
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-4) << c.what;
        // The handle shows the value.
        Vec2 knob = s.world.Find("Knob")->Get<UiRect>()->position;
        // The handle sits at the value times the radius, so a cut or snapped value shows there as
        // well, not the raw finger position: an offset of (300, 400) puts it at (60, 80).
        EXPECT_NEAR(knob.x, c.expected.x * 100, 1e-2) << c.what;
        EXPECT_NEAR(knob.y, -c.expected.y * 100, 1e-2) << c.what;
    }
}

// Follows one press from start to end while a second finger comes and goes, then repeats it with
// the mouse.
TEST(Joystick, PressedFollowsTheFingerThatWentDownOnIt) {
    SceneFixture s;
    s.Build(kSticks);
    auto& stick = *s.world.Find("Fixed")->Get<FixedJoystick>();
    Input& in = s.world.Module<engine::Input>();
    EXPECT_FALSE(stick.Pressed());
    // Thirty pixels above the centre is 0.3 of the radius, and up counts as positive.
    in.TouchDown(1, kCentre + Vec2{0, -30});
    s.Frames(1);
    EXPECT_TRUE(stick.Pressed());
    EXPECT_NEAR(stick.Vertical(), 0.3f, 1e-4);
    // A second finger on it takes nothing over; the first one, dragged far off, still steers.
    in.TouchDown(2, kCentre + Vec2{40, 0});
    // This point is 560 pixels right of the centre and already over the other joystick's area. The
    // finger stays with the joystick it went down on, and the value is cut to 1.
    in.TouchMove(1, {900, 460});
    s.Frames(1);
    EXPECT_NEAR(stick.Horizontal(), 1, 1e-4);
    // Lifting the finger that does not steer must not release the joystick. Letting go takes the
    // first finger's release, further down.
    in.TouchUp(2);
    s.Frames(2);
    EXPECT_TRUE(stick.Pressed());
    in.TouchUp(1);
    s.Frames(1);
    EXPECT_FALSE(stick.Pressed());
    EXPECT_EQ(stick.Direction(), (Vec2{0, 0})) << "back to rest when let go";
    // The mouse works it too.
    in.SetMousePosition(kCentre);
    // The button goes down with the mouse at the centre, and the move comes a frame later, so 25
    // pixels to the left read -0.25.
    in.SetMouseButton(0, true);
    s.Frames(1);
    in.SetMousePosition(kCentre + Vec2{-25, 0});
    s.Frames(1);
    EXPECT_TRUE(stick.Pressed());
    EXPECT_NEAR(stick.Horizontal(), -0.25f, 1e-4);
}

TEST(Joystick, AQuickSwipeThatStartsOnItGrabsIt) {
    // The pointer goes down on the joystick and moves off it before the frame that sees it.
    enum class Way { Finger, Mouse, Script };
    // The way the input arrives, the point the pointer has reached when the frame runs, and the
    // reading expected in that same frame.
    struct Case {
        Way way;
        Vec2 to;
        Vec2 expected;
        const char* what;
    };
    // Expected values are worked out from the end point: (640, 460) is 300 pixels right and cut to
    // 1, 60 pixels below the centre gives -0.6, and (340, 100) is 360 pixels above and cut to 1.
    for (const Case& c : {Case{Way::Finger, {640, 460}, {1, 0}, "a finger swiped far right"},
                          Case{Way::Finger, kCentre + Vec2{0, 60}, {0, -0.6f}, "a finger within it"},
                          Case{Way::Mouse, {340, 100}, {0, 1}, "the mouse swiped far up"},
                          Case{Way::Script, {640, 460}, {1, 0}, "a script's touch down and move"}}) {
        SceneFixture s;
        s.Build(kSticks);
        auto& stick = *s.world.Find("Fixed")->Get<FixedJoystick>();
        s.Frames(1);
        Input& in = s.world.Module<engine::Input>();
        // Ten pixels off the centre on purpose: if the press position were read in place of the
        // moved one, the horizontal value would be 0.1.
        const Vec2 down = kCentre + Vec2{10, 0};
        if (c.way == Way::Finger) {
            // Down and move are queued with no frame between them. The joystick has to be grabbed
            // by where the finger went down but read where it is now.
            in.TouchDown(2, down);
            in.TouchMove(2, c.to);
            s.Frames(1);
        } else if (c.way == Way::Mouse) {
            in.SetMousePosition(down);
            // The button is pressed between the two positions, so the place of the press has to be
            // remembered apart from the latest mouse position.
            in.SetMouseButton(0, true);
            in.SetMousePosition(c.to);
            s.Frames(1);
        } else {
            engine::Script script;
            std::string error;
            // The same press point as above, (350, 460), written as script commands. The frames
            // command at the end makes the events take effect.
            const std::string text = "touch down 2 350 460\ntouch move 2 " + std::to_string(c.to.x) + " " +
                                     std::to_string(c.to.y) + "\nframes 1\n";
            ASSERT_TRUE(script.Parse(text, "t.script", error)) << error;
            // The script does not step the fixture directly; its frame comes from this callback,
            // the one place in this branch where a frame is run.
            engine::Script::Host host{&s.world,
                                      SceneFixture::kFrameTime,
                                      [&] {
                                          s.Frames(1);
                                          return true;
                                      },
                                      {}};
            ASSERT_TRUE(script.Run(host, error)) << error;
        }
        EXPECT_TRUE(stick.Pressed()) << c.what;
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-4) << c.what << ": the moved position, this frame";
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-4) << c.what;
        EXPECT_NEAR(s.world.Find("Knob")->Get<UiRect>()->position.x, c.expected.x * 100, 1e-2) << c.what;
    }
}

// Checks that the background ring appears under the press, follows or stays by type, and hides
// again on release.
TEST(VariableJoystick, FloatingAndDynamicBackgroundsFollowThePress) {
    struct Case {
        JoystickType type;
        Vec2 drag;
        // Where the ring's middle must be after the drag, in screen pixels.
        Vec2 ringCentre;
        Vec2 value;
        const char* what;
    };
    const Vec2 press{1000, 300};
    // The ring's radius is 50. A drag of 150 is 100 beyond it: floating leaves the ring at x =
    // 1000, dynamic pulls it on to 1100, and both read a full 1. A drag of 30 stays inside, so the
    // ring does not move and the value is 30 / 50 = 0.6, negative for down.
    for (const Case& c : {Case{JoystickType::Floating, {150, 0}, press, {1, 0}, "floating: stays where pressed"},
                          Case{JoystickType::Dynamic, {150, 0}, press + Vec2{100, 0}, {1, 0}, "dynamic: dragged along"},
                          Case{JoystickType::Dynamic, {0, 30}, press, {0, -0.6f}, "dynamic within the threshold"}}) {
        SceneFixture s;
        s.Build(kSticks);
        auto& stick = *s.world.Find("Area")->Get<VariableJoystick>();
        stick.joystickType = c.type;
        Object& ring = *s.world.Find("Area")->Child("Ring");
        s.Frames(1);
        EXPECT_FALSE(ring.ShownSelf()) << c.what << ": hidden until pressed";
        s.world.Module<engine::Input>().TouchDown(7, press);
        s.Frames(1);
        EXPECT_TRUE(ring.ShownSelf()) << c.what;
        s.world.Module<engine::Input>().TouchMove(7, press + c.drag);
        s.Frames(1);
        // Measured as a screen rectangle, because the press is in screen pixels while the ring's
        // own position is relative to its parent.
        Vec2 centre = ring.Get<UiRect>()->ScreenRect().Center();
        EXPECT_NEAR(centre.x, c.ringCentre.x, 1e-2) << c.what;
        EXPECT_NEAR(centre.y, c.ringCentre.y, 1e-2) << c.what;
        EXPECT_NEAR(stick.Horizontal(), c.value.x, 1e-4) << c.what;
        EXPECT_NEAR(stick.Vertical(), c.value.y, 1e-4) << c.what;
        s.world.Module<engine::Input>().TouchUp(7);
        s.Frames(1);
        EXPECT_FALSE(ring.ShownSelf()) << c.what << ": hidden again";
    }
}

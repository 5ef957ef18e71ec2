/*
 * Drives the input state as a window loop would: raw key, mouse, touch and pad changes go in,
 * BeginFrame turns them into the state of one frame, and the queries read that. Down and up edges,
 * like mouse movement, last until the next BeginFrame, while held state stays until it is
 * released. Actions reach keys, mouse and pads through the bindings, whereas virtual buttons are
 * looked up by name alone.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

// The key is set once and stays held over later frames without further calls. Each edge shows in
// the one frame after the change, and the next BeginFrame clears it.
TEST(Input, KeysHaveDownHeldAndUpEdges) {
    Input in;
    in.SetKey(Key::LeftShift, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::LeftShift));
    EXPECT_TRUE(in.GetKey(Key::LeftShift));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::LeftShift));
    EXPECT_TRUE(in.GetKey(Key::LeftShift));
    in.SetKey(Key::LeftShift, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::LeftShift));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::LeftShift));
}

TEST(Input, KeyNamesFollowSdl) {
    EXPECT_EQ(engine::KeyFromName("Left Shift"), Key::LeftShift);
    EXPECT_EQ(engine::KeyFromName("Escape"), Key::Escape);
    // The lookup is case-sensitive and answers Unknown for a name it does not find.
    EXPECT_EQ(engine::KeyFromName("escape"), Key::Unknown);
    EXPECT_EQ(engine::KeyName(Key::Space), "Space");
}

TEST(Input, MoveAndLookFromKeysAndMouse) {
    using engine::Action;
    using engine::Vec2;
    struct Case {
        Key key;
        Vec2 move;
    };
    // The cases mix letters and arrows because move has both sets bound by default. Either gives a
    // vector of length 1, with y forward and x to the right.
    for (auto c : {Case{Key::W, {0, 1}}, Case{Key::Down, {0, -1}}, Case{Key::A, {-1, 0}}, Case{Key::Right, {1, 0}}}) {
        Input in;
        in.SetKey(c.key, true);
        in.BeginFrame();
        EXPECT_EQ(in.ActionVector(Action::Move), c.move) << engine::KeyName(c.key);
    }
    Input in;
    in.SetKey(Key::A, true);
    in.SetKey(Key::D, true);
    // Pointer motion arrives with y growing down the screen and look has y growing upward, so -20
    // comes out as 20.
    in.AddMouseMotion({10, -20});
    in.BeginFrame();
    EXPECT_EQ(in.ActionVector(Action::Move).x, 0) << "opposite keys cancel";
    EXPECT_EQ(in.ActionVector(Action::Look), (Vec2{10, 20})) << "upward pointer movement is positive";
    in.BeginFrame();
    EXPECT_EQ(in.ActionVector(Action::Look), (Vec2{0, 0})) << "movement lasts one frame";
}

// A virtual button is whatever its name's setter holds; the actions' keys are not among them.
TEST(Input, VirtualButtonsAreHeldByTheirName) {
    Input in;
    in.SetVirtualButton("Jump", true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_FALSE(in.GetButton("Crouch")) << "a name nothing set";
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    // The button is let go in the same frame as Space goes down. If the two shared state, the
    // button would still read as pressed.
    in.SetVirtualButton("Jump", false);
    in.SetKey(Key::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(engine::Action::Jump));
    EXPECT_FALSE(in.GetButtonDown("Jump")) << "Space is the jump action, not the button of that name";
    EXPECT_FALSE(in.GetButton("Jump"));
}

// BeginFrame moves a touch on by one phase at a time. An ended touch stays listed for one frame so
// that readers can see it lift, and is dropped by the next.
TEST(Input, TouchesGoThroughTheirPhases) {
    Input in;
    in.TouchDown(3, {100, 100});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    in.TouchMove(3, {110, 95});
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    // The delta is measured from the last frame's position: 110 - 100 = 10 and 95 - 100 = -5.
    EXPECT_EQ(in.Touches()[0].delta, (engine::Vec2{10, -5}));
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.TouchUp(3);
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

// A move that arrives before the first frame must not replace the place where the touch started,
// or a drag would seem to begin in the wrong spot. The delta counts from there: 180 - 100 = 80 and
// 560 - 600 = -40.
TEST(Input, ATouchThatMovedBeforeItsFirstFrameBeginsWhereItWentDown) {
    Input in;
    in.TouchDown(2, {100, 600});
    in.TouchMove(2, {180, 560});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.Touches()[0].downPosition, (engine::Vec2{100, 600}));
    EXPECT_EQ(in.Touches()[0].position, (engine::Vec2{180, 560}));
    EXPECT_EQ(in.Touches()[0].delta, (engine::Vec2{80, -40}));
    // The mouse likewise.
    in.SetMousePosition({10, 20});
    // The order of these calls matters: the press records the pointer position of that moment,
    // (10, 20), and the later move changes only the current one.
    in.SetMouseButton(0, true);
    in.SetMousePosition({50, 20});
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MouseDownPosition(), (engine::Vec2{10, 20}));
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{50, 20}));
}

// A tap shorter than a frame is spread over two: the lift is held back so that Began is seen
// first, and Ended follows in the next frame without any new event.
TEST(Input, TouchDownAndUpBetweenFramesStillShows) {
    Input in;
    in.TouchDown(1, {5, 5});
    in.TouchUp(1);
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

namespace {

// A pad state starts out unconnected, so each test pad needs the flag set.
engine::GamepadState Plugged() {
    engine::GamepadState p;
    p.connected = true;
    return p;
}

}  // namespace

// The pad feeds the same axes and buttons as the keys: its stick past the dead zone, its
// buttons and triggers, whichever of two pads pushes further, nothing once it is unplugged.
TEST(Input, APadFeedsTheActionsBesideTheKeys) {
    using engine::Action;
    using engine::PadAxis;
    using engine::PadButton;
    Input in;
    auto pad = Plugged();
    // The raw stick axis is negative when pushed up, and the move action turns it into a y of +1.
    pad.axes[std::size_t(PadAxis::LeftY)] = -1;  // pushed up: forward
    pad.buttons[std::size_t(PadButton::A)] = true;
    pad.axes[std::size_t(PadAxis::RightTrigger)] = 0.8f;
    in.SetPad(0, pad);
    auto second = Plugged();
    second.buttons[std::size_t(PadButton::B)] = true;
    second.axes[std::size_t(PadAxis::RightTrigger)] = 0.3f;  // less than the first pad's
    // Slot 1 stays empty, so pads need not fill the slots in order.
    in.SetPad(2, second);
    in.SetKey(Key::D, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::Jump));
    EXPECT_TRUE(in.GetAction(Action::Fire)) << "the trigger past half way";
    EXPECT_FALSE(in.GetAction(Action::Aim));
    EXPECT_TRUE(in.GetAction(Action::Crouch)) << "the second pad's button";
    EXPECT_NEAR(in.Pad().Axis(PadAxis::RightTrigger), 0.8f, 1e-6) << "the pad that pushes further";
    EXPECT_NEAR(in.ActionVector(Action::Move).y, 1, 1e-5);
    // Key and stick are joined per axis and the result is not scaled back to length 1: it is about
    // (1, 1) here.
    EXPECT_EQ(in.ActionVector(Action::Move).x, 1) << "D beside the stick";
    in.BeginFrame();
    EXPECT_FALSE(in.GetActionDown(Action::Jump)) << "held, not pressed again";
    // An empty state means no pad. What it held counts as released, so the up edge of jump appears
    // although no button event came.
    in.SetPad(0, {});
    in.SetPad(2, {});
    in.SetKey(Key::D, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionUp(Action::Jump)) << "unplugging lets go";
    EXPECT_EQ(in.ActionVector(Action::Move).y, 0);
    EXPECT_FALSE(in.AnyPadConnected());

    pad.axes = {};
    // Both axes at 0.14 make a push of about 0.198 in length (the root of 0.0392), which must
    // still count as rest.
    pad.axes[std::size_t(PadAxis::LeftX)] = 0.14f;
    pad.axes[std::size_t(PadAxis::LeftY)] = 0.14f;
    in.SetPad(0, pad);
    in.BeginFrame();
    EXPECT_EQ(in.ActionVector(Action::Move).x, 0) << "inside the dead zone";
}

TEST(Input, TheStickLooksAtItsSpeedBesideTheMouse) {
    Input in;  // no world: 1/60 s frames
    auto pad = Plugged();
    pad.axes[std::size_t(engine::PadAxis::RightX)] = 1;
    in.SetPad(0, pad);
    in.AddMouseMotion({30, 10});
    in.BeginFrame();
    const engine::Vec2 look = in.ActionVector(engine::Action::Look);
    // The mouse adds its pixels as they are, while the stick is a speed per second and so adds a
    // sixtieth of it in this frame.
    EXPECT_NEAR(look.x, 30 + Input::kStickLookPixels / 60, 1e-3);
    EXPECT_NEAR(look.y, -10, 1e-4) << "down on screen looks down";
}

// A menu that used Escape takes it from everyone else for the frame: the pause sees nothing.
TEST(Input, AConsumedPressReachesNoOtherAction) {
    Input in;
    in.SetKey(Key::Escape, true);
    in.BeginFrame();
    ASSERT_TRUE(in.GetActionDown(engine::Action::Pause));
    // Back and pause share Escape by default. Consuming goes by the key behind the action, so the
    // press disappears for pause and for direct key queries too, but the held state remains.
    in.Consume(engine::Action::Back);
    EXPECT_FALSE(in.GetActionDown(engine::Action::Pause));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetAction(engine::Action::Pause)) << "still held";
}

TEST(Input, RebindingMovesWhatTheAxesRead) {
    Input in;
    std::string error;
    ASSERT_TRUE(in.GetBindings().Rebind(engine::Action::Move, 0, "I/J/K/L", error)) << error;
    in.SetKey(Key::W, true);
    in.SetKey(Key::I, true);
    in.BeginFrame();
    EXPECT_EQ(in.ActionVector(engine::Action::Move).y, 1) << "I, not W";
    // W is still held here, so a y of 0 shows that the replaced keys are no longer read at all.
    in.SetKey(Key::I, false);
    in.BeginFrame();
    EXPECT_EQ(in.ActionVector(engine::Action::Move).y, 0);
}

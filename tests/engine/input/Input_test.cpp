#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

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
    EXPECT_EQ(engine::KeyFromName("escape"), Key::Unknown);
    EXPECT_EQ(engine::KeyName(Key::Space), "Space");
}

TEST(Input, AxesFromKeysAndMouse) {
    struct Case { Key key; const char* axis; float value; };
    for (auto c : {Case{Key::W, "Vertical", 1}, Case{Key::Down, "Vertical", -1}, Case{Key::A, "Horizontal", -1},
                   Case{Key::Right, "Horizontal", 1}}) {
        Input in;
        in.SetKey(c.key, true);
        in.BeginFrame();
        EXPECT_EQ(in.GetAxis(c.axis), c.value) << c.axis;
    }
    Input in;
    in.SetKey(Key::A, true);
    in.SetKey(Key::D, true);
    in.AddMouseMotion({10, -20});
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), 0) << "opposite keys cancel";
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 1);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 2) << "upward pointer movement is positive";
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0) << "movement lasts one frame";
    EXPECT_EQ(in.GetAxis("Unknown"), 0);
}

TEST(Input, JumpIsSpaceOrTheOnScreenButton) {
    Input in;
    in.SetVirtualButton("Jump", true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    in.SetVirtualButton("Jump", false);
    in.SetKey(Key::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonDown("Jump"));
}

TEST(Input, TouchesGoThroughTheirPhases) {
    Input in;
    in.TouchDown(3, {100, 100});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    in.TouchMove(3, {110, 95});
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.Touches()[0].delta, (engine::Vec2{10, -5}));
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.TouchUp(3);
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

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
    in.SetMouseButton(0, true);
    in.SetMousePosition({50, 20});
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MouseDownPosition(), (engine::Vec2{10, 20}));
    EXPECT_EQ(in.MousePosition(), (engine::Vec2{50, 20}));
}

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

// The game's input names: the axes are parts of the move and look actions, "Jump" is the jump
// action beside the on-screen JUMP button.
#include <gtest/gtest.h>

#include "game/common/InputNames.h"
#include "game/common/Names.h"

using engine::Input;
using engine::Key;

TEST(InputNames, TheAxesReadTheMoveAndLookActions) {
    struct Case {
        Key key;
        const char* axis;
        float value;
    };
    for (auto c : {Case{Key::W, game::Axis::VERTICAL, 1}, Case{Key::Down, game::Axis::VERTICAL, -1},
                   Case{Key::A, game::Axis::HORIZONTAL, -1}, Case{Key::Right, game::Axis::HORIZONTAL, 1}}) {
        Input in;
        in.SetKey(c.key, true);
        in.BeginFrame();
        EXPECT_EQ(game::GetAxis(in, c.axis), c.value) << c.axis;
    }
    Input in;
    in.AddMouseMotion({10, -20});
    engine::GamepadState pad;
    pad.connected = true;
    pad.axes[std::size_t(engine::PadAxis::RightX)] = 1;
    in.SetPad(0, pad);
    in.BeginFrame();
    // No world: 1/60 s frames, so the stick adds its share of a second's look.
    EXPECT_NEAR(game::GetAxis(in, game::MouseAxis::MOUSE_X), (10 + Input::kStickLookPixels / 60) * 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(game::GetAxis(in, game::MouseAxis::MOUSE_Y), 2) << "0.1 a pixel, upward movement positive";
    EXPECT_EQ(game::GetAxis(in, "Unknown"), 0);
}

TEST(InputNames, JumpIsSpaceThePadOrTheOnScreenButton) {
    Input in;
    in.SetVirtualButton(game::buttonName::kJump, true);
    in.BeginFrame();
    EXPECT_TRUE(game::GetButtonDown(in, game::buttonName::kJump)) << "the JUMP button";
    in.BeginFrame();
    EXPECT_FALSE(game::GetButtonDown(in, game::buttonName::kJump));
    EXPECT_TRUE(game::GetButton(in, game::buttonName::kJump));
    in.SetVirtualButton(game::buttonName::kJump, false);
    in.SetKey(Key::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(game::GetButtonDown(in, game::buttonName::kJump)) << "Space";
    in.SetKey(Key::Space, false);
    in.BeginFrame();
    engine::GamepadState pad;
    pad.connected = true;
    pad.buttons[std::size_t(engine::PadButton::A)] = true;
    in.SetPad(0, pad);
    in.BeginFrame();
    EXPECT_TRUE(game::GetButtonDown(in, game::buttonName::kJump)) << "the pad's A";
    // A name outside the table is its virtual button alone.
    EXPECT_FALSE(game::GetButton(in, "Fire1"));
    in.SetVirtualButton("Fire1", true);
    in.BeginFrame();
    EXPECT_TRUE(game::GetButtonDown(in, "Fire1"));
}

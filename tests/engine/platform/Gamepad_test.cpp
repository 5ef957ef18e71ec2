// Gamepads through SDL's game controller interface, with SDL's virtual joystick as the pad.
#include "engine/platform/Gamepad.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace {

// Reads SDL's events into the pads and the input, as the window's poll does.
void Poll(engine::Gamepads& pads, engine::Input& input) {
    // The order matters: events update the pads, Feed hands their state to the input, and
    // BeginFrame then works out which actions went down or up.
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.HandleEvent(e);
    pads.Feed(input);
    input.BeginFrame();
}

}  // namespace

TEST(Gamepads, AVirtualPadPlugsDrivesTheActionsAndUnplugs) {
    engine::Gamepads pads;
    std::string error;
    // Where SDL cannot open its controllers, the test is skipped instead of failing.
    if (!pads.Open({}, error)) GTEST_SKIP() << error;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // Attached after Open, so the pad has to be picked up from SDL's event and not from a scan at
    // the start.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    engine::Input input;
    Poll(pads, input);
    ASSERT_EQ(pads.Count(), 1) << "plugged in while the game runs";
    EXPECT_TRUE(input.AnyPadConnected());

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL's stick axes are negative upwards, so the lowest value must come out as +1 on Move's y.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Poll(pads, input);
    EXPECT_TRUE(input.GetActionDown(engine::Action::Jump));
    EXPECT_TRUE(input.GetAction(engine::Action::Fire)) << "the right trigger";
    EXPECT_NEAR(input.ActionVector(engine::Action::Move).y, 1, 1e-3) << "the stick pushed up walks forward";

    // Plain data the recorder can copy: what the pad shows is in the slot.
    EXPECT_TRUE(input.RawPad(0).Button(engine::PadButton::A));
    pads.Rumble({0.5f, 0.5f, 0.1});  // a virtual pad has no motors: nothing happens, nothing breaks

    // This handle belongs to the test and is closed before the device is detached.
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Poll(pads, input);
    EXPECT_EQ(pads.Count(), 0) << "unplugged";
    EXPECT_FALSE(input.AnyPadConnected());
    // The test never released the button, so the release has to come from the unplugging itself.
    EXPECT_TRUE(input.GetActionUp(engine::Action::Jump)) << "an unplugged pad lets go of its buttons";
}

TEST(Gamepads, BadMappingLinesAreLoggedAndSkipped) {
    engine::Gamepads pads;
    std::string error;
    if (!pads.Open({}, error)) GTEST_SKIP() << error;
    // Emptied so that the count below covers only what AddMappings logs.
    engine::ClearLog();
    const char* text =
        "# mappings for tests\n"
        "03000000d0160000aaaa000000000000,Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\r\n"
        "this is no mapping\n"
        "\n"
        "03000000d0160000bbbb000000000000,Other Pad,a:b0,platform:Windows,\n";
    // Two lines are well formed but name different platforms, and just one is counted, with
    // nothing logged for the other. The malformed line is reported as 3 because numbering starts
    // at 1 and includes the comment line.
    EXPECT_EQ(engine::Gamepads::AddMappings(text, "gamecontrollerdb.txt"), 1);
    ASSERT_EQ(engine::LoggedLines().size(), 1u);
    EXPECT_NE(engine::LoggedLines()[0].find("gamecontrollerdb.txt:3:"), std::string::npos) << engine::LoggedLines()[0];
}

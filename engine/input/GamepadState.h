#pragma once
// What one gamepad shows in a frame, as plain data: the platform writes it into the input, a
// script can too, and a recorder can copy it whole. Buttons and axes follow SDL's game
// controller layout (its button and axis order).
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStickPress,
    RightStickPress,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct GamepadState {
    static constexpr std::size_t kButtons = std::size_t(PadButton::Count);
    static constexpr std::size_t kAxes = std::size_t(PadAxis::Count);
    bool connected = false;
    std::array<bool, kButtons> buttons{};
    // Sticks -1..1 with y down (pushed up reads -1), as SDL gives them; triggers 0..1.
    std::array<float, kAxes> axes{};

    bool Button(PadButton b) const { return buttons[std::size_t(b)]; }
    float Axis(PadAxis a) const { return axes[std::size_t(a)]; }
};

// "A", "Start", "DpadUp", "LeftStickPress"; Count for an unknown name.
PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton b);
// "LeftX", "RightTrigger"; Count for an unknown name.
PadAxis PadAxisFromName(std::string_view name);

}  // namespace engine

#pragma once
// What the touch setups walk by. A finger (or a script's pointer) on the move joystick steers
// while it holds it; otherwise the move action's devices (the keys, a pad's stick) steer directly,
// on a joystick whose knob shows that action (its `action` "move"). The knob follows the same
// devices on its own, for the picture.
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"

namespace game {

// This frame's walk input, each axis -1..1 and at most 1 long.
engine::Vec2 MoveInput(const engine::Input& in, engine::Joystick& stick);
// A finger holds the joystick or the devices push the move action (Run's partner).
bool MoveHeld(const engine::Input& in, engine::Joystick& stick);

}  // namespace game

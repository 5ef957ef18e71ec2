#pragma once
// The input names the components ask for ("Horizontal", "Mouse X", "Jump") and what answers them.
// An axis is one part of an action's vector; a button is its action beside the on-screen (or
// scripted) virtual button of the same name, so the JUMP button and Space both jump.
#include <string_view>

#include "engine/input/Input.h"

namespace game {

namespace buttonName {
constexpr const char* kJump = "Jump";
}  // namespace buttonName

// Axis::HORIZONTAL, VERTICAL: the move action, -1..1. MouseAxis::MOUSE_X, MOUSE_Y: the look
// action at 0.1 a pixel (the mouse's motion, or the stick's share), y up. 0 for another name.
float GetAxis(const engine::Input& in, std::string_view name);
// Held now, went down this frame. A name outside the table is its virtual button alone.
bool GetButton(const engine::Input& in, std::string_view name);
bool GetButtonDown(const engine::Input& in, std::string_view name);

}  // namespace game

/*
 * Takes the walk input from an on-screen joystick; with none set the input is zero, while gravity
 * and jumping go on.
 */
#include "game/player/PlayerMovementMobile.h"

#include "engine/core/Object.h"

namespace game {

void PlayerMovementMobile::Describe(engine::Fields& f) {
    PlayerMovement::Describe(f);
    f.Designer("variableJoystick", variableJoystick);
}

engine::Vec2 PlayerMovementMobile::ReadInput() {
    if (!variableJoystick) return {};
    return {variableJoystick->Horizontal(), variableJoystick->Vertical()};
}

}  // namespace game

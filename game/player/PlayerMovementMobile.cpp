/*
 * Replaces only the source of PlayerMovement's walk input; with no joystick set there is none,
 * while gravity and jumping go on in the base class.
 */
#include "game/player/PlayerMovementMobile.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/player/MoveInput.h"

namespace game {

void PlayerMovementMobile::Describe(engine::Fields& f) {
    PlayerMovement::Describe(f);
    f.Designer("variableJoystick", variableJoystick);
}

engine::Vec2 PlayerMovementMobile::ReadInput() {
    if (!variableJoystick) return {};
    return MoveInput(GetWorld().Module<engine::Input>(), *variableJoystick);
}

}  // namespace game

/*
 * Turns the walk input, gravity and jumping into one displacement a frame for the character
 * controller. MoveThePlayer fills move_Direction with the horizontal part, ApplyGravity then
 * overwrites its y, and the wading limit is applied last, to the whole movement.
 */
#include "game/player/PlayerMovement.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/InputNames.h"
#include "game/common/Names.h"

namespace game {

void PlayerMovement::Describe(engine::Fields& f) {
    f.RunTime("character_Controller", character_Controller);
    f.RunTime("move_Direction", move_Direction);
    f.Designer("speed", speed).Min(0);
    f.RunTime("gravity", gravity);
    f.Designer("jump_Force", jump_Force).Min(0);
    f.RunTime("vertical_Velocity", vertical_Velocity);
}

void PlayerMovement::OnCreate() { character_Controller = GetObject().Get<engine::CharacterController>(); }

engine::Vec2 PlayerMovement::ReadInput() {
    const engine::Input& in = GetWorld().Module<engine::Input>();
    return {GetAxis(in, Axis::HORIZONTAL), GetAxis(in, Axis::VERTICAL)};
}

void PlayerMovement::MoveThePlayer() {
    if (!character_Controller) return;
    const engine::Vec2 input = ReadInput();
    // Not normalised: a full diagonal moves √2 × speed.
    move_Direction = GetObject().Rotation() * engine::Vec3{input.x, 0, input.y};
    // Scaled by the frame time before ApplyGravity, whose y is already a displacement and must not
    // be scaled again. At speed 5, full forward input over 0.02 s gives 0.1 units.
    move_Direction *= speed * float(GetWorld().FrameTime());
    ApplyGravity();
    character_Controller->Move(mWading.Limit(*character_Controller, move_Direction));
}

void PlayerMovement::ApplyGravity() {
    const float dt = float(GetWorld().FrameTime());
    vertical_Velocity -= gravity * dt;
    // Jumping comes after gravity, so the first frame rises at the full jump_Force.
    PlayerJump();
    move_Direction.y = vertical_Velocity * dt;
}

void PlayerMovement::PlayerJump() {
    if (character_Controller->IsGrounded() && GetWorld().Module<engine::Input>().GetActionDown(engine::Action::Jump))
        vertical_Velocity = jump_Force;
}

}  // namespace game

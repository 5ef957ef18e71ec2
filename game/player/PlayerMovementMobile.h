#pragma once
#include "engine/ui/Joystick.h"
#include "game/player/PlayerMovement.h"

namespace game {

// PlayerMovement steered by an on-screen joystick instead of the keyboard axes (it still jumps
// on Space); the keys and the pad steer beside it when its knob shows the move action.
class PlayerMovementMobile : public PlayerMovement {
public:
    static constexpr const char* kType = "PlayerMovementMobile";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    engine::Ref<engine::VariableJoystick> variableJoystick;

protected:
    engine::Vec2 ReadInput() override;
};

}  // namespace game

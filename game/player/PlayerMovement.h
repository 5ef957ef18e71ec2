#pragma once
#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"
#include "game/player/Wading.h"

namespace game {

// Keyboard movement: walks the character controller by the "Horizontal" and "Vertical" axes at
// `speed`, with its own constant gravity and a jump on Space. The vertical speed is not reset
// on the ground: it keeps growing downward until the next jump.
class PlayerMovement : public engine::Component {
public:
    static constexpr const char* kType = "PlayerMovement";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override { mWading.Begin(GetWorld()); }
    void OnFrame() override { MoveThePlayer(); }

    engine::Ref<engine::CharacterController> character_Controller;
    engine::Vec3 move_Direction;  // this frame's displacement, world units
    float speed = 5;              // units/s
    float gravity = 20;           // units/s², not set by designers
    float jump_Force = 10;        // units/s upward at the start of a jump
    float vertical_Velocity = 0;  // units/s, up positive

protected:
    // The walk input (x right, y forward) of this frame.
    virtual engine::Vec2 ReadInput();

private:
    void MoveThePlayer();
    void ApplyGravity();
    void PlayerJump();

    Wading mWading;
};

}  // namespace game

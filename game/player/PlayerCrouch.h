#pragma once
#include "engine/core/Component.h"
#include "game/player/FixedButton.h"

namespace game {

class FirstPersonController;

// The touch setup's crouch, as the keyboard setup's C: the crouch action (C, the pad's B) or a tap
// on the on-screen CROUCH button toggles it. Crouched, the camera is `crouchDrop` lower and the
// first-person controller walks at `crouch_Speed`, running or not.
class PlayerCrouch : public engine::Component {
public:
    static constexpr const char* kType = "PlayerCrouch";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    bool IsCrouching() const { return is_Crouching; }
    void Crouch(bool crouch);

    engine::Ref<FixedButton> button;  // the CROUCH button: touch only (no key), C is read here
    float crouch_Speed = 2;           // units/s
    float crouchDrop = 0.6f;          // metres the camera goes down

    bool is_Crouching = false;  // run time

private:
    engine::Ref<FirstPersonController> mController;
    float mWalkSpeed = 0, mRunSpeed = 0;  // the controller's own
};

}  // namespace game

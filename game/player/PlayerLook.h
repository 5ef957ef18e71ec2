#pragma once
#include "engine/core/Component.h"
#include "game/player/FixedTouchField.h"
#include "game/player/MouseLook.h"

namespace game {

// The look of the keyboard setup and the joystick variant: the mouse ("Mouse X", "Mouse Y"), or the
// drag of a look area when one is set, turns the player and tilts the camera through a MouseLook.
// While it steers it claims the devices for play (the cursor hidden and held in the window).
class PlayerLook : public engine::Component {
public:
    static constexpr const char* kType = "PlayerLook";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    MouseLook m_MouseLook;
    engine::Ref<engine::Object> cameraObject;  // what tilts; default: the main camera
    engine::Ref<FixedTouchField> TouchField;   // a look area to follow instead of the mouse
};

}  // namespace game

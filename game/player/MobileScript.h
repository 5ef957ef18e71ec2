#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Joystick.h"
#include "game/player/FixedTouchField.h"

namespace game {

class FirstPersonController;

// Feeds the move joystick (with the keys and the pad beside it, MoveInput.h) and the look area into the first-person controller on its object, as
// soon as the frame's input is read: this frame's steps walk by it, this frame's look turns by it.
class MobileScript : public engine::Component {
public:
    static constexpr const char* kType = "MobileScript";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnInput() override;

    engine::Ref<engine::FixedJoystick> MoveJoystick;
    engine::Ref<FixedTouchField> TouchField;

private:
    engine::Ref<FirstPersonController> mController;
};

}  // namespace game

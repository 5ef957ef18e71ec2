#pragma once
#include "engine/core/Component.h"

namespace game {

class FixedButton;
class PlayerMovement;
class PlayerStats;

// The joystick setup's sprint: holding the Run button (its key "run" also holds it from Left
// Shift and the left stick's press) runs PlayerMovementMobile at `sprint_Speed` while stamina
// lasts. The stamina works as the keyboard setup's: it drains while Run is held, moving or not,
// comes back at half that rate otherwise, and starts full with each level; a press with none
// left walks, and one that runs dry walks until Run is pressed again.
class PlayerSprintMobile : public engine::Component {
public:
    static constexpr const char* kType = "PlayerSprintMobile";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    engine::Ref<FixedButton> toggleOnRunBtn;
    float sprint_Speed = 10;     // units/s
    float move_Speed = 5;        // units/s
    float sprint_Treshold = 10;  // stamina used per second of sprinting
    float sprint_Value = 100;    // 0..100
    bool is_sprinting = false;

private:
    void SetSprinting(bool sprinting);
    void Show();

    engine::Ref<PlayerMovement> playerMovement;
    engine::Ref<PlayerStats> player_Stats;
    bool mRunHeld = false;  // Run as it was last frame, for its press and release
};

}  // namespace game

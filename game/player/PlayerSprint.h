#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Joystick.h"
#include "game/player/FixedButton.h"

namespace game {

class FirstPersonController;
class PlayerStats;

// The touch setup's sprint: holding the Run button while the move joystick is held runs the
// first-person controller and drains the stamina (the keys or the pad pushing the move action
// count as holding the joystick); letting go of Run walks and recovers it.
// The stamina is one value for the whole run of the game: it carries over between levels.
class PlayerSprint : public engine::Component {
public:
    static constexpr const char* kType = "PlayerSprint";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override { ToggleOnSprint(); }

    engine::Ref<engine::Object> toggleOnRunBtnObj;
    engine::Ref<engine::Object> MoveJoystickObj;
    engine::Ref<FixedButton> toggleOnRunBtn;
    engine::Ref<engine::FixedJoystick> MoveJoystick;
    bool is_sprinting = false;
    engine::Ref<FirstPersonController> firstPersonController;
    static float stamina_Value;   // 0..100
    float stamina_Treshold = 10;  // stamina used per second of sprinting
    float recovery_value = 5;     // recovery runs at stamina_Treshold / recovery_value per second

private:
    void ToggleOnSprint();
    void SprintCooldown();
    void SetWalking(bool walking);
    engine::Ref<PlayerStats> player_Stats;
};

}  // namespace game

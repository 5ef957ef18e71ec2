#pragma once
#include "engine/core/Component.h"

namespace game {

class PlayerMovement;
class PlayerFootsteps;
class PlayerStats;

// The keyboard setup's sprint and crouch. Left Shift sprints while stamina lasts (drained while
// Shift is held, moving or not; recovered at half the rate otherwise); C toggles crouching, which
// lowers the camera root and ignores Shift. Each mode sets the movement speed and the footsteps.
class PlayerSprintAndCrouch : public engine::Component {
public:
    static constexpr const char* kType = "PlayerSprintAndCrouch";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    float sprint_Speed = 10;
    float move_Speed = 5;
    float crouch_Speed = 2;
    float sprint_Treshold = 10;  // stamina used per second of sprinting

    bool IsCrouching() const { return is_Crouching; }

private:
    enum class Mode { Walk, Sprint, Crouch };
    void Sprint();
    void Crouch();
    void Apply(Mode mode);
    void Show();

    engine::Ref<PlayerMovement> playerMovement;
    engine::Ref<engine::Object> look_Root;
    float stand_Height = 1.6f;
    float crouch_Height = 1.0f;
    bool is_Crouching = false;
    engine::Ref<PlayerFootsteps> player_Footsteps;
    float sprint_Volume = 1.0f;
    float crouch_Volume = 0.1f;
    float walk_Volume_Min = 0.2f;
    float walk_Volume_Max = 0.6f;
    float walk_Step_Distance = 0.4f;
    float sprint_Step_Distance = 0.25f;
    float crouch_Step_Distance = 0.5f;
    engine::Ref<PlayerStats> player_Stats;
    float sprint_Value = 100;
};

}  // namespace game

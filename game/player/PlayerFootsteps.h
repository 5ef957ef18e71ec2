#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"

namespace game {

// Footstep sounds of the keyboard setup: one every `step_Distance` seconds of moving on the
// ground (time, not distance), at a random volume and clip. Standing still on the ground
// restarts the count; time in the air neither counts nor restarts it.
class PlayerFootsteps : public engine::Component {
public:
    static constexpr const char* kType = "PlayerFootsteps";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override { CheckToPlayFootstepSound(); }

    float volume_Min = 0;  // 0..1
    float volume_Max = 0;
    float step_Distance = 0;  // seconds between steps

private:
    void CheckToPlayFootstepSound();
    engine::Ref<engine::AudioSource> footstep_Sound;
    std::vector<const engine::AudioClip*> footstep_Clip;
    engine::Ref<engine::CharacterController> character_Controller;
    float accumulated_Distance = 0;  // seconds of moving since the last step
};

}  // namespace game

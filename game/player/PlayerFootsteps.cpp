/*
 * Adds up frame time while the character moves on the ground and plays a randomly picked clip when
 * the sum passes step_Distance. The volume range and the step length are read afresh for each
 * step, so other components can change them while the player moves.
 */
#include "game/player/PlayerFootsteps.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void PlayerFootsteps::Describe(engine::Fields& f) {
    f.RunTime("footstep_Sound", footstep_Sound);
    f.Designer("footstep_Clip", footstep_Clip);
    f.RunTime("character_Controller", character_Controller);
    f.RunTime("volume_Min", volume_Min);
    f.RunTime("volume_Max", volume_Max);
    f.RunTime("accumulated_Distance", accumulated_Distance);
    f.RunTime("step_Distance", step_Distance);
}

void PlayerFootsteps::OnCreate() {
    footstep_Sound = GetObject().Get<engine::AudioSource>();
    character_Controller = GetObject().GetInParent<engine::CharacterController>();
}

void PlayerFootsteps::CheckToPlayFootstepSound() {
    if (!character_Controller || !character_Controller->IsGrounded()) return;
    if (character_Controller->Velocity().SqrLength() <= 0) {
        accumulated_Distance = 0;
        return;
    }
    accumulated_Distance += float(GetWorld().FrameTime());
    // At a step_Distance of 0.5 and frames of 0.2 s the sum goes 0.2, 0.4, 0.6: the third frame
    // steps, and the 0.1 left over is dropped.
    if (!(accumulated_Distance > step_Distance)) return;
    accumulated_Distance = 0;
    if (!footstep_Sound || footstep_Clip.empty()) return;
    engine::Random& r = GetWorld().Rand();
    footstep_Sound->volume = r.Range(volume_Min, volume_Max);
    footstep_Sound->clip = footstep_Clip[std::size_t(r.Range(0, int(footstep_Clip.size())))];
    footstep_Sound->Play();
}

}  // namespace game

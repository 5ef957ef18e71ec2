/*
 * Plays random footstep clips through the audio source found on the same object when the component
 * begins; without a source or with an empty list, footstep stays silent.
 */
#include "game/creatures/DinosaursFootsteps.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/creatures/DinosaursAudio.h"

namespace game {

void DinosaursFootsteps::Describe(engine::Fields& f) {
    f.Designer("footsounds", footsounds);
    f.RunTime("sound", sound);
    f.Operation("footstep", &DinosaursFootsteps::footstep);
}

void DinosaursFootsteps::OnBegin() { sound = GetObject().Get<engine::AudioSource>(); }

void DinosaursFootsteps::footstep() { PlayRandomClip(sound, footsounds, GetWorld().Rand()); }

}  // namespace game

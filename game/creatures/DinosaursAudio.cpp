/*
 * Plays a dinosaur's sounds through one audio source, with two free functions that do the work for
 * fixed and random clips. Because the source is shared, a new sound replaces the one still
 * playing, for example a footstep during a scream.
 */
#include "game/creatures/DinosaursAudio.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void PlayClip(engine::AudioSource* source, const engine::AudioClip* clip) {
    if (!source) return;
    // The clip is set before Play so that the new sound starts, not the previous one.
    source->clip = clip;
    source->Play();
}

void PlayRandomClip(engine::AudioSource* source, const std::vector<const engine::AudioClip*>& clips,
                    engine::Random& random) {
    // An empty list has no valid index to draw, so it has to be caught before the draw.
    if (!source || clips.empty()) return;
    // The list size is passed as the upper bound, which the draw must leave out: of three clips
    // only 0, 1 and 2 are valid.
    PlayClip(source, clips[std::size_t(random.Range(0, int(clips.size())))]);
}

void DinosaursAudio::Describe(engine::Fields& f) {
    f.RunTime("audioSource", audioSource);
    f.Designer("scream_Clip", scream_Clip);
    f.Designer("die_Clip", die_Clip);
    f.Designer("eaten_clip", eaten_clip);
    f.Designer("throat_clip", throat_clip);
    f.Designer("attack_Clips", attack_Clips);
    f.Designer("footsteps_Clips", footsteps_Clips);
    f.Operation("Play_ScreamSound", &DinosaursAudio::Play_ScreamSound);
    f.Operation("Play_EatenSound", &DinosaursAudio::Play_EatenSound);
    f.Operation("Play_ThroatSound", &DinosaursAudio::Play_ThroatSound);
    f.Operation("Play_AttackSound", &DinosaursAudio::Play_AttackSound);
    f.Operation("Play_FootstepsSound", &DinosaursAudio::Play_FootstepsSound);
    f.Operation("Play_DeadSound", &DinosaursAudio::Play_DeadSound);
}

void DinosaursAudio::OnCreate() { audioSource = GetObject().Get<engine::AudioSource>(); }

void DinosaursAudio::Play_ScreamSound() { PlayClip(audioSource, scream_Clip); }

void DinosaursAudio::Play_EatenSound() { PlayClip(audioSource, eaten_clip); }

void DinosaursAudio::Play_ThroatSound() { PlayClip(audioSource, throat_clip); }

void DinosaursAudio::Play_AttackSound() { PlayRandomClip(audioSource, attack_Clips, GetWorld().Rand()); }

void DinosaursAudio::Play_FootstepsSound() { PlayRandomClip(audioSource, footsteps_Clips, GetWorld().Rand()); }

void DinosaursAudio::Play_DeadSound() { PlayClip(audioSource, die_Clip); }

}  // namespace game

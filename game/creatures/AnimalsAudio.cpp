/*
 * Plays an animal's scream, attack and death sounds through the one AudioSource on its object, and
 * stays silent when there is none.
 */
#include "game/creatures/AnimalsAudio.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void AnimalsAudio::Describe(engine::Fields& f) {
    f.RunTime("audioSource", audioSource);
    f.Designer("scream_Clip", scream_Clip);
    f.Designer("die_Clip", die_Clip);
    f.Designer("attack_Clips", attack_Clips);
    f.Operation("Play_ScreamSound", &AnimalsAudio::Play_ScreamSound);
    f.Operation("Play_AttackSound", &AnimalsAudio::Play_AttackSound);
    f.Operation("Play_DeadSound", &AnimalsAudio::Play_DeadSound);
}

void AnimalsAudio::OnCreate() { audioSource = GetObject().Get<engine::AudioSource>(); }

void AnimalsAudio::Play_ScreamSound() { PlayClip(scream_Clip); }

void AnimalsAudio::Play_AttackSound() {
    // With no clips there is no valid index to draw.
    if (attack_Clips.empty()) return;
    // The upper bound has to be exclusive: three clips need an index of 0, 1 or 2.
    const int i = GetWorld().Rand().Range(0, int(attack_Clips.size()));
    PlayClip(attack_Clips[std::size_t(i)]);
}

void AnimalsAudio::Play_DeadSound() { PlayClip(die_Clip); }

void AnimalsAudio::PlayClip(const engine::AudioClip* clip) {
    if (!audioSource) return;
    // Set before Play(), which takes no clip itself.
    audioSource->clip = clip;
    audioSource->Play();
}

}  // namespace game

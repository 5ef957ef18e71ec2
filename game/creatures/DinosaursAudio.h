#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace game {

// Sets `clip` on `source` and plays it from the start, cutting off what the source played.
// Does nothing without a source.
void PlayClip(engine::AudioSource* source, const engine::AudioClip* clip);
// Plays a uniformly random clip of `clips` the same way; nothing when the list is empty.
void PlayRandomClip(engine::AudioSource* source, const std::vector<const engine::AudioClip*>& clips,
                    engine::Random& random);

// The dinosaur's voice: one audio source, its clips called by the controller and by clip events.
class DinosaursAudio : public engine::Component {
public:
    static constexpr const char* kType = "DinosaursAudio";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;

    void Play_ScreamSound();
    void Play_EatenSound();
    void Play_ThroatSound();
    void Play_AttackSound();
    void Play_FootstepsSound();
    void Play_DeadSound();

    engine::Ref<engine::AudioSource> audioSource;  // on the same object
    const engine::AudioClip* scream_Clip = nullptr;
    const engine::AudioClip* die_Clip = nullptr;
    const engine::AudioClip* eaten_clip = nullptr;
    const engine::AudioClip* throat_clip = nullptr;
    std::vector<const engine::AudioClip*> attack_Clips;
    std::vector<const engine::AudioClip*> footsteps_Clips;
};

}  // namespace game

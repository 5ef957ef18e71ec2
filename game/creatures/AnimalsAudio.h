#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// The animal's voice. Each sound replaces what the source was playing.
class AnimalsAudio : public engine::Component {
public:
    static constexpr const char* kType = "AnimalsAudio";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;

    void Play_ScreamSound();
    // A random one of `attack_Clips`, drawn from the world's generator.
    void Play_AttackSound();
    void Play_DeadSound();

    engine::Ref<engine::AudioSource> audioSource;  // on the same object
    const engine::AudioClip* scream_Clip = nullptr;
    const engine::AudioClip* die_Clip = nullptr;
    std::vector<const engine::AudioClip*> attack_Clips;

private:
    void PlayClip(const engine::AudioClip* clip);
};

}  // namespace game

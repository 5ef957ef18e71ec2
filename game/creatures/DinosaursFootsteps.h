#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// Footstep sounds of a dinosaur on a source of their own, called by the walk and run clips.
class DinosaursFootsteps : public engine::Component {
public:
    static constexpr const char* kType = "DinosaursFootsteps";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;

    // A uniformly random clip of `footsounds` on `sound`.
    void footstep();

    std::vector<const engine::AudioClip*> footsounds;
    engine::Ref<engine::AudioSource> sound;  // on the same object
};

}  // namespace game

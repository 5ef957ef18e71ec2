#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The axe's swing sound: its swing clip calls PlayWooshSound at the moment of the swing, which
// plays one of `woosh_Sounds`, drawn uniformly by the game's seeded generator.
class PlayerAxeWooshSound : public engine::Component {
public:
    static constexpr const char* kType = "PlayerAxeWooshSound";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    // An empty list of sounds is refused when the scene loads.
    bool Validate(std::string& field, std::string& error) const override;

    void PlayWooshSound();

    engine::Ref<engine::AudioSource> audioSource;
    std::vector<const engine::AudioClip*> woosh_Sounds;  // at least one

private:
    bool mToldEmpty = false;  // an axe built without sounds is logged once, not every swing
};

}  // namespace game

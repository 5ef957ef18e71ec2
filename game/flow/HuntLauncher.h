#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace game {

// The main menu's way into the hunts, loaded by name as the menu's play button loads the
// level selection: fade out, the start sound, then the scene after `delay` seconds.
class HuntLauncher : public engine::Component {
public:
    static constexpr const char* kType = "HuntLauncher";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    void PlayDayHunt();
    void PlayNightHunt();
    void PlayStalkHunt();
    void PlayReserve();

    engine::Ref<engine::Object> fadeOut;
    engine::Ref<engine::AudioSource> buttonStart;
    float delay = 4;  // seconds of game time

private:
    engine::Sequence Open(const char* scene);
};

}  // namespace game

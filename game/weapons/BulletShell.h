#pragma once
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace game {

// An ejected shell: each time it strikes something it plays its own object's sound from the start.
class BulletShell : public engine::Component {
public:
    static constexpr const char* kType = "BulletShell";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnCollision(engine::Component& other) override;

    engine::Ref<engine::AudioSource> shellclip;  // the source on the shell's object, looked up before the first frame
};

}  // namespace game

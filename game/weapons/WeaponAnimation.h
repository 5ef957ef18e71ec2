#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// Glides its object to `finalPosition` by a tenth of the remaining distance each frame, whatever
// the frame time; switching off puts it back where it was created, so the glide starts over the
// next time it is shown.
class WeaponAnimation : public engine::Component {
public:
    static constexpr const char* kType = "WeaponAnimation";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override;

    engine::Vec3 finalPosition;    // world position glided to
    engine::Vec3 initialPosition;  // world position at creation
};

}  // namespace game

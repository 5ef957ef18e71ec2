#pragma once
#include "engine/core/Component.h"

namespace game {

// How far the crosshair reaches: every frame a ray of unlimited length from the object along its
// forward direction. A hit sets both distances; a miss (the open sky) keeps the last ones.
class PlayerCast : public engine::Component {
public:
    static constexpr const char* kType = "PlayerCast";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnFrame() override;

    // Distance of the last hit of any PlayerCast, world units; 0 until the first hit.
    static float DistanceFromTarget;
    float ToTarget = 0;  // the same, kept by this component
};

}  // namespace game

#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A creature's damage volume: while its object is shown (an attack clip shows it for the blow),
// it looks every frame for colliders within `radius`, damages the HealthScript of the first one
// found, once, and hides its own object. With nothing in reach it stays on and does nothing. A
// first collider without a HealthScript on its own object spends the blow: the volume hides
// and nothing is hurt.
class AttackScript : public engine::Component {
public:
    static constexpr const char* kType = "AttackScript";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    float damage = 2;    // health points per blow
    float radius = 1;    // units, around the object's world position
    int layerMask = -1;  // one bit a layer: the layers searched

private:
    std::vector<engine::Collider*> mHits;  // reused by every search: no allocation per frame
};

}  // namespace game

#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A melee weapon's or a creature's damage volume that can hurt the player, dinosaurs or animals:
// while shown, it looks every frame for colliders within `radius` and, with the first one found,
// runs each set flag's blow in order (the player's health or a dinosaur's controller on the
// collider's object or its nearest ancestor; an animal's controller on the collider's own
// object), hiding its own object after each. A flag whose target lacks the component spends its
// blow all the same.
class MeleeAttack : public engine::Component {
public:
    static constexpr const char* kType = "MeleeAttack";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    float radius = 1;    // units, around the object's world position
    float damage = 25;   // health points per blow
    int layerMask = -1;  // one bit a layer: the layers searched
    bool is_Player = false;
    bool is_Dinosaurs = false;
    bool is_Animals = false;

private:
    std::vector<engine::Collider*> mHits;  // reused by every search: no allocation per frame
};

}  // namespace game

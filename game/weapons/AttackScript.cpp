#include "game/weapons/AttackScript.h"

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/HealthScript.h"

namespace game {

namespace {
constexpr std::size_t kExpectedHits = 16;  // colliders a blow is expected to overlap at most
}  // namespace

void AttackScript::Describe(engine::Fields& f) {
    f.Designer("damage", damage).Min(0);
    f.Designer("radius", radius).Above(0);
    f.Designer("layerMask", layerMask);
}

void AttackScript::OnCreate() { mHits.reserve(kExpectedHits); }

void AttackScript::OnFrame() {
    engine::World& w = GetWorld();
    if (!w.FindModule<engine::PhysicsWorld>()) return;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    if (w.Module<engine::PhysicsWorld>().OverlapSphere(GetObject().Position(), radius, mHits, mask) == 0) return;
    // Only the first collider reported takes the blow, and only through its own object's health:
    // anything else in reach is spared.
    // The blow comes from the creature that swings it, for the arrow on the player's HUD.
    if (auto* health = mHits.front()->GetObject().Get<HealthScript>())
        health->ApplyDamageFrom(damage, GetObject().Root().Position());
    GetObject().SetShown(false);
}

}  // namespace game

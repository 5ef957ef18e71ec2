#include "game/weapons/MeleeAttack.h"

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/common/Names.h"
#include "game/player/HealthScript.h"
#include "game/weapons/HitMarker.h"

namespace game {

namespace {
constexpr std::size_t kExpectedHits = 16;  // colliders a blow is expected to overlap at most
}  // namespace

void MeleeAttack::Describe(engine::Fields& f) {
    f.Designer("radius", radius).Above(0);
    f.Designer("damage", damage).Min(0);
    f.Designer("layerMask", layerMask);
    f.Designer("is_Player", is_Player);
    f.Designer("is_Dinosaurs", is_Dinosaurs);
    f.Designer("is_Animals", is_Animals);
}

void MeleeAttack::OnCreate() { mHits.reserve(kExpectedHits); }

void MeleeAttack::OnFrame() {
    engine::World& w = GetWorld();
    if (!w.FindModule<engine::PhysicsWorld>()) return;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    if (w.Module<engine::PhysicsWorld>().OverlapSphere(GetObject().Position(), radius, mHits, mask) == 0) return;
    // Every set flag strikes the same collider in this frame: hiding the volume cuts nothing short.
    engine::Object& struck = mHits.front()->GetObject();
    // An enemy's health passes the blow on to its creature: one blow strikes it once.
    const engine::Object* struckHealth = nullptr;
    if (is_Player) {
        if (auto* health = struck.GetInParent<HealthScript>()) {
            // A blow on the player is a creature's, not one for the hit marker.
            if (health->GetObject().tag == Tags::PLAYER_TAG) health->ApplyDamage(damage);
            else Strike(*health, damage);
            struckHealth = &health->GetObject();
        }
        GetObject().SetShown(false);
    }
    if (is_Dinosaurs) {
        auto* dinosaur = struck.GetInParent<DinosaursController>();
        if (dinosaur && &dinosaur->GetObject() != struckHealth) Strike(*dinosaur, damage);
        GetObject().SetShown(false);
    }
    if (is_Animals) {
        if (auto* animal = struck.Get<AnimalsController>()) Strike(*animal, damage);
        GetObject().SetShown(false);
    }
}

}  // namespace game

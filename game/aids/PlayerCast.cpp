/*
 * Casts one ray per frame and stores the hit distance in both a shared static and the component's
 * own field.
 */
#include "game/aids/PlayerCast.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game {

float PlayerCast::DistanceFromTarget = 0;

void PlayerCast::Describe(engine::Fields& f) {
    f.RunTime("DistanceFromTarget", DistanceFromTarget);
    f.RunTime("ToTarget", ToTarget);
}

void PlayerCast::OnFrame() {
    engine::World& w = GetWorld();
    if (!w.FindModule<engine::PhysicsWorld>()) return;
    engine::RaycastHit hit;
    if (!w.Module<engine::PhysicsWorld>().Raycast(GetObject().Position(), GetObject().Forward(), hit)) return;
    ToTarget = hit.distance;
    // With several PlayerCasts, the last one to hit in a frame decides this shared value.
    DistanceFromTarget = hit.distance;
}

}  // namespace game

/*
 * Adjusts a character's displacement for water in three stages: slow the horizontal part, drop
 * whatever part leads over too deep ground, then limit the fall. Each stage works on the result of
 * the one before, so the ground is probed where the slowed step would really end.
 */
#include "game/player/Wading.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/terrain/Terrain.h"

namespace game {

namespace {

// Feet this close above the ground stand on it (not on a rock or a crate over the water).
constexpr float kOnGround = 0.3f;

}  // namespace

void Wading::Begin(engine::World& world) { mTerrain = world.FindComponent<engine::Terrain>(); }

engine::Vec3 Wading::Limit(const engine::CharacterController& controller, engine::Vec3 move) const {
    const engine::Terrain* terrain = mTerrain.get();
    if (!terrain) return move;
    const engine::Vec3 at = controller.WorldCenter();
    // Streamed land is many terrains: the one under him.
    if (const auto* set = controller.GetWorld().FindModule<engine::TerrainSet>(); set && set->On().size() > 1)
        if (const engine::Terrain* under = set->Under(at)) terrain = under;
    const float feet = at.y - controller.height * 0.5f;
    const float water = terrain->waterLevel;
    if (feet < water) {
        // With feet 0.65 under, half of kChestDepth, k is 0.75; the min keeps it from going below
        // kSlowest.
        const float k = 1 - (1 - kSlowest) * std::min((water - feet) / kChestDepth, 1.0f);
        move.x *= k;
        move.z *= k;
    }
    const float deepest = water - kChestDepth;
    const float here = terrain->GroundHeight(at);
    // Ground counts only if it is also lower than the ground here, so someone already too deep can
    // still walk out.
    auto tooDeep = [&](float dx, float dz) {
        const float ground = terrain->GroundHeight(at + engine::Vec3{dx, 0, dz});
        return ground < deepest && ground < here;
    };
    if (feet < here + kOnGround && (move.x != 0 || move.z != 0) && tooDeep(move.x, move.z)) {
        // Tries x alone first, then z alone, and stops him if both lead too deep.
        if (!tooDeep(move.x, 0)) move.z = 0;
        else if (!tooDeep(0, move.z)) move.x = 0;
        else move.x = move.z = 0;
    }
    // With deepest at 8.7 and feet at 8.9, a fall of 0.5 is cut to 0.2.
    if (feet + move.y < deepest && terrain->GroundHeight(at + move) < deepest)
        move.y = std::max(move.y, deepest - feet);
    return move;
}

}  // namespace game

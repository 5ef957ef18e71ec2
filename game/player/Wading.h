#pragma once
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class CharacterController;
class Terrain;
class World;
}  // namespace engine

namespace game {

// The player in the level's water (the terrain's `waterLevel`), for every movement setup: he
// wades more slowly the deeper it is, down to half his speed with the water at his chest, and
// goes no deeper. A step toward ground lower than that is not taken (across the slope he slides
// along the edge), and a fall into deeper water holds his feet at that depth.
class Wading {
public:
    static constexpr float kChestDepth = 1.3f;  // metres of water over the feet at the deepest
    static constexpr float kSlowest = 0.5f;     // share of the speed left at that depth

    // Finds the level's ground once; without one there is no water.
    void Begin(engine::World& world);
    // The displacement of `controller` this move (world units) as the water lets it go.
    engine::Vec3 Limit(const engine::CharacterController& controller, engine::Vec3 move) const;

private:
    engine::Ref<engine::Terrain> mTerrain;
};

}  // namespace game

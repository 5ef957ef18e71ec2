#pragma once
// Whether the player has the binoculars up: the weapons neither fire nor aim meanwhile.
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"

namespace game {

struct BinocularsView : engine::WorldModule {
    bool up = false;
};

inline bool BinocularsUp(const engine::World& world) {
    const auto* view = world.FindModule<BinocularsView>();
    return view && view->up;
}

}  // namespace game

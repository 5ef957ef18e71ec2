#pragma once
// Collects what a navigation mesh is baked from in a scene: the terrain of the surface's object
// and the static obstacles of the world.
#include "engine/nav/NavInput.h"

namespace engine {

class Object;
class World;

// The ground is the Terrain on `surface` (if any). Obstacles are the switched-on box, sphere,
// capsule and mesh colliders of shown objects that are not triggers, have no rigid body and keep
// their `navObstacle` flag on.
NavInput GatherNavInput(World& world, Object& surface);

}  // namespace engine

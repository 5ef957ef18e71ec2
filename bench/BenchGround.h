#pragma once
// Flat ground 96 m wide with a navigation surface, for the benchmarks of creatures on the mesh.
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/terrain/Terrain.h"

inline void MakeGround(engine::World& world) {
    world.Module<engine::NavWorld>().SetCacheFolder(SharedNavCache());
    engine::Object& ground = world.Create("Ground");
    auto& terrain = ground.Add<engine::Terrain>();
    terrain.resolution = 65;
    terrain.size = 96;
    terrain.height = 0;
    terrain.Build();
    ground.Add<engine::NavSurface>().tileSize = 96;
}

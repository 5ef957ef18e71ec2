#pragma once
// Bakes a tiled navigation mesh from its input with Recast, the tiles spread over threads.
#include <string>

#include "engine/nav/NavInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavSettings.h"

namespace engine {

struct NavBakeResult {
    bool ok = false;
    std::string error;                  // why nothing was made
    std::vector<std::string> warnings;  // settings clamped, tiles left out
    NavMeshData mesh;
};

// `threads` 0: one a core. The settings are clamped into their limits first (with a warning each).
NavBakeResult BakeNavMesh(const NavInput& input, NavBakeSettings settings, int threads = 0);

// A fixed tiling of a large world, for meshes made a few tiles at a time: tile (x, y) spans
// origin + (x, y) × tileSize × cellSize along x and z.
struct NavGrid {
    Vec3 origin;                 // world corner of tile (0, 0); its y is unused
    int columns = 1;             // tiles along x, 1..4096 with rows
    int rows = 1;                // tiles along z
    int firstX = 0, firstY = 0;  // the tiles to bake: a block of
    int countX = 1, countY = 1;  // countX × countY from (firstX, firstY)
};

// Bakes the block of `grid` from the input (which must reach a tile's border beyond the block);
// its tiles keep their places in the grid, so the tiles of several bakes join in one Detour mesh
// (the result's origin is the block's corner).
NavBakeResult BakeNavTiles(const NavInput& input, NavBakeSettings settings, const NavGrid& grid, int threads = 1);

}  // namespace engine

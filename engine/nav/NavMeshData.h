#pragma once
// A baked navigation mesh as plain bytes: the tiling and each tile's Detour data. This is what
// the cache file holds and what a NavMesh is made from.
#include <cstdint>
#include <vector>

namespace engine {

struct NavTileData {
    int x = 0, y = 0;                  // tile column (along x) and row (along z)
    std::vector<unsigned char> bytes;  // Detour tile data
};

struct NavMeshData {
    float origin[3] = {0, 0, 0};  // world corner of tile (0, 0)
    float tileWidth = 0;          // world units along x
    float tileHeight = 0;         // world units along z
    int maxTiles = 0;
    int maxPolys = 0;                // per tile
    std::vector<NavTileData> tiles;  // tiles without walkable ground are left out
};

}  // namespace engine

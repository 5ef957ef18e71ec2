#pragma once
// A navigation mesh ready for queries: made from baked (or checked cached) tile data.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Takes the tiles of `data`; false and why when Detour refuses them.
    bool Build(const NavMeshData& data, std::string& error);

    // Adds one tile of the mesh's tiling (replacing one at its place); false and why when Detour
    // refuses it.
    bool AddTile(const NavTileData& tile, std::string& error);
    // Drops the tile at column x, row y; false when there is none.
    bool RemoveTile(int x, int y);
    bool HasTile(int x, int y) const;

    // The point of the mesh nearest to `p` within `maxDistance` (world units, in every
    // direction); false when there is none.
    bool SamplePosition(Vec3 p, float maxDistance, Vec3& out) const;
    // The corners of the shortest path from `from` to `to` (both taken to the nearest mesh point
    // within a few metres), first `from`, last `to` or the nearest point reached; false when
    // either end is off the mesh.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    // Every polygon edge, two points each, for the debug view.
    void Edges(std::vector<Vec3>& out) const;
    int TileCount() const;
    int PolygonCount() const;

    struct Impl;
    Impl& Detour() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine

/*
 * Wraps a Detour mesh and its query object. Build sets up the tiling, adds the tiles and then
 * makes the query; AddTile and RemoveTile can change single tiles afterwards. SamplePosition and
 * FindPath return false until there is a query, and the debug and counting methods read the mesh
 * directly. Everything lives in Impl, which Build replaces as a whole.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>

#include "engine/nav/NavDetour.h"

namespace engine {

namespace {
// A route through more polygons than this is cut off, and FindPath then ends it at the last
// polygon kept.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxQueryNodes = 4096;
}  // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete Impl,
// which the header only declares.
NavMesh::NavMesh() : mImpl(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavMeshData& data, std::string& error) {
    // The old mesh goes first, so a failed Build does not bring it back. A tiling with no tiles is
    // accepted and can be filled later through AddTile.
    mImpl = std::make_unique<Impl>();
    Impl& d = *mImpl;
    dtNavMeshParams params{};
    std::copy(data.origin, data.origin + 3, params.orig);
    params.tileWidth = data.tileWidth;
    params.tileHeight = data.tileHeight;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolys;
    d.mesh = dtAllocNavMesh();
    if (!d.mesh || dtStatusFailed(d.mesh->init(&params))) {
        error = "nav: Detour refused the mesh's tiling";
        return false;
    }
    for (const NavTileData& t : data.tiles)
        if (!AddTile(t, error)) return false;
    d.query = dtAllocNavMeshQuery();
    if (!d.query || dtStatusFailed(d.query->init(d.mesh, kMaxQueryNodes))) {
        error = "nav: cannot make a mesh query";
        return false;
    }
    return true;
}

bool NavMesh::AddTile(const NavTileData& t, std::string& error) {
    Impl& d = *mImpl;
    if (!d.mesh) {
        error = "nav: the mesh has no tiling";
        return false;
    }
    // Detour does not take a tile at an occupied place, so the old one is removed first. If a
    // later step fails, the place stays empty.
    RemoveTile(t.x, t.y);
    // Detour keeps and frees the bytes: a copy of its own, aligned.
    auto* bytes = static_cast<unsigned char*>(dtAlloc(t.bytes.size(), DT_ALLOC_PERM));
    if (!bytes) {
        error = "nav: out of memory";
        return false;
    }
    std::memcpy(bytes, t.bytes.data(), t.bytes.size());
    // DT_TILE_FREE_DATA passes the bytes to the mesh only when the call succeeds; after a failure
    // they are still ours to free.
    if (dtStatusFailed(d.mesh->addTile(bytes, int(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(bytes);
        error = "nav: Detour refused tile " + std::to_string(t.x) + "," + std::to_string(t.y);
        return false;
    }
    return true;
}

bool NavMesh::RemoveTile(int x, int y) {
    Impl& d = *mImpl;
    if (!d.mesh) return false;
    const dtTileRef ref = d.mesh->getTileRefAt(x, y, 0);
    return ref && !dtStatusFailed(d.mesh->removeTile(ref, nullptr, nullptr));
}

bool NavMesh::HasTile(int x, int y) const {
    const Impl& d = *mImpl;
    return d.mesh && d.mesh->getTileAt(x, y, 0) != nullptr;
}

bool NavMesh::SamplePosition(Vec3 p, float maxDistance, Vec3& out) const {
    const Impl& d = *mImpl;
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!d.query || !(maxDistance > 0)) return false;
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing in the box is not a failure for Detour: it succeeds with a zero ref, hence
    // the second test.
    if (dtStatusFailed(d.query->findNearestPoly(center, extents, &d.filter, &ref, nearest)) || !ref) return false;
    // With maxDistance 2, a point off by 2 on all three axes is about 3.46 away and is turned down
    // below.
    Vec3 found{nearest[0], nearest[1], nearest[2]};
    // The box query reaches farther in its corners than the distance asked for.
    if (Distance(found, p) > maxDistance) return false;
    out = found;
    return true;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    const Impl& d = *mImpl;
    if (!d.query) return false;
    // Half sizes of the search box: an end may be up to 2 units off the mesh sideways and 4 up or
    // down.
    const float extents[3] = {2, 4, 2};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    d.query->findNearestPoly(a, extents, &d.filter, &startRef, start);
    d.query->findNearestPoly(b, extents, &d.filter, &endRef, end);
    // The refs stay 0 when nothing is near, and then start and end hold no usable point.
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    // Only the failure bit is tested. A goal that cannot be reached, or a search that runs out of
    // nodes, still succeeds with a partial path.
    if (dtStatusFailed(d.query->findPath(startRef, endRef, start, end, &d.filter, path, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    float last[3];
    std::copy(end, end + 3, last);
    if (path[count - 1] != endRef) {
        // A partial path ends at the point nearest to the goal on the last polygon reached.
        d.query->closestPointOnPoly(path[count - 1], end, last, nullptr);
    }
    // Three floats a corner. A path with more than kMaxCorners corners is cut short and still
    // returned as found.
    float points[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(d.query->findStraightPath(start, last, path, count, points, nullptr, nullptr, &n, kMaxCorners)))
        return false;
    corners.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
    return true;
}

void NavMesh::Edges(std::vector<Vec3>& out) const {
    out.clear();
    const dtNavMesh* mesh = mImpl->mesh;
    if (!mesh) return;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // Tile slots are a fixed array; a slot without a header is empty.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int j = 0; j < p.vertCount; ++j) {
                // Shared inner edges once: from the polygon with the lower index.
                const unsigned short nei = p.neis[j];
                // Detour stores a neighbour in the same tile as index + 1, and 0 for a border.
                // Polygon 3 with value 2 borders polygon 1, which has already drawn the edge.
                // Edges linked to another tile carry DT_EXT_LINK and are drawn from both sides.
                if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 < i) continue;
                const float* v0 = &tile->verts[p.verts[j] * 3];
                const float* v1 = &tile->verts[p.verts[(j + 1) % p.vertCount] * 3];
                // A little above the ground so that the lines are not hidden in it.
                out.push_back({v0[0], v0[1] + 0.1f, v0[2]});
                out.push_back({v1[0], v1[1] + 0.1f, v1[2]});
            }
        }
    }
}

int NavMesh::TileCount() const {
    const dtNavMesh* mesh = mImpl->mesh;
    if (!mesh) return 0;
    int n = 0;
    for (int t = 0; t < mesh->getMaxTiles(); ++t)
        if (const dtMeshTile* tile = mesh->getTile(t); tile && tile->header) ++n;
    return n;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh* mesh = mImpl->mesh;
    if (!mesh) return 0;
    int n = 0;
    for (int t = 0; t < mesh->getMaxTiles(); ++t)
        if (const dtMeshTile* tile = mesh->getTile(t); tile && tile->header) n += tile->header->polyCount;
    return n;
}

}  // namespace engine

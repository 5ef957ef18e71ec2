/*
 * Turns ground heights and obstacle triangles into Detour tile data, one tile at a time on several
 * threads. Both entry points clamp the settings, check the input, settle the tiling and start
 * workers that draw tile numbers from an atomic counter. For its number a worker runs BakeTile,
 * which takes one tile through the Recast steps from triangles to bytes. The workers only read the
 * input and the tiling, and write to slots of their own tile, so they need no lock. The slots are
 * gathered after the join, in tile order, so thread timing does not change the result.
 */
#include "engine/nav/NavBake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// What the tile bakes share: filled before the threads start and only read from then on. `cfg`
// holds cell counts and limits; its bounds stay unset here, since BakeTile fills them in a copy of
// its own.
struct Tiling {
    NavBakeSettings s;
    Vec3 min, max;
    int columns = 0, rows = 0;
    float tileWorld = 0;
    rcConfig cfg{};
};

// One thread's reusable buffers: the triangles that touch the tile being baked.
struct Scratch {
    // Flat x, y, z triples; `tris` holds three vertex numbers a triangle and `areas` one mark a
    // triangle. They are cleared for each tile but keep their capacity.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Recast objects come from its own allocator and must go back through the matching free call. One
// overload a type lets RcPtr release them on every early return of BakeTile.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// Collects what overlaps the box in x and z: ground cells first, then obstacle triangles. Height
// is not tested, as a tile spans the whole height of the level.
void GatherTriangles(const NavInput& in, const float* bmin, const float* bmax, Scratch& out) {
    out.verts.clear();
    out.tris.clear();
    auto vertex = [&](Vec3 p) {
        out.verts.insert(out.verts.end(), {p.x, p.y, p.z});
        return int(out.verts.size() / 3 - 1);
    };
    // A cell needs two samples a side, so a lower resolution means there is no ground.
    if (in.resolution >= 2) {
        const float cell = in.groundCell;
        // The sample at or before v, clamped to the grid: with cells of 2 units from 0, v = 5
        // gives 2.
        auto first = [&](float v, float o) {
            return std::clamp(int(std::floor((v - o) / cell)), 0, in.resolution - 1);
        };
        // The far side takes one sample more, so that the cell holding the edge is whole: a box
        // from 3 to 5 with 2-unit cells takes samples 1 to 3, which span 2 to 6.
        const int i0 = first(bmin[0], in.groundOrigin.x), i1 = first(bmax[0], in.groundOrigin.x) + 1;
        const int j0 = first(bmin[2], in.groundOrigin.z), j1 = first(bmax[2], in.groundOrigin.z) + 1;
        const int ie = std::min(i1, in.resolution - 1), je = std::min(j1, in.resolution - 1);
        const int width = ie - i0 + 1;
        const int base = int(out.verts.size() / 3);
        for (int j = j0; j <= je; ++j)
            for (int i = i0; i <= ie; ++i)
                vertex(in.groundOrigin + Vec3{float(i) * cell,
                                              in.heights[std::size_t(j) * std::size_t(in.resolution) + std::size_t(i)],
                                              float(j) * cell});
        for (int j = 0; j < je - j0; ++j)
            for (int i = 0; i < ie - i0; ++i) {
                // Two triangles a cell, both wound to face up. With width 3 and base 0, the cell
                // at i 1, j 0 has a 1, b 2, c 4, d 5 and gives 1, 4, 2 and 2, 4, 5.
                int a = base + j * width + i, b = a + 1, c = a + width, d = c + 1;
                out.tris.insert(out.tris.end(), {a, c, b, b, c, d});
            }
    }
    // Obstacle vertices follow the ground's, so their numbers shift by this much. That holds only
    // because they are copied together and in their own order.
    const int obstacleBase = int(out.verts.size() / 3);
    bool addedVerts = false;
    for (std::size_t t = 0; t + 2 < in.triangles.size(); t += 3) {
        const Vec3 &a = in.vertices[std::size_t(in.triangles[t])], &b = in.vertices[std::size_t(in.triangles[t + 1])],
                   &c = in.vertices[std::size_t(in.triangles[t + 2])];
        // Drops a triangle only when all of it lies beyond one side. One that merely comes close
        // may stay; rasterizing clips it to the field.
        if (std::max({a.x, b.x, c.x}) < bmin[0] || std::min({a.x, b.x, c.x}) > bmax[0]) continue;
        if (std::max({a.z, b.z, c.z}) < bmin[2] || std::min({a.z, b.z, c.z}) > bmax[2]) continue;
        if (!addedVerts) {
            // Obstacles are few: copy all their vertices once for the tile.
            for (const Vec3& v : in.vertices) vertex(v);
            addedVerts = true;
        }
        out.tris.insert(out.tris.end(), {obstacleBase + in.triangles[t], obstacleBase + in.triangles[t + 1],
                                         obstacleBase + in.triangles[t + 2]});
    }
}

// The convex outline of a solid seen from above, as x, y, z triples (y unused), and its heights.
int SolidOutline(const NavInput::Solid& solid, float* out, float& minY, float& maxY) {
    // A copy, because the sort below reorders the corners.
    Vec3 p[8];
    std::copy(std::begin(solid.corners), std::end(solid.corners), p);
    minY = maxY = p[0].y;
    for (const Vec3& c : p) {
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // The hull is built by monotone chain, which needs the points in order of x, then z. Corners
    // above each other become neighbours in that order.
    std::sort(std::begin(p), std::end(p), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // The sign tells which way the path o, a, b turns. Zero means a straight line or a repeated
    // point, and the chains drop it too: an upright box has each outline point twice and still
    // comes out with four.
    auto cross = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    // Room for both chains: at most 8 points from the lower and 7 from the upper.
    Vec3 hull[16];
    int n = 0;
    for (int i = 0; i < 8; ++i) {  // lower chain
        while (n >= 2 && cross(hull[n - 2], hull[n - 1], p[i]) <= 0) --n;
        hull[n++] = p[i];
    }
    // Starts at 6 because p[7] already ends the lower chain; `lower` stops the pops from eating
    // into that chain.
    for (int i = 6, lower = n + 1; i >= 0; --i) {  // upper chain
        while (n >= lower && cross(hull[n - 2], hull[n - 1], p[i]) <= 0) --n;
        hull[n++] = p[i];
    }
    --n;  // the last point repeats the first
    for (int i = 0; i < n; ++i) {
        out[i * 3] = hull[i].x;
        out[i * 3 + 1] = 0;
        out[i * 3 + 2] = hull[i].z;
    }
    // A solid that is a mere line or point from above comes out with 2 points, which BakeTile
    // skips.
    return n;
}

// Walkable where the slope allows, whichever way a triangle winds (box faces come either way).
void MarkAreas(const Scratch& s, float maxSlopeDegrees, std::vector<unsigned char>& areas) {
    // The y of a unit normal is the cosine of the slope. At 45 degrees the limit is about 0.707: a
    // floor with 1 passes, a wall with 0 does not.
    const float minUp = engine::Cos(maxSlopeDegrees * kDegToRad);
    const std::size_t n = s.tris.size() / 3;
    areas.assign(n, RC_NULL_AREA);
    for (std::size_t t = 0; t < n; ++t) {
        const float* a = &s.verts[std::size_t(s.tris[t * 3]) * 3];
        const float* b = &s.verts[std::size_t(s.tris[t * 3 + 1]) * 3];
        const float* c = &s.verts[std::size_t(s.tris[t * 3 + 2]) * 3];
        Vec3 e0{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e1{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        Vec3 n3 = Cross(e0, e1).Normalized();
        if (std::abs(n3.y) >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
}

// Bakes tile (tx, ty); an empty result for a tile without walkable ground.
bool BakeTile(const NavInput& in, const Tiling& tiling, int tx, int ty, rcContext& ctx, Scratch& scratch,
              NavTileData& out, std::string& warning) {
    // A copy, since other threads read the shared one while this tile sets its bounds.
    rcConfig cfg = tiling.cfg;
    const float border = float(cfg.borderSize) * cfg.cs;
    // The box is the tile widened by the border on each side, so the steps below see the
    // neighbours' ground. With tiles of 32 units from 0 and a border of 1.25, tile 2 spans 62.75
    // to 97.25.
    cfg.bmin[0] = tiling.min.x + float(tx) * tiling.tileWorld - border;
    cfg.bmin[1] = tiling.min.y;
    cfg.bmin[2] = tiling.min.z + float(ty) * tiling.tileWorld - border;
    cfg.bmax[0] = tiling.min.x + float(tx + 1) * tiling.tileWorld + border;
    cfg.bmax[1] = tiling.max.y;
    cfg.bmax[2] = tiling.min.z + float(ty + 1) * tiling.tileWorld + border;

    GatherTriangles(in, cfg.bmin, cfg.bmax, scratch);
    // No geometry here: false without a warning, as for the other tiles that turn out to have no
    // ground.
    if (scratch.tris.empty()) return false;
    MarkAreas(scratch, cfg.walkableSlopeAngle, scratch.areas);

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const int nverts = int(scratch.verts.size() / 3), ntris = int(scratch.tris.size() / 3);
    if (!rcRasterizeTriangles(&ctx, scratch.verts.data(), nverts, scratch.tris.data(), scratch.areas.data(), ntris,
                              *solid, cfg.walkableClimb))
        return false;
    // The first filter adds walkable spans and the next two take some away. In this order a low
    // step that became walkable is still tested for drops beside it and headroom above it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // The compact field has what the later steps need; freeing the heightfield now lowers the peak
    // memory, which counts once per thread.
    solid.reset();
    // Ground too deep under the water is no ground; left out before the erosion too, so that
    // agents keep their radius from where it gets too deep.
    const float deepest = in.waterLevel - tiling.s.maxWaterDepth;
    // A span's y counts cell heights from the field's floor. With the water at 10 and 1.5 allowed,
    // `deepest` is 8.5: y 40 at 0.2 a cell from 0 is 8 and drops out, y 45 is 9 and stays.
    for (int i = 0, n = chf->spanCount; i < n; ++i)
        if (chf->bmin[1] + float(chf->spans[i].y) * chf->ch < deepest) chf->areas[i] = RC_NULL_AREA;
    // Inside a solid nothing is walkable but its top; marked before the erosion so that agents
    // keep their radius from its sides.
    for (const NavInput::Solid& box : in.solids) {
        float outline[16 * 3], minY, maxY;
        const int n = SolidOutline(box, outline, minY, maxY);
        if (n < 3) continue;
        // The range starts below the base, to catch the ground the solid stands on, and ends two
        // cells under the highest corner, to spare the top. A box from 0 to 3 with cells of 0.2
        // and a climb of 2 marks -0.6 to 2.6.
        rcMarkConvexPolyArea(&ctx, outline, n, minY - cfg.ch * float(cfg.walkableClimb + 1), maxY - cfg.ch * 2,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // Regions grow from the distance field, so it is built after the last change to the areas.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return false;
    if (contours->nconts == 0) return false;
    RcPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return false;
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // The detail mesh samples its heights from the compact field, which must therefore live until
    // here.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    if (poly->npolys == 0) return false;
    // Polygon numbers have only kNavPolyBits bits in a reference. An overfull tile is left out
    // with a warning, and the other tiles still bake.
    if (poly->npolys > (1 << kNavPolyBits)) {
        warning = "nav bake: tile " + std::to_string(tx) + "," + std::to_string(ty) + " has " +
                  std::to_string(poly->npolys) + " polygons, more than " + std::to_string(1 << kNavPolyBits) +
                  ": left out (use a smaller tileSize)";
        return false;
    }
    // Detour's query filter passes a polygon by its flags, and one with none set is passed by no
    // filter.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // Zeroed, so what is not set below, such as off-mesh connections, counts as absent.
    dtNavMeshCreateParams p{};
    p.verts = poly->verts;
    p.vertCount = poly->nverts;
    p.polys = poly->polys;
    p.polyAreas = poly->areas;
    p.polyFlags = poly->flags;
    p.polyCount = poly->npolys;
    p.nvp = poly->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // World units from the settings, not the cell counts of `cfg`.
    p.walkableHeight = tiling.s.agentHeight;
    p.walkableRadius = tiling.s.agentRadius;
    p.walkableClimb = tiling.s.agentClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Bounds of the polygon mesh, not of `cfg`: Recast has taken the border off again when
    // building the contours.
    std::copy(poly->bmin, poly->bmin + 3, p.bmin);
    std::copy(poly->bmax, poly->bmax + 3, p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    out.x = tx;
    out.y = ty;
    // The buffer belongs to Detour's allocator: copied out, then given back with dtFree.
    out.bytes.assign(data, data + size);
    dtFree(data);
    return true;
}

// Turns the settings into cell counts. Height and radius round up and the climb rounds down, so
// rounding does not open a passage too tight for the agent. Call it once tileSize is final, as
// tileWorld, width and height follow from it.
void ConfigureTiling(Tiling& t, const NavBakeSettings& s) {
    t.s = s;
    t.tileWorld = float(s.tileSize) * s.cellSize;

    rcConfig& cfg = t.cfg;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // With cells 0.25 high, an agent of 1.9 needs 8 cells (7.6 rounded up) and a climb of 0.4
    // gives 1 (1.6 rounded down). Recast takes no walkable height under 3.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells: 64 is the least for an island to be kept, and regions under 400 are
    // merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit for a polygon, DT_VERTS_PER_POLYGON.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Erosion eats the radius in from the edge of the field, so the border must be wider than
    // that. A radius of 2 gives 5 cells a side, and a tile of 128 makes a field of 138.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.cellSize * 3;
    cfg.detailSampleMaxError = s.cellHeight;
}

// Whether the input can be baked, with its bounds in t; else why not.
bool CheckInput(const NavInput& in, Tiling& t, std::string& error) {
    if (!in.Bounds(t.min, t.max)) {
        error = "nav bake: there is no ground and no obstacle to bake";
        return false;
    }
    // GatherTriangles indexes the heights by row and column without a check, so the count must be
    // right before any thread starts.
    if (in.resolution >= 2 && in.heights.size() != std::size_t(in.resolution) * std::size_t(in.resolution)) {
        error = "nav bake: the ground has " + std::to_string(in.heights.size()) + " heights, not " +
                std::to_string(in.resolution) + " squared";
        return false;
    }
    // Checked once here, because the workers use these numbers directly as indices.
    for (int index : in.triangles)
        if (index < 0 || std::size_t(index) >= in.vertices.size()) {
            error = "nav bake: an obstacle triangle names vertex " + std::to_string(index) + " of " +
                    std::to_string(in.vertices.size());
            return false;
        }
    return true;
}

}  // namespace

NavBakeResult BakeNavMesh(const NavInput& in, NavBakeSettings s, int threads) {
    NavBakeResult result;
    ClampNavSettings(s, result.warnings);
    Tiling t;
    if (!CheckInput(in, t, result.error)) return result;
    // Room above the highest point for an agent standing there.
    t.max.y += s.agentHeight;
    // Rounds up, so that a part of a tile at the far edge gets a tile: 100 units in tiles of 32
    // make 4.
    auto tilesAcross = [&](int tileSize) {
        float world = float(tileSize) * s.cellSize;
        return std::pair{int(std::ceil((t.max.x - t.min.x) / world)), int(std::ceil((t.max.z - t.min.z) / world))};
    };
    // Doubling the tile size cuts the count to about a quarter each time. It stops when the tiles
    // fit or at 1024, so the count is tested again after the loop.
    while (true) {
        auto [c, r] = tilesAcross(s.tileSize);
        if (c * r <= (1 << kNavMaxTileBits) || s.tileSize >= 1024) break;
        s.tileSize = std::min(1024, s.tileSize * 2);
        result.warnings.push_back("nav bake: too many tiles, tileSize raised to " + std::to_string(s.tileSize));
    }
    std::tie(t.columns, t.rows) = tilesAcross(s.tileSize);
    if (t.columns * t.rows > (1 << kNavMaxTileBits)) {
        result.error = "nav bake: the level needs " + std::to_string(t.columns * t.rows) + " tiles, more than " +
                       std::to_string(1 << kNavMaxTileBits) + ": use a larger cellSize";
        return result;
    }
    ConfigureTiling(t, s);

    const int count = t.columns * t.rows;
    std::vector<NavTileData> tiles(static_cast<std::size_t>(count));
    // char, not bool: vector<bool> packs its flags into shared words, and threads setting
    // neighbours would race.
    std::vector<char> made(static_cast<std::size_t>(count), 0);
    std::vector<std::string> warnings(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);  // each thread its own: a context is not shared
        Scratch scratch;
        // Each number goes to one worker only, and a slow tile holds up no other. Numbers run
        // along x first: with 5 columns, 7 is tile 2, 1.
        for (int k = next++; k < count; k = next++)
            made[std::size_t(k)] = BakeTile(in, t, k % t.columns, k / t.columns, ctx, scratch, tiles[std::size_t(k)],
                                            warnings[std::size_t(k)]);
    };
    // hardware_concurrency may return 0 when the count is unknown.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);
    std::vector<std::thread> pool;
    // One thread fewer than asked, since the calling thread works too.
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();

    NavMeshData& mesh = result.mesh;
    mesh.origin[0] = t.min.x;
    mesh.origin[1] = t.min.y;
    mesh.origin[2] = t.min.z;
    mesh.tileWidth = mesh.tileHeight = t.tileWorld;
    mesh.maxTiles = count;
    mesh.maxPolys = 1 << kNavPolyBits;
    for (int k = 0; k < count; ++k) {
        if (!warnings[std::size_t(k)].empty()) result.warnings.push_back(std::move(warnings[std::size_t(k)]));
        if (made[std::size_t(k)]) mesh.tiles.push_back(std::move(tiles[std::size_t(k)]));
    }
    // A whole level without a single tile is an error here, unlike in BakeNavTiles.
    if (mesh.tiles.empty()) {
        result.error = "nav bake: no walkable ground was found";
        return result;
    }
    result.ok = true;
    return result;
}

// Like BakeNavMesh, but the grid sets the tiling along x and z and only the heights come from the
// input's bounds. A tileSize is not raised to fit here, since that would shift the tiles against
// those of other bakes.
NavBakeResult BakeNavTiles(const NavInput& in, NavBakeSettings s, const NavGrid& grid, int threads) {
    NavBakeResult result;
    ClampNavSettings(s, result.warnings);
    Tiling t;
    if (!CheckInput(in, t, result.error)) return result;
    if (grid.columns < 1 || grid.rows < 1 || grid.columns * grid.rows > (1 << kNavMaxTileBits) || grid.firstX < 0 ||
        grid.firstY < 0 || grid.countX < 1 || grid.countY < 1 || grid.firstX + grid.countX > grid.columns ||
        grid.firstY + grid.countY > grid.rows) {
        result.error = "nav bake: the tiles asked for are not within a grid of at most " +
                       std::to_string(1 << kNavMaxTileBits) + " tiles";
        return result;
    }
    t.max.y += s.agentHeight;
    // BakeTile measures from this corner, so a tile lands at the same x and z whichever block it
    // is baked in.
    t.min.x = grid.origin.x;
    t.min.z = grid.origin.z;
    t.columns = grid.columns;
    t.rows = grid.rows;
    ConfigureTiling(t, s);

    const int count = grid.countX * grid.countY;
    std::vector<NavTileData> tiles(static_cast<std::size_t>(count));
    std::vector<char> made(static_cast<std::size_t>(count), 0);
    std::vector<std::string> warnings(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);
        Scratch scratch;
        // k runs through the block and is turned into a place in the grid: with firstX 4 and
        // countX 3, k = 4 is column 5 of the block's second row.
        for (int k = next++; k < count; k = next++)
            made[std::size_t(k)] = BakeTile(in, t, grid.firstX + k % grid.countX, grid.firstY + k / grid.countX, ctx,
                                            scratch, tiles[std::size_t(k)], warnings[std::size_t(k)]);
    };
    // Here 0 threads means one, not one a core.
    threads = std::clamp(threads, 1, count);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();

    NavMeshData& mesh = result.mesh;
    // The block's own corner, within what it was baked from (the cache checks it there).
    mesh.origin[0] = grid.origin.x + float(grid.firstX) * t.tileWorld;
    mesh.origin[1] = t.min.y;
    mesh.origin[2] = grid.origin.z + float(grid.firstY) * t.tileWorld;
    mesh.tileWidth = mesh.tileHeight = t.tileWorld;
    // The limit of the whole grid rather than the block, as the tiles keep their grid places.
    mesh.maxTiles = grid.columns * grid.rows;
    mesh.maxPolys = 1 << kNavPolyBits;
    for (int k = 0; k < count; ++k) {
        if (!warnings[std::size_t(k)].empty()) result.warnings.push_back(std::move(warnings[std::size_t(k)]));
        if (made[std::size_t(k)]) mesh.tiles.push_back(std::move(tiles[std::size_t(k)]));
    }
    // A block of only water or cliffs is walked nowhere: an empty mesh, not an error.
    result.ok = true;
    return result;
}

}  // namespace engine

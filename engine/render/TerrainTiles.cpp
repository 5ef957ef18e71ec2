/*
 * Cuts a terrain's height field into square tiles, each meshed at several levels of detail, and
 * keeps them per terrain object. TerrainTileCache::For rebuilds a terrain's tiles when its
 * revision, relative water height or colours change; LevelFor then picks a level by the eye's
 * distance. At any level a tile's border uses every sample of the field, so neighbours at
 * different levels meet without cracks.
 */
#include "engine/render/TerrainTiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

// Shared by all terrains, so that no two builds get the same generation number; atomic so that
// this holds across threads too.
std::atomic<std::uint64_t> gGenerations{0};

// The coarsest step up to `step` that cuts the tile into whole cells with a ring to stitch.
int FittingStep(int cellsX, int cellsZ, int step) {
    while (step > 1 && (cellsX % step || cellsZ % step || cellsX < 2 * step || cellsZ < 2 * step)) step /= 2;
    // A tile of 10 by 10 cells asked for step 4 gets 2, and one of 7 by 7 gets 1. A step of 0 or
    // less counts as 1.
    return std::max(step, 1);
}

// Gathers one tile's mesh. Points are counted from the tile's own corner, 0..w and 0..h, and
// `slots` holds each point's vertex index, or -1 until a triangle first uses it. Triangles thus
// share vertices, and a coarse tile stores only the points it draws.
struct TileBuilder {
    const HeightField& field;
    int i0, j0, w, h;
    Color grass, rock;
    float water;
    Mesh mesh;
    std::vector<int> slots;

    std::uint32_t Vertex(int i, int j) {
        int& slot = slots[std::size_t(j) * std::size_t(w + 1) + std::size_t(i)];
        if (slot < 0) {
            slot = int(mesh.vertices.size());
            mesh.vertices.push_back(TerrainVertex(field, i0 + i, j0 + j, grass, rock, water));
        }
        return std::uint32_t(slot);
    }
    // Any winding in; out the ground's (clockwise seen from above, as the whole mesh turns).
    void Triangle(int ai, int aj, int bi, int bj, int ci, int cj) {
        // Twice the signed area in (i, j). A positive one is the wrong way round and gets two
        // corners swapped, so callers such as the mirrored bands needn't care about order.
        const int cross = (bi - ai) * (cj - aj) - (bj - aj) * (ci - ai);
        if (cross == 0) return;
        if (cross > 0) {
            std::swap(bi, ci);
            std::swap(bj, cj);
        }
        mesh.indices.push_back(Vertex(ai, aj));
        mesh.indices.push_back(Vertex(bi, bj));
        mesh.indices.push_back(Vertex(ci, cj));
    }
    void Quads(int from, int toX, int toZ, int step) {
        for (int j = from; j < toZ; j += step)
            for (int i = from; i < toX; i += step) {
                Triangle(i, j, i, j + step, i + step, j);
                Triangle(i + step, j, i, j + step, i + step, j + step);
            }
    }
    // The band between one border, at every sample, and the coarse inside one step in: two rows
    // of points merged in order along the border. `side` maps (along, inward) to the tile.
    template <class Side>
    void Band(int length, int step, Side side) {
        // The inner row runs from step to length - step, so adjoining bands meet along the slanted
        // edge from the tile's corner to the first inner point.
        int outer = 0, inner = step;
        while (outer < length || inner < length - step) {
            // Advances the row whose next segment has the nearer midpoint, which keeps triangles
            // from growing long. With length 8 and step 2, outer goes to 3 before inner moves from
            // 2 to 4, then to 5 before inner reaches 6, and the last three moves are outer's.
            const bool moveOuter = inner >= length - step || (outer < length && 2 * outer + 1 <= 2 * inner + step);
            auto [oi, oj] = side(outer, 0);
            auto [ii, ij] = side(inner, step);
            if (moveOuter) {
                auto [ni, nj] = side(outer + 1, 0);
                Triangle(oi, oj, ni, nj, ii, ij);
                ++outer;
            } else {
                auto [ni, nj] = side(inner + step, step);
                Triangle(oi, oj, ii, ij, ni, nj);
                inner += step;
            }
        }
    }
};

}  // namespace

Mesh BuildTerrainTile(const HeightField& field, int i0, int j0, int cellsX, int cellsZ, int step, Color grass,
                      Color rock, float waterHeight) {
    TileBuilder b{field, i0, j0, cellsX, cellsZ, grass, rock, waterHeight, {}, {}};
    b.mesh.name = "terrain tile";
    b.slots.assign(std::size_t(cellsX + 1) * std::size_t(cellsZ + 1), -1);
    step = FittingStep(cellsX, cellsZ, step);
    if (step == 1) {
        b.Quads(0, cellsX, cellsZ, 1);
    } else {
        const int w = cellsX, h = cellsZ;
        // The inside leaves a ring one step wide for the bands. A tile just two steps across has
        // no inside, and its bands fan out from a single point.
        b.Quads(step, w - step, h - step, step);
        b.Band(w, step, [](int u, int v) { return std::pair{u, v}; });
        b.Band(w, step, [h](int u, int v) { return std::pair{u, h - v}; });
        b.Band(h, step, [](int u, int v) { return std::pair{v, u}; });
        b.Band(h, step, [w](int u, int v) { return std::pair{w - v, u}; });
    }
    b.mesh.ComputeBounds();
    // A member isn't moved on return by itself; without std::move the whole mesh would be copied.
    return std::move(b.mesh);
}

void TerrainTiles::Build(const HeightField& field, Color grass, Color rock, float waterHeight) {
    mTiles.clear();
    mCellSize = field.CellSize();
    mGeneration = ++gGenerations;
    const int cells = field.Resolution() - 1;
    if (cells < 1) return;
    // Rounded up, so the last row and column of tiles may be narrower and take the cells left
    // over.
    const int perSide = (cells + kTileCells - 1) / kTileCells;
    mTiles.resize(std::size_t(perSide) * std::size_t(perSide));
    for (int tz = 0; tz < perSide; ++tz)
        for (int tx = 0; tx < perSide; ++tx) {
            TerrainTile& t = mTiles[std::size_t(tz * perSide + tx)];
            t.firstI = tx * kTileCells;
            t.firstJ = tz * kTileCells;
            t.cellsX = std::min(kTileCells, cells - t.firstI);
            t.cellsZ = std::min(kTileCells, cells - t.firstJ);
            for (int level = 0; level < TerrainTile::kLevels; ++level)
                t.levels[level] = BuildTerrainTile(field, t.firstI, t.firstJ, t.cellsX, t.cellsZ, 1 << level, grass,
                                                   rock, waterHeight);
            // The finest level's box serves all levels, as the coarser ones use a subset of its
            // samples; the distance in LevelFor then doesn't depend on the level drawn.
            t.boundsMin = t.levels[0].boundsMin;
            t.boundsMax = t.levels[0].boundsMax;
        }
}

int TerrainTiles::LevelFor(const TerrainTile& tile, Vec3 eyeLocal) const {
    // From the eye to the nearest point of the tile's box.
    const Vec3 nearest{std::clamp(eyeLocal.x, tile.boundsMin.x, tile.boundsMax.x),
                       std::clamp(eyeLocal.y, tile.boundsMin.y, tile.boundsMax.y),
                       std::clamp(eyeLocal.z, tile.boundsMin.z, tile.boundsMax.z)};
    const float cells = (eyeLocal - nearest).Length() / std::max(mCellSize, 1e-6f);
    int level = 0;
    // Level 1 starts at kFullDetailCells and each further level at twice the distance of the one
    // before, up to the coarsest. An eye inside the box has distance 0 and gets level 0.
    for (float reach = kFullDetailCells; cells >= reach && level + 1 < TerrainTile::kLevels; reach *= 2) ++level;
    return level;
}

const TerrainTiles& TerrainTileCache::For(const Terrain& terrain) {
    // Objects' ids are never reused, unlike the addresses of components.
    const std::uint64_t id = terrain.GetObject().Id();
    Entry& e = mEntries[id];
    if (!e.tiles) e.tiles = std::make_unique<TerrainTiles>();
    Entry* it = &e;
    // Water height in the terrain's own space: level 3 with the object at y = 5 gives -2. Moving
    // the terrain up or down therefore rebuilds its tiles, moving it sideways doesn't.
    const float water = terrain.waterLevel - terrain.GetObject().Position().y;
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    if (it->revision != terrain.Revision() || it->water != water || !same(it->grass, terrain.grass) ||
        !same(it->rock, terrain.rock)) {
        it->tiles->Build(terrain.Field(), terrain.grass, terrain.rock, water);
        it->revision = terrain.Revision();
        it->water = water;
        it->grass = terrain.grass;
        it->rock = terrain.rock;
    }
    // The reference holds until Keep or Forget drops this terrain; a later rebuild changes the
    // tiles behind it.
    return *it->tiles;
}

void TerrainTileCache::Keep(const std::vector<Terrain*>& terrains) {
    // Equal counts with each terrain found mean the same set, so the usual frame ends here without
    // building a new map.
    if (terrains.size() == mEntries.size() && std::all_of(terrains.begin(), terrains.end(), [&](const Terrain* t) {
            return mEntries.contains(t->GetObject().Id());
        }))
        return;
    std::unordered_map<std::uint64_t, Entry> kept;
    for (const Terrain* t : terrains)
        if (auto it = mEntries.find(t->GetObject().Id()); it != mEntries.end())
            kept.emplace(it->first, std::move(it->second));
    mEntries = std::move(kept);
}

void TerrainTileCache::Forget(std::uint64_t objectId) { mEntries.erase(objectId); }

}  // namespace engine

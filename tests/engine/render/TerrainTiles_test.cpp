/*
 * Checks how a height field is cut into square tiles of 32 cells, each meshed at several levels of
 * detail, and how the cache keeps those tiles per terrain. The mesh tests build single tiles
 * straight from a generated field and compare borders, area and winding. The cache tests work
 * through a scene instead, changing, removing or hiding a terrain and watching the generation
 * number or the count of cached entries.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"
#include "engine/core/Object.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TerrainTiles.h"
#include "engine/terrain/Terrain.h"

namespace {

using engine::Mesh;
using engine::Vec3;

// There is one cell fewer than samples along a side, so this size keeps the samples 2 units apart
// at every resolution.
engine::HeightField Field(int resolution) {
    engine::HeightFieldSettings s;
    s.resolution = resolution;
    s.size = float(resolution - 1) * 2;
    s.height = 20;
    s.featureSize = 16;
    return engine::HeightField::Generate(s);
}

// tx and tz count whole tiles, turned into the first sample by * 32; step is how many cells one
// triangle side spans inside the tile.
Mesh Tile(const engine::HeightField& f, int tx, int tz, int step) {
    return engine::BuildTerrainTile(f, tx * 32, tz * 32, 32, 32, step, {0, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, -1000);
}

using Segment = std::tuple<float, float, float, float>;  // along, height, along, height

// The triangle edges that lie on the line x = `at` (or z = `at`), as the segments they cover.
std::set<Segment> EdgeOn(const Mesh& m, bool alongZ, float at) {
    // A set makes the comparison independent of the order in which a mesh lists its triangles.
    std::set<Segment> edges;
    auto across = [&](Vec3 p) { return alongZ ? p.x : p.z; };
    auto along = [&](Vec3 p) { return alongZ ? p.z : p.x; };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            // The % 3 closes the triangle: the third edge runs from corner 2 back to corner 0.
            Vec3 a = m.vertices[m.indices[t + k]].position, b = m.vertices[m.indices[t + (k + 1) % 3]].position;
            // Both ends must lie on the line; a triangle that only touches it with one corner adds
            // no edge.
            if (std::abs(across(a) - at) > 1e-4f || std::abs(across(b) - at) > 1e-4f) continue;
            // The two tiles may walk their common border in opposite directions, so the ends are
            // sorted to make equal segments compare equal.
            if (along(a) > along(b)) std::swap(a, b);
            edges.insert({along(a), a.y, along(b), b.y});
        }
    return edges;
}

TEST(TerrainTiles, NeighboursMeetWithoutCracksAtEveryResolutionPair) {
    const engine::HeightField f = Field(97);  // 3 x 3 tiles
    const float half = f.Size() / 2, cell = f.CellSize();
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            // Steps 1, 2, 4 and 8 on each side give 16 pairs, coarse beside fine in both
            // directions.
            const int stepA = 1 << a, stepB = 1 << b;
            const Mesh centre = Tile(f, 1, 1, stepA), east = Tile(f, 2, 1, stepB), north = Tile(f, 1, 2, stepB);
            // The field is centred on the origin, and tile 1 ends at sample 2 * 32 = 64. With 97
            // samples 2 apart that is -96 + 128 = 32, and the same holds for z since the field is
            // square.
            const float eastLine = -half + 64 * cell, northLine = eastLine;
            // A step 8 tile must still have 32 border segments, not 4: only a border at full
            // detail lets neighbours of different steps meet.
            const auto shared = EdgeOn(centre, true, eastLine);
            // Every sample along the border, as one segment per cell, in both tiles.
            EXPECT_EQ(shared.size(), 32u) << "steps " << stepA << ", " << stepB;
            // The floats are compared exactly, heights included, so even a hair-thin gap between
            // the tiles fails.
            EXPECT_EQ(shared, EdgeOn(east, true, eastLine)) << "east border, steps " << stepA << ", " << stepB;
            EXPECT_EQ(EdgeOn(centre, false, northLine), EdgeOn(north, false, northLine))
                << "north border, steps " << stepA << ", " << stepB;
            // Rounding turns a position back into its sample index: z0 = -32 gives (-32 + 96) / 2
            // = 32, the first row of tile 1.
            for (const auto& [z0, y0, z1, y1] : shared)
                EXPECT_FLOAT_EQ(y0, f.Sample(64, int(std::lround((z0 + half) / cell))));
        }
}

TEST(TerrainTiles, EachLevelCoversItsTileOnceFacingUpWithFewerTriangles) {
    const engine::HeightField f = Field(97);
    // The largest value lets the first, finest level pass the check for fewer indices.
    std::size_t before = SIZE_MAX;
    for (int step : {1, 2, 4, 8}) {
        const Mesh m = Tile(f, 0, 1, step);
        double area = 0;
        bool allUp = true;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                 c = m.vertices[m.indices[t + 2]].position;
            // Seen from above, clockwise: as the ground's whole mesh turns.
            const double cross = double(b.x - a.x) * (c.z - a.z) - double(b.z - a.z) * (c.x - a.x);
            // With a at the origin, b one unit along z and c one unit along x, cross is 0 * 0 - 1
            // * 1 = -1, which counts as facing up.
            allUp = allUp && cross < 0;
            area += std::abs(cross) / 2;
        }
        const double side = 32 * f.CellSize();
        EXPECT_TRUE(allUp) << "step " << step;
        // Only x and z enter the area, so slopes do not change it: the sum must be 64 * 64 = 4096,
        // less with a hole and more with an overlap.
        EXPECT_NEAR(area, side * side, side * side * 1e-5) << "step " << step << ": no holes, no overlaps";
        EXPECT_LT(m.indices.size(), before) << "step " << step;
        before = m.indices.size();
    }
}

TEST(TerrainTiles, SplitsAnyFieldAndCoarsensWithDistance) {
    struct Case {
        int resolution;
        std::size_t tiles;
        int lastCells;
    };
    // 129 samples make 128 cells, so 4 x 4 full tiles. 100 samples make 99 = 3 * 32 + 3 cells,
    // again 4 a side, with the last tile only 3 cells wide.
    for (auto c : {Case{129, 16, 32}, Case{100, 16, 3}, Case{2, 1, 1}, Case{33, 1, 32}}) {
        engine::TerrainTiles tiles;
        tiles.Build(Field(c.resolution), {0, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, -1000);
        ASSERT_EQ(tiles.Tiles().size(), c.tiles) << "resolution " << c.resolution;
        EXPECT_EQ(tiles.Tiles().back().cellsX, c.lastCells) << "resolution " << c.resolution;
        for (const auto& t : tiles.Tiles())
            for (const auto& level : t.levels) EXPECT_FALSE(level.indices.empty()) << "resolution " << c.resolution;
    }
    engine::TerrainTiles tiles;
    tiles.Build(Field(129), {0, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, -1000);
    const engine::TerrainTile& corner = tiles.Tiles().front();
    const float cell = tiles.CellSize();
    int last = -1;
    for (float cells : {0.0f, 40.0f, 60.0f, 120.0f, 400.0f}) {
        // The eye backs away along x from the box's lowest corner, so its distance to the tile is
        // exactly the given number of cells.
        const int level = tiles.LevelFor(corner, corner.boundsMin - Vec3{cells * cell, 0, 0});
        EXPECT_GE(level, last) << cells << " cells away";
        last = level;
    }
    EXPECT_EQ(tiles.LevelFor(corner, corner.boundsMin), 0);
    // The loop only demands that the level never falls; these two checks pin its ends, finest at
    // the box and coarsest at 400 cells.
    EXPECT_EQ(last, engine::TerrainTile::kLevels - 1);
}

}  // namespace

// The tiles are made again when what they show changes: the field, the colours, or the water's
// height over a terrain that was moved after it was switched on.
TEST(TerrainTileCache, MadeAgainWhenWhatTheyShowChanges) {
    SceneFixture s;
    auto& ground = s.Make<engine::Terrain>("Ground");
    engine::TerrainTileCache& cache = s.world.Module<engine::RenderScene>().TileCache();
    const std::uint64_t made = cache.For(ground).Generation();
    EXPECT_FALSE(cache.For(ground).Tiles().empty());
    EXPECT_EQ(cache.For(ground).Generation(), made) << "nothing changed";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The first three changes write plain fields and tell the cache nothing, so For itself has to
    // notice that its tiles are out of date.
    for (const Case& c : {Case{"moved up", [&] { ground.GetObject().localPosition.y += 1; }},
                          Case{"water raised", [&] { ground.waterLevel = 2; }},
                          Case{"other grass",
                               [&] {
                                   ground.grass = {0.1f, 0.9f, 0.1f, 1};
                               }},
                          Case{"field made again", [&] { ground.Build(); }}}) {
        // Read again for each case, because the changes pile up on the same terrain.
        const std::uint64_t before = cache.For(ground).Generation();
        c.change();
        EXPECT_NE(cache.For(ground).Generation(), before) << c.what;
    }
}

// Headless runs gather no draw list, so the tiles of a removed terrain go with it: a run that
// loads level after level keeps one level's tiles, not all of them.
TEST(TerrainTileCache, ARemovedTerrainTakesItsTilesAlong) {
    SceneFixture s;
    engine::TerrainTileCache& cache = s.world.Module<engine::RenderScene>().TileCache();
    for (int load = 0; load < 3; ++load) {
        auto& ground = s.Make<engine::Terrain>("Ground");
        // Nothing here asks the cache for tiles: running a frame is enough to fill it, and the
        // frame after the removal empties it.
        s.Frames(1);
        EXPECT_EQ(cache.Count(), 1u) << "load " << load;
        s.world.Remove(ground.GetObject());
        s.Frames(1);
        EXPECT_EQ(cache.Count(), 0u) << "load " << load;
    }
    // Hidden, it keeps them for when it shows again.
    auto& ground = s.Make<engine::Terrain>("Ground");
    s.Frames(1);
    ground.GetObject().SetShown(false);
    s.Frames(1);
    EXPECT_EQ(cache.Count(), 1u);
}

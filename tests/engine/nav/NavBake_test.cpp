/*
 * Bakes small made-up levels and asks the result where an agent can stand and walk. Tests of the
 * walkable surface go through Baked, which runs the bake and then builds a mesh from its tiles
 * that takes point and path queries. The others look at the bake's direct output: equal bytes for
 * equal input, warnings, and errors. The last test reshapes the ground and also compares cache
 * keys.
 */
#include <gtest/gtest.h>

#include "NavFixtures.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavMesh.h"

using engine::Vec3;

namespace {

// The mesh is built only when the bake succeeded, so a test asserts result.ok before it queries
// mesh. The check inside is an EXPECT because gtest's ASSERT macros return from the function,
// which a constructor does not allow.
struct Baked {
    engine::NavBakeResult result;
    engine::NavMesh mesh;
    explicit Baked(const engine::NavInput& in, engine::NavBakeSettings s = SmallTiles()) {
        result = engine::BakeNavMesh(in, s);
        std::string error;
        if (result.ok) { EXPECT_TRUE(mesh.Build(result.mesh, error)) << error; }
    }
};

// The footprint reaches 2 m from the centre on x and z. The height limit keeps a point on the
// box's top, at y = 4, from counting as inside.
bool InsideBox(Vec3 p, float margin) { return std::abs(p.x) < 2 + margin && std::abs(p.z) < 2 + margin && p.y < 1; }

}  // namespace

TEST(NavBake, TilesTheGroundAndCarvesTheObstacle) {
    Baked b(FlatGroundWithBox());
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_GT(b.mesh.TileCount(), 4);
    EXPECT_EQ(b.mesh.TileCount(), int(b.result.mesh.tiles.size()));

    Vec3 p;
    ASSERT_TRUE(b.mesh.SamplePosition({10, 1, 10}, 2, p));
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-3);
    EXPECT_NEAR(p.y, 0, 0.25);
    // Inside the box's footprint the ground is gone; its top is too far up to count here.
    EXPECT_FALSE(b.mesh.SamplePosition({0, 0, 0}, 1, p));
    // Beside it the ground starts one agent radius away from its side.
    ASSERT_TRUE(b.mesh.SamplePosition({2.1f, 0, 0}, 1, p));
    // The side is at x = 2, so this asks for at least 0.3 m of clearance. The query at 2.1 lies in
    // the carved strip and has to be moved outwards.
    EXPECT_GE(p.x, 2.3f);
    // Nothing within reach far above or beyond the edge.
    EXPECT_FALSE(b.mesh.SamplePosition({10, 8, 10}, 2, p));
    EXPECT_FALSE(b.mesh.SamplePosition({40, 0, 0}, 2, p));
}

TEST(NavBake, PathGoesAroundTheObstacle) {
    Baked b(FlatGroundWithBox());
    ASSERT_TRUE(b.result.ok) << b.result.error;
    std::vector<Vec3> corners;
    ASSERT_TRUE(b.mesh.FindPath({-10, 0, 0.5f}, {10, 0, 0.5f}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -10, 1e-3);
    EXPECT_NEAR(corners.back().x, 10, 1e-3);
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += engine::Distance(corners[i - 1], corners[i]);
        // No corner inside the box and no leg through it.
        Vec3 mid = (corners[i - 1] + corners[i]) * 0.5f;
        EXPECT_FALSE(InsideBox(corners[i], 0.3f)) << i;
        // A straight leg from start to end would have its middle at (0, 0, 0.5), inside the box,
        // though both its ends are clear of it.
        EXPECT_FALSE(InsideBox(mid, 0.3f)) << i;
    }
    // The direct distance is 20 m, so the excess shows a real detour.
    EXPECT_GT(length, 20.5f);

    EXPECT_FALSE(b.mesh.FindPath({-10, 0, 0}, {60, 0, 0}, corners)) << "the end is off the mesh";
}

TEST(NavBake, SameInputBakesTheSameBytes) {
    // The two calls differ only in the last argument, which must not change the tiles, their order
    // or their bytes.
    auto a = engine::BakeNavMesh(FlatGroundWithBox(), SmallTiles(), 1);
    auto b = engine::BakeNavMesh(FlatGroundWithBox(), SmallTiles(), 8);
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(a.mesh.tiles.size(), b.mesh.tiles.size());
    for (std::size_t i = 0; i < a.mesh.tiles.size(); ++i) EXPECT_EQ(a.mesh.tiles[i].bytes, b.mesh.tiles[i].bytes) << i;
}

TEST(NavBake, ClampsSettingsAndRefusesEmptyInput) {
    engine::NavBakeSettings s = SmallTiles();
    s.agentRadius = 99;
    s.maxSlope = 120;
    auto r = engine::BakeNavMesh(FlatGroundWithBox(), s);
    EXPECT_TRUE(r.ok) << r.error;
    // Each value out of range costs one warning, in this order, and the bake still goes ahead with
    // ok set.
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_NE(r.warnings[0].find("agentRadius"), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[1].find("maxSlope"), std::string::npos) << r.warnings[1];

    auto none = engine::BakeNavMesh(engine::NavInput{}, SmallTiles());
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("no ground"), std::string::npos) << none.error;

    engine::NavInput broken = FlatGroundWithBox();
    broken.triangles.push_back(1000);
    auto refused = engine::BakeNavMesh(broken, SmallTiles());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("vertex 1000"), std::string::npos) << refused.error;
}

// East of x = 4 the ground runs down a quarter metre a metre, under the water where there is
// some: ground deeper under it than the settings allow is left out, and the cache key sees both.
TEST(NavBake, LeavesOutDeepWater) {
    engine::NavInput in = FlatGroundWithBox();
    auto ground = [](float x) { return x > 4 ? -(x - 4) * 0.25f : 0.0f; };
    // Samples lie 2 m apart from x = -24, so the bend at x = 4 falls exactly on a column of them.
    for (int j = 0; j < in.resolution; ++j)
        for (int i = 0; i < in.resolution; ++i)
            in.heights[std::size_t(j * in.resolution + i)] = ground(in.groundOrigin.x + float(i) * in.groundCell);
    struct Case {
        float water, maxDepth;
        bool at6, at12;
    };
    // The ground is at -0.5 at x = 6 and at -2 at x = 12. With water at 0 and a limit of 1, the
    // first is 0.5 deep and stays, the second is 2 deep and goes; with water at 1 they are 1.5 and
    // 3 deep and both go.
    for (auto [water, maxDepth, at6, at12] :
         {Case{-1000, 1, true, true}, {0, 1, true, false}, {0, 3, true, true}, {1, 1, false, false}}) {
        in.waterLevel = water;
        engine::NavBakeSettings s = SmallTiles();
        s.maxWaterDepth = maxDepth;
        Baked b(in, s);
        ASSERT_TRUE(b.result.ok) << b.result.error;
        Vec3 p;
        // In the last case the water stands 1 m over this point, exactly the limit, and the ground
        // must still be kept.
        EXPECT_TRUE(b.mesh.SamplePosition({-10, 0, 10}, 0.5f, p)) << "dry ground, water " << water;
        EXPECT_EQ(b.mesh.SamplePosition({6, ground(6), 10}, 0.5f, p), at6)
            << "water " << water << ", depth " << maxDepth;
        EXPECT_EQ(b.mesh.SamplePosition({12, ground(12), 10}, 0.5f, p), at12)
            << "water " << water << ", depth " << maxDepth;
    }
    engine::NavInput other = in;
    other.waterLevel += 0.1f;
    engine::NavBakeSettings deeper = SmallTiles();
    deeper.maxWaterDepth = 1.5f;
    EXPECT_NE(engine::HashNavInput(in, SmallTiles()), engine::HashNavInput(other, SmallTiles()));
    EXPECT_NE(engine::HashNavInput(in, SmallTiles()), engine::HashNavInput(in, deeper));
}

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SkyGrid.h"

namespace {

using engine::SkyGrid;
using engine::Vec3;

// A level view of a sky whose sun stands `sunAhead` (true) in the middle of the view or behind it.
engine::SkyView Level(bool sunAhead) {
    engine::SkyView v{{1, 0, 0},
                      {0, 1, 0},
                      {0, 0, 1},
                      1.0f,
                      0.577f,
                      {0.24f, 0.44f, 0.78f, 1},
                      {0.72f, 0.80f, 0.88f, 1},
                      {0, 0, sunAhead ? -1.0f : 1.0f},
                      {1, 1, 1, 1}};
    return v;
}

// Every fine cell of the grid covered once: the triangles' areas in fine cells, by cell.
std::vector<float> Coverage(const SkyGrid& g) {
    std::vector<float> cells(std::size_t(SkyGrid::kColumns) * SkyGrid::kRows, 0);
    const auto& ix = g.Indices();
    for (std::size_t t = 0; t + 2 < ix.size(); t += 6) {
        // Cells come as two triangles over a square from its lowest corner.
        const int at = int(ix[t]), step = int(ix[t + 1] - ix[t]);
        const int x = at % (SkyGrid::kColumns + 1), y = at / (SkyGrid::kColumns + 1);
        for (int j = y; j < y + step; ++j)
            for (int i = x; i < x + step; ++i) cells[std::size_t(j * SkyGrid::kColumns + i)] += 1;
    }
    return cells;
}

TEST(SkyGrid, DrawsFineOnlyWhereTheBlendWouldShow) {
    struct Case {
        const char* what;
        engine::SkyView view;
        bool sunAhead;
    };
    for (const Case& c : {Case{"sun behind", Level(false), false}, Case{"sun ahead", Level(true), true}}) {
        SkyGrid g;
        g.Build(c.view);
        const std::size_t all = std::size_t(SkyGrid::kColumns) * SkyGrid::kRows * 6;
        EXPECT_LT(g.Indices().size(), c.sunAhead ? all * 2 / 3 : all / 3) << c.what;
        for (float n : Coverage(g)) ASSERT_EQ(n, 1.0f) << c.what << ": a cell drawn twice or left open";
        // The fine grid's colours are what is drawn, within the tolerance, wherever a block is coarse;
        // the horizon runs across the middle rows, and they stay fine.
        const auto& ix = g.Indices();
        bool fineAtHorizon = false;
        for (std::size_t t = 0; t < ix.size(); t += 6) {
            const int y = int(ix[t]) / (SkyGrid::kColumns + 1);
            if (ix[t + 1] - ix[t] == 1 && (y == SkyGrid::kRows / 2 || y == SkyGrid::kRows / 2 - 1))
                fineAtHorizon = true;
        }
        EXPECT_TRUE(fineAtHorizon) << c.what;
    }
}

TEST(SkyGrid, AnEvenSkyIsAllCoarse) {
    engine::SkyView v = Level(false);
    v.sunColor = {0, 0, 0, 1};
    v.horizon = {0.5f, 0.5f, 0.5f, 1};
    v.top = v.horizon;
    // Below the horizon the colour darkens toward the ground; look up so that none is in view.
    v.forward = Vec3{0, 1, 0};
    v.up = Vec3{0, 0, -1};
    SkyGrid g;
    g.Build(v);
    EXPECT_EQ(g.Indices().size(),
              std::size_t(SkyGrid::kColumns / SkyGrid::kBlock) * (SkyGrid::kRows / SkyGrid::kBlock) * 6);
}

// The disc's square is centred where the sun is seen, in the view's units, and left out when the
// sun is behind the eye or square to the view.
TEST(SkyGrid, TheSunsSquareSitsWhereTheSunIsSeen) {
    const engine::SkyView level = Level(true);
    struct Case {
        const char* what;
        Vec3 toSun;
        bool ahead;
        float x, y;
    };
    for (const Case& c :
         {Case{"straight ahead", {0, 0, 1}, true, 0, 0},
          Case{"right and low", {0.5f * level.tanX, -0.25f * level.tanY, 1}, true, 0.5f, -0.25f},
          Case{"up and left", {-0.9f * level.tanX, 0.8f * level.tanY, 1}, true, -0.9f, 0.8f},
          Case{"beside the eye", {1, 0, 0}, false, 0, 0}, Case{"behind", {0.1f, 0.2f, -1}, false, 0, 0}}) {
        engine::SkyView v = level;
        v.sunDir = c.toSun.Normalized() * -1.0f;
        engine::SunSquare sun;
        ASSERT_EQ(engine::SunSquareIn(v, sun), c.ahead) << c.what;
        if (!c.ahead) continue;
        EXPECT_NEAR(sun.x, c.x, 1e-4f) << c.what;
        EXPECT_NEAR(sun.y, c.y, 1e-4f) << c.what;
        // A little over the disc, square on the screen.
        EXPECT_GE(sun.halfX * level.tanX, 0.045f - 1e-6f) << c.what;
        EXPECT_NEAR(sun.halfX * level.tanX, sun.halfY * level.tanY, 1e-6f) << c.what;
    }
}

}  // namespace

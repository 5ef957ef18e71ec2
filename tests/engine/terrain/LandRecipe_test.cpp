/*
 * Checks that a land's shape follows from its recipe alone: shapes built from equal recipes agree
 * on heights and props whatever is asked first, and another seed changes both the hash and the
 * ground.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/terrain/LandRecipe.h"

namespace {

using engine::LandKind;
using engine::LandProp;
using engine::LandRecipe;
using engine::LandShape;

}  // namespace

TEST(LandRecipe, OneRecipeMakesEveryKindOfLandAndTheLodgeLevel) {
    LandRecipe r;
    r.seed = 7;
    r.lodge = {-800, 4, 0};
    const LandShape shape(r);
    int kinds[4] = {};
    // The grid is 125 by 125 samples, 15625 in all, so each kind needs more than 312 of them. The
    // enum's values must stay within 0 to 3 to index the array.
    for (float z = -1000; z < 1000; z += 16)
        for (float x = -1000; x < 1000; x += 16) ++kinds[int(shape.Kind(x, z))];
    const int all = kinds[0] + kinds[1] + kinds[2] + kinds[3];
    for (LandKind k : {LandKind::Plains, LandKind::Forest, LandKind::Upland, LandKind::Water})
        EXPECT_GT(kinds[int(k)], all / 50) << "kind " << int(k);
    EXPECT_EQ(shape.Lakes().size(), 3u);
    EXPECT_LT(shape.Height(shape.RiverPoints()[12].x, shape.RiverPoints()[12].z), r.waterLevel);
    for (float d : {0.0f, 10.0f, 25.0f}) EXPECT_NEAR(shape.Height(-800 + d, 0), 4, 1e-3f) << d;
}

TEST(LandRecipe, TilesAskedInAnyOrderGetTheSameGroundAndProps) {
    LandRecipe r;
    r.seed = 3;
    const LandShape a(r), b(r);
    std::vector<LandProp> whole, left, right;
    a.Props(0, 0, 256, 128, whole);
    // The arguments are two corners, not a corner and a size: x from 128 to 256 here. Asking for
    // the right half first would show up any state carried between calls.
    b.Props(128, 0, 256, 128, right);
    b.Props(0, 0, 128, 128, left);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(whole.size(), left.size() + right.size());
    for (const LandProp& p : left) {
        EXPECT_LT(p.position.x, 128);
        EXPECT_FLOAT_EQ(p.position.y, a.Height(p.position.x, p.position.z));
    }
    EXPECT_FLOAT_EQ(a.Height(311.5f, -87.25f), b.Height(311.5f, -87.25f));
    r.seed = 4;
    EXPECT_NE(LandShape(r).Hash(), a.Hash());
    EXPECT_NE(LandShape(r).Height(311.5f, -87.25f), a.Height(311.5f, -87.25f));
}

#pragma once
// Land of several square kilometres made from a seeded recipe: rolling hills, open plains where
// they flatten, rocky uplands, a river across the land, lakes, and forest. Every height and every
// prop is a pure function of the recipe and the place, so any tile can be made on any thread, in
// any order, and comes out the same.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct LandRecipe {
    std::uint32_t seed = 1;
    float size = 2048;          // world units per side, centred on the land's object
    float hillHeight = 18;      // world units from the lowest to the highest rolling hill
    float hillSize = 220;       // world units between hills
    float plainsShare = 0.35f;  // 0..1: how much of the land is flattened to plains
    float uplandHeight = 55;    // world units the rocky uplands rise above the hills
    float uplandShare = 0.25f;  // 0..1: how much of the land is upland
    float riverWidth = 14;      // world units of water across; 0: no river
    float riverDepth = 2.5f;    // world units of the river's bed under the water
    int lakes = 3;              // lakes, 0..16
    float lakeRadius = 70;      // world units, the largest lake's
    float lakeDepth = 4;        // world units under the water at a lake's middle
    float waterLevel = 0;       // world height of the water of the river and lakes (land local)
    float forestShare = 0.4f;   // 0..1: how much of the dry, gentle land is forest
    float treeSpacing = 9;      // world units between tree places in a forest
    float rockSpacing = 16;     // world units between rock places in the uplands
    Vec3 lodge{0, 4, 0};        // land-local place of the lodge, y its ground's height: kept level and clear
    float lodgeRadius = 30;     // world units kept level and clear around the lodge
};

enum class LandKind : std::uint8_t { Plains, Forest, Upland, Water };

// A prop's place in land-local units and what kind it is.
struct LandProp {
    enum class Kind : std::uint8_t { Tree, Pine, Bush, Rock };
    Kind kind = Kind::Tree;
    Vec3 position;  // y on the ground
    float yaw = 0;  // degrees
};

// The recipe with its river's course and its lakes drawn from the seed once.
class LandShape {
public:
    explicit LandShape(const LandRecipe& recipe);
    const LandRecipe& Recipe() const { return mRecipe; }
    // Ground height (land local) at local (x, z).
    float Height(float x, float z) const;
    LandKind Kind(float x, float z) const;
    // The props whose places fall in [x0, x1) × [z0, z1), land local, in a fixed order.
    void Props(float x0, float z0, float x1, float z1, std::vector<LandProp>& out) const;
    // Distance from local (x, z) to the river's middle line.
    float RiverDistance(float x, float z) const;
    // A hash of everything the land is made from.
    std::uint64_t Hash() const { return mHash; }

    struct Lake {
        float x, z, radius;
    };
    const std::vector<Lake>& Lakes() const { return mLakes; }
    const std::vector<Vec3>& RiverPoints() const { return mRiver; }

private:
    float Dry(float x, float z) const;  // the height before the water is cut in
    float UplandMask(float x, float z) const;
    float ForestMask(float x, float z) const;
    LandRecipe mRecipe;
    std::vector<Vec3> mRiver;  // the river's middle line, x and z
    std::vector<Lake> mLakes;
    std::uint64_t mHash = 0;
};

}  // namespace engine

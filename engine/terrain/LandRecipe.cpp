/*
 * Computes a whole landscape from a recipe and its seed, without storing a height map. The
 * constructor clamps the recipe and draws the river and lakes once; after that the const methods
 * only read, so several threads may ask at the same time. Height starts from layered noise in Dry,
 * levels the lodge's ground, then cuts lakes and river into it. Kind and Props build on Height and
 * the masks, and the same point gives the same answer whichever tile asks.
 */
#include "engine/terrain/LandRecipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fnv1a.h"

namespace engine {

namespace {

// Each step can be undone (a shift folded in by xor, or an odd multiplier), so different inputs
// never give the same output.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Lattice(int x, int z, std::uint32_t seed) {
    // Negative coordinates wrap to large unsigned values, which is well defined. The divisor
    // rounds to 2^32 as a float, so the result can reach exactly 1.
    return float(Mix(seed * 0x9E3779B9u ^ std::uint32_t(x) * 0x85EBCA6Bu ^ std::uint32_t(z) * 0xC2B2AE35u)) /
           4294967295.0f;
}

// Flat at both ends, so neighbouring noise cells join without a crease: 0 gives 0, 0.25 gives
// 0.156, and 1 gives 1.
float Smooth(float t) { return t * t * (3 - 2 * t); }

float Noise(float x, float z, std::uint32_t seed) {
    // Floor, not a cast, keeps the fraction in 0..1 left of zero too: -0.25 lies in cell -1 at
    // 0.75.
    const float fx0 = std::floor(x), fz0 = std::floor(z);
    const int xi = int(fx0), zi = int(fz0);
    const float u = Smooth(x - fx0), v = Smooth(z - fz0);
    return Lerp(Lerp(Lattice(xi, zi, seed), Lattice(xi + 1, zi, seed), u),
                Lerp(Lattice(xi, zi + 1, seed), Lattice(xi + 1, zi + 1, seed), u), v);
}

// 0..1 over `octaves` layers, the largest `feature` units across.
float Fbm(float x, float z, float feature, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 1, norm = 0, freq = 1 / feature;
    for (int o = 0; o < octaves; ++o) {
        // Each layer has its own seed, so the finer ones are not shrunken copies of the first.
        // Dividing by the summed weights, 1 + 0.5 + 0.25 = 1.75 for three layers, keeps the result
        // in 0..1.
        sum += amp * Noise(x * freq, z * freq, seed + std::uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    return sum / norm;
}

// Rises smoothly from 0 at `edge0` to 1 at `edge1`; the two must differ, or it divides by zero.
float Step(float edge0, float edge1, float v) { return Smooth(Clamp01((v - edge0) / (edge1 - edge0))); }

// A deterministic 0..1 from a cell and a salt.
float CellRandom(int i, int j, std::uint32_t seed, std::uint32_t salt) {
    return float(
               Mix(Mix(seed ^ salt * 0x27D4EB2Fu) ^ std::uint32_t(i) * 0x165667B1u ^ std::uint32_t(j) * 0xD3A2646Cu)) /
           4294967295.0f;
}

float SegmentDistance(float x, float z, Vec3 a, Vec3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // How far along the segment the nearest point lies, held to its ends; a segment without length
    // counts as the point `a`.
    const float t = len2 > 0 ? Clamp01(((x - a.x) * dx + (z - a.z) * dz) / len2) : 0;
    const float px = a.x + dx * t - x, pz = a.z + dz * t - z;
    return std::sqrt(px * px + pz * pz);
}

}  // namespace

LandShape::LandShape(const LandRecipe& recipe) : mRecipe(recipe) {
    LandRecipe& r = mRecipe;
    r.size = std::max(r.size, 16.0f);
    r.plainsShare = Clamp01(r.plainsShare);
    r.uplandShare = Clamp01(r.uplandShare);
    r.forestShare = Clamp01(r.forestShare);
    r.lakes = std::clamp(r.lakes, 0, 16);
    r.hillSize = std::max(r.hillSize, 8.0f);
    r.treeSpacing = std::max(r.treeSpacing, 2.0f);
    r.rockSpacing = std::max(r.rockSpacing, 2.0f);
    const float half = r.size / 2;
    // The river: from the west edge to the east, wandering north and south.
    if (r.riverWidth > 0) {
        const int points = 24;
        float z = (CellRandom(1, 0, r.seed, 7) - 0.5f) * half;
        for (int k = 0; k <= points; ++k) {
            // Starts and ends 50 units outside the land, so the river crosses both edges. A size
            // of 2000 gives x from -1050 to 1050 in steps of 87.5.
            const float x = -half - 50 + (r.size + 100) * float(k) / float(points);
            z += (CellRandom(k, 1, r.seed, 7) - 0.5f) * r.size / float(points) * 1.6f;
            z = Clamp(z, -half * 0.7f, half * 0.7f);
            mRiver.push_back({x, 0, z});
        }
    }
    // Lakes: drawn away from the lodge and the river.
    for (int k = 0, tries = 0; k < r.lakes && tries < 200; ++tries) {
        const float radius = r.lakeRadius * (0.5f + 0.5f * CellRandom(tries, 3, r.seed, 11));
        const float x = (CellRandom(tries, 4, r.seed, 11) * 2 - 1) * (half - radius - 40);
        const float z = (CellRandom(tries, 5, r.seed, 11) * 2 - 1) * (half - radius - 40);
        const float toLodge = std::hypot(x - r.lodge.x, z - r.lodge.z);
        if (toLodge < radius + r.lodgeRadius + 60) continue;
        if (!mRiver.empty() && RiverDistance(x, z) < radius + 3 * r.riverWidth) continue;
        mLakes.push_back({x, z, radius});
        ++k;
    }
    // Hashed after the clamping, over the recipe's raw bytes, so a pointer or padding among its
    // members would enter the hash as well.
    mHash = Fnv1a(&r, sizeof r);
}

// Distance to the nearest river segment on the ground, or 1e9 when there is no river.
float LandShape::RiverDistance(float x, float z) const {
    float best = 1e9f;
    for (std::size_t k = 1; k < mRiver.size(); ++k) {
        // Segments are 90 units or so long: far ones are skipped cheaply.
        const Vec3 a = mRiver[k - 1], b = mRiver[k];
        // The gap in x alone is never more than the true distance, so a segment skipped here could
        // not have improved `best`.
        if (x < std::min(a.x, b.x) - best || x > std::max(a.x, b.x) + best) continue;
        best = std::min(best, SegmentDistance(x, z, a, b));
    }
    return best;
}

float LandShape::UplandMask(float x, float z) const {
    const float n = Fbm(x, z, mRecipe.size * 0.35f, 2, mRecipe.seed + 17u);
    // The share moves a threshold on the noise and is not an exact part of the area. A share of
    // 0.3 starts uplands at 0.65 and has them full at 0.8.
    const float edge = 1 - mRecipe.uplandShare;
    return Step(edge - 0.05f, edge + 0.1f, n);
}

float LandShape::ForestMask(float x, float z) const {
    const float n = Fbm(x, z, 260, 3, mRecipe.seed + 29u);
    const float edge = 1 - mRecipe.forestShare;
    return Step(edge - 0.03f, edge + 0.03f, n);
}

float LandShape::Dry(float x, float z) const {
    const LandRecipe& r = mRecipe;
    const float plains = Fbm(x, z, r.size * 0.3f, 2, r.seed + 5u);
    const float flatten = 1 - Step(r.plainsShare - 0.1f, r.plainsShare + 0.1f, plains) * 0.85f;
    // The noise less 0.3 lets hollows dip below the base height of 2: with a hill height of 40,
    // unflattened ground runs from -10 to 30.
    float h = (Fbm(x, z, r.hillSize, 5, r.seed) - 0.3f) * r.hillHeight * (1 - 0.85f * (1 - flatten)) + 2;
    const float up = UplandMask(x, z);
    if (up > 0) {
        // Ridged detail: sharp crests and scree, the rock of the uplands.
        const float ridge = 1 - std::abs(Fbm(x, z, 90, 4, r.seed + 41u) * 2 - 1);
        h += up * r.uplandHeight * (0.6f + 0.4f * ridge * ridge);
    }
    return h;
}

float LandShape::Height(float x, float z) const {
    const LandRecipe& r = mRecipe;
    float h = Dry(x, z);
    // The lodge's ground, level and a little above the water.
    const float toLodge = std::hypot(x - r.lodge.x, z - r.lodge.z);
    // Level inside the radius, blending into the natural ground at twice the radius. A radius of 0
    // never gets in, so Step is not called with equal edges.
    if (toLodge < 2 * r.lodgeRadius) {
        const float level = std::max(r.lodge.y, r.waterLevel + 1);
        h = Lerp(level, h, Step(r.lodgeRadius, 2 * r.lodgeRadius, toLodge));
    }
    // Banks slope down to the water and the bed lies under it.
    const float bank = std::max(h, r.waterLevel + 1.5f);
    for (const Lake& lake : mLakes) {
        const float d = std::hypot(x - lake.x, z - lake.z) / lake.radius;
        if (d >= 1.8f) continue;
        // A bowl: full depth in the middle, three quarters of it at half the radius, and water
        // level at the radius.
        const float bed = r.waterLevel - r.lakeDepth * (1 - Clamp01(d) * Clamp01(d));
        h = std::min(h, Lerp(bed, bank, Step(0.85f, 1.8f, d)));
    }
    if (!mRiver.empty()) {
        // Measured in half widths: for a river 20 wide, 1 is 10 units from the middle and the
        // banks end at 60. The width is above 0 whenever there are river points.
        const float d = RiverDistance(x, z) / (r.riverWidth * 0.5f);
        if (d < 6) h = std::min(h, Lerp(r.waterLevel - r.riverDepth, bank, Step(0.7f, 6, d)));
    }
    return h;
}

// The first match wins, so a wooded upland counts as Upland, and a shore less than 0.3 above the
// water counts as Water.
LandKind LandShape::Kind(float x, float z) const {
    if (Height(x, z) < mRecipe.waterLevel + 0.3f) return LandKind::Water;
    if (UplandMask(x, z) > 0.5f) return LandKind::Upland;
    if (ForestMask(x, z) > 0.5f) return LandKind::Forest;
    return LandKind::Plains;
}

// Appends the props whose places lie within the bounds, low edges included and high edges not.
// Positions are relative to the land.
void LandShape::Props(float x0, float z0, float x1, float z1, std::vector<LandProp>& out) const {
    const LandRecipe& r = mRecipe;
    auto clearOf = [&](float x, float z, float extra) {
        if (std::hypot(x - r.lodge.x, z - r.lodge.z) < r.lodgeRadius + extra) return false;
        const float h = Height(x, z);
        if (h < r.waterLevel + 0.6f) return false;
        // Not on steep ground: a prop there would float on one side.
        const float e = 1.5f;
        // The steeper of the two axes, as rise per unit: over the 3 units between samples, a
        // difference of 2.1 or more is refused.
        const float slope = std::max(std::abs(Height(x + e, z) - Height(x - e, z)),
                                     std::abs(Height(x, z + e) - Height(x, z - e))) /
                            (2 * e);
        return slope < 0.7f;
    };
    // A jittered grid: each cell holds at most one place, the same whichever tile asks.
    auto grid = [&](float spacing, std::uint32_t salt, auto&& pick) {
        // A cell's place strays up to 0.4 of it: the cells just outside are asked too.
        const int i0 = int(std::floor(x0 / spacing)), i1 = int(std::ceil(x1 / spacing)) + 1;
        const int j0 = int(std::floor(z0 / spacing)), j1 = int(std::ceil(z1 / spacing)) + 1;
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) {
                // `salt` and the next one serve the two offsets, so the callers' own draws for a
                // cell use other salts.
                const float x = (float(i) + (CellRandom(i, j, r.seed, salt) - 0.5f) * 0.8f) * spacing;
                const float z = (float(j) + (CellRandom(i, j, r.seed, salt + 1) - 0.5f) * 0.8f) * spacing;
                if (x < x0 || x >= x1 || z < z0 || z >= z1) continue;
                if (std::abs(x) > r.size / 2 - 2 || std::abs(z) > r.size / 2 - 2) continue;
                pick(i, j, x, z);
            }
    };
    grid(r.treeSpacing, 100, [&](int i, int j, float x, float z) {
        const float roll = CellRandom(i, j, r.seed, 102);
        const float forest = ForestMask(x, z);
        const bool upland = UplandMask(x, z) > 0.5f;
        // Forest is dense; the plains hold a tree or bush here and there.
        const float keep = upland ? 0.03f : forest > 0.5f ? 0.75f : 0.04f;
        // The cheap roll comes first, as clearOf may compute Height five times.
        if (roll >= keep || !clearOf(x, z, 4)) return;
        LandProp p;
        const float which = CellRandom(i, j, r.seed, 103);
        // In forest 45% are pines, 40% trees and 15% bushes; elsewhere 60% are bushes and the rest
        // trees.
        p.kind = forest > 0.5f ? (which < 0.45f   ? LandProp::Kind::Pine
                                  : which < 0.85f ? LandProp::Kind::Tree
                                                  : LandProp::Kind::Bush)
                               : (which < 0.6f ? LandProp::Kind::Bush : LandProp::Kind::Tree);
        p.position = {x, Height(x, z), z};
        p.yaw = CellRandom(i, j, r.seed, 104) * 360;
        out.push_back(p);
    });
    // Rocks have a grid of their own and are not checked against the trees, so the two can stand
    // close together.
    grid(r.rockSpacing, 200, [&](int i, int j, float x, float z) {
        const float roll = CellRandom(i, j, r.seed, 202);
        const float keep = UplandMask(x, z) > 0.5f ? 0.55f : 0.03f;
        if (roll >= keep || !clearOf(x, z, 4)) return;
        LandProp p;
        p.kind = LandProp::Kind::Rock;
        p.position = {x, Height(x, z), z};
        p.yaw = CellRandom(i, j, r.seed, 204) * 360;
        out.push_back(p);
    });
}

}  // namespace engine

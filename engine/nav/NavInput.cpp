/*
 * Fills, measures and fingerprints the geometry a bake starts from. AddBox keeps two forms of one
 * box in step, the solid's corners and the triangles; Bounds looks at the ground and the
 * triangles, and HashNavInput folds all of it with the settings into one key.
 */
#include "engine/nav/NavInput.h"

#include <algorithm>
#include <cstring>

namespace engine {

void NavInput::AddBox(Vec3 center, Vec3 h, Quat rotation) {
    const int base = int(vertices.size());
    Solid& solid = solids.emplace_back();
    for (int k = 0; k < 8; ++k) {
        // Each bit of k picks the sign of one axis: k = 5 is +x, -y, +z.
        Vec3 corner{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z};
        solid.corners[k] = center + rotation * corner;
        vertices.push_back(solid.corners[k]);
    }
    // Two triangles for each face, as corner bits: x = 1, y = 2, z = 4.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto& f : kFaces) {
        // The quad is split along its first diagonal: 0, 2, 6, 4 gives triangles 0, 2, 6 and 0, 6,
        // 4. The base shifts them past the vertices added earlier.
        for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) triangles.push_back(base + t);
    }
}

bool NavInput::Bounds(Vec3& min, Vec3& max) const {
    bool any = false;
    auto grow = [&](Vec3 p) {
        if (!any) {
            min = max = p;
            any = true;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    };
    if (resolution >= 2 && heights.size() == std::size_t(resolution) * std::size_t(resolution)) {
        auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        const float span = groundCell * float(resolution - 1);
        // Two opposite corners with the lowest and highest sample are enough for the whole grid:
        // 101 samples 2 units apart span 200.
        grow({groundOrigin.x, groundOrigin.y + *lo, groundOrigin.z});
        grow({groundOrigin.x + span, groundOrigin.y + *hi, groundOrigin.z + span});
    }
    for (int index : triangles)
        if (index >= 0 && std::size_t(index) < vertices.size()) grow(vertices[std::size_t(index)]);
    // A flat scene passes, since only x and z need a positive extent.
    return any && max.x > min.x && max.z > min.z;
}

// Chains each part into the hash of the parts before it. A new field that affects the bake must be
// added here, or a changed scene would keep its old key.
std::uint64_t HashNavInput(const NavInput& in, const NavBakeSettings& s) {
    // Bump when the baking code changes what it makes from the same input.
    constexpr std::uint32_t kBakeRevision = 2;
    std::uint64_t h = Fnv1a(&kBakeRevision, sizeof kBakeRevision);
    const float settings[] = {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight};
    h = Fnv1a(settings, sizeof settings, h);
    h = Fnv1a(&s.tileSize, sizeof s.tileSize, h);
    h = Fnv1a(&s.maxWaterDepth, sizeof s.maxWaterDepth, h);
    h = Fnv1a(&in.waterLevel, sizeof in.waterLevel, h);
    h = Fnv1a(&in.resolution, sizeof in.resolution, h);
    h = Fnv1a(&in.groundCell, sizeof in.groundCell, h);
    h = Fnv1a(&in.groundOrigin, sizeof in.groundOrigin, h);
    h = Fnv1a(in.heights.data(), in.heights.size() * sizeof(float), h);
    // The array lengths go in too, so that bytes moving from one array to the next still change
    // the key.
    const std::uint64_t counts[] = {in.vertices.size(), in.triangles.size(), in.solids.size()};
    h = Fnv1a(counts, sizeof counts, h);
    h = Fnv1a(in.vertices.data(), in.vertices.size() * sizeof(Vec3), h);
    h = Fnv1a(in.triangles.data(), in.triangles.size() * sizeof(int), h);
    h = Fnv1a(in.solids.data(), in.solids.size() * sizeof(NavInput::Solid), h);
    return h;
}

}  // namespace engine

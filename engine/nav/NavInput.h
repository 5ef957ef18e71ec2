#pragma once
// What a navigation mesh is baked from: the ground's height grid and the static obstacles'
// triangles, all in world space. Made from a scene by NavSurface, or by hand in tests and benches.
#include <cstdint>
#include <vector>

#include "engine/core/Fnv1a.h"
#include "engine/math/Math.h"
#include "engine/nav/NavSettings.h"

namespace engine {

struct NavInput {
    // The ground: `resolution` × `resolution` heights (world units), sample (i, j) at
    // groundOrigin + (i, 0, j) × groundCell; i along x, j along z. Empty: no ground.
    int resolution = 0;
    float groundCell = 1;  // world units between samples
    Vec3 groundOrigin;
    std::vector<float> heights;
    // Obstacles: three vertex indices a triangle, either winding. Their surfaces can be walked
    // on where flat enough.
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    // Solid boxes (their eight corners): no ground inside their footprint and height is walkable.
    struct Solid {
        Vec3 corners[8];
    };
    std::vector<Solid> solids;
    // World height of the water's surface (the terrain's), far below the ground for none.
    float waterLevel = -1000;

    // Adds a solid box, and its twelve triangles: its world centre, half edge lengths and rotation.
    void AddBox(Vec3 center, Vec3 halfExtents, Quat rotation);
    // World-space bounds of everything; false when there is nothing to bake.
    bool Bounds(Vec3& min, Vec3& max) const;
};

// A hash of the input and the settings (and the format of the baked data): the cache key.
std::uint64_t HashNavInput(const NavInput& input, const NavBakeSettings& settings);

}  // namespace engine

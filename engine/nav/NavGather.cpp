/*
 * Turns a live scene into plain geometry for baking. GatherNavInput copies the height grid of the
 * surface's terrain, then walks the world's objects and hands the colliders that pass its filter
 * to AddCollider, which appends to the same NavInput. Boxes, spheres and capsules become solid
 * boxes, while a mesh adds bare triangles and no solid.
 */
#include "engine/nav/NavGather.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

// Multiplies the local scales up the parent chain axis by axis, leaving rotations between them
// out. Mirroring is dropped: x scale -2 under a parent of 3 gives 6.
Vec3 WorldScale(const Object& o) {
    Vec3 s = o.localScale;
    for (const Object* p = o.Parent(); p; p = p->Parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

void AddCollider(NavInput& in, const Collider& c) {
    const Object& o = c.GetObject();
    const Vec3 s = WorldScale(o);
    switch (c.Shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            const Vec3 half{std::abs(box.size.x) * s.x * 0.5f, std::abs(box.size.y) * s.y * 0.5f,
                            std::abs(box.size.z) * s.z * 0.5f};
            in.AddBox(o.TransformPoint(box.center), half, o.Rotation());
            return;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            // The largest axis scale counts, and the box encloses the ball: radius 0.5 at scale
            // (1, 2, 1) gives a cube 2 units a side.
            const float r = std::abs(sphere.radius) * std::max({s.x, s.y, s.z});
            in.AddBox(o.TransformPoint(sphere.center), {r, r, r}, Quat::Identity());
            return;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = int(cap.direction);
            const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::abs(cap.radius) * across;
            // Half the height is never less than the radius: height 2, radius 0.5 along y at scale
            // (1, 1, 3) give r 1.5 and half max(1, 1.5) = 1.5.
            const float half = std::max(std::abs(cap.height) * along * 0.5f, r);
            const Vec3 extents = axis == 0 ? Vec3{half, r, r} : axis == 1 ? Vec3{r, half, r} : Vec3{r, r, half};
            in.AddBox(o.TransformPoint(cap.center), extents, o.Rotation());
            return;
        }
        case ColliderShape::Mesh: break;
        default: return;
    }
    const auto& mesh = static_cast<const MeshCollider&>(c);
    // A broken mesh is refused by the physics layer with a message; here it is left out.
    if (mesh.triangles.size() % 3 != 0) return;
    // Indices are checked before anything is appended, so a mesh goes in whole or not at all.
    for (int index : mesh.triangles)
        if (index < 0 || std::size_t(index) >= mesh.vertices.size()) return;
    // Taken before the vertices go in: with 8 already there, the mesh's index 0 becomes 8.
    const int base = int(in.vertices.size());
    for (const Vec3& v : mesh.vertices) in.vertices.push_back(o.TransformPoint(v));
    for (int index : mesh.triangles) in.triangles.push_back(base + index);
}

}  // namespace

NavInput GatherNavInput(World& world, Object& surface) {
    NavInput in;
    if (Terrain* terrain = surface.Get<Terrain>()) {
        if (terrain->Field().Samples().empty()) terrain->Build();
        const HeightField& f = terrain->Field();
        // Terrains are placed, not turned or scaled.
        const Vec3 at = surface.Position();
        in.resolution = f.Resolution();
        in.groundCell = f.CellSize();
        // The origin is the grid's low corner, half a size from the object: size 200 at x 50
        // starts at x -50.
        in.groundOrigin = at + Vec3{-f.Size() * 0.5f, 0, -f.Size() * 0.5f};
        in.heights = f.Samples();
        in.waterLevel = terrain->waterLevel;
    }
    world.EachObject([&](Object& o) {
        if (!o.Shown()) return;
        for (const auto& component : o.Components()) {
            const auto* c = dynamic_cast<const Collider*>(component.get());
            if (!c || !c->Enabled() || c->isTrigger || !c->navObstacle || c->AttachedRigidBody()) continue;
            AddCollider(in, *c);
        }
    });
    return in;
}

}  // namespace engine

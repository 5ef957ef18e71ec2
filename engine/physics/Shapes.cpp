// Bullet shapes for our colliders, sized by their objects' scale.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/terrain/Terrain.h"

namespace engine {

using Entry = PhysicsWorld::Impl::Entry;

namespace {

// Multiplies the scales up the parent chain, leaving rotations out. The result is made positive,
// since shape sizes cannot be negative: x scale 2 under a parent of -3 gives 6.
Vec3 WorldScale(const Object& o) {
    Vec3 s = o.localScale;
    for (const Object* p = o.Parent(); p; p = p->Parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

std::string Where(const Collider& c) { return std::string(c.TypeName()) + " on \"" + c.GetObject().Path() + "\""; }

}  // namespace

// Fills the entry with the Bullet shape for its kind, plus the sizes and arrays that go with it. A
// bad mesh or a missing Terrain gives false and a message naming the collider and its object.
bool BuildShape(Entry& e, std::string& error) {
    Collider& c = *e.collider;
    const Vec3 scale = WorldScale(c.GetObject());
    // The scaled centre is the default offset; the controller, terrain and mesh cases replace it.
    e.offset = {c.center.x * scale.x, c.center.y * scale.y, c.center.z * scale.z};
    // Floor for half extents and radii, so that a size or scale of 0 still gives a shape with some
    // thickness.
    constexpr float kMin = 1e-3f;
    switch (e.kind) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider&>(c);
            // Bullet takes half sizes: a size of 2 at scale 3 gives a half extent of 3.
            e.halfExtents = {std::max(std::abs(box.size.x) * scale.x * 0.5f, kMin),
                             std::max(std::abs(box.size.y) * scale.y * 0.5f, kMin),
                             std::max(std::abs(box.size.z) * scale.z * 0.5f, kMin)};
            auto shape = std::make_unique<btBoxShape>(ToBt(e.halfExtents));
            // The thinnest side decides the margin: a half extent of 0.05 gets 0.01.
            float smallest = std::min({e.halfExtents.x, e.halfExtents.y, e.halfExtents.z});
            // Bullet rounds a box's corners by its margin: keep that well inside small boxes.
            if (smallest < 0.2f) shape->setMargin(smallest * 0.2f);
            e.shape = std::move(shape);
            return true;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(c);
            // A sphere cannot stretch into an ellipsoid, so the largest scale counts: radius 0.5
            // at scale (1, 2, 1) becomes 1.
            e.radius = std::max(std::abs(sphere.radius) * std::max({scale.x, scale.y, scale.z}), kMin);
            e.shape = std::make_unique<btSphereShape>(e.radius);
            return true;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            // 0, 1 and 2 stand for x, y and z. The scale on this axis stretches the height, the
            // larger of the other two the radius.
            e.axis = int(cap.direction);
            float along = e.axis == 0 ? scale.x : e.axis == 1 ? scale.y : scale.z;
            float across = e.axis == 0   ? std::max(scale.y, scale.z)
                           : e.axis == 1 ? std::max(scale.x, scale.z)
                                         : std::max(scale.x, scale.y);
            e.radius = std::max(std::abs(cap.radius) * across, kMin);
            // The height includes both round ends, so it is never less than two radii. Height 2
            // with radius 0.5 leaves a half segment of 0.5; height 0.6 is raised to 1, leaving 0,
            // which is a sphere.
            float height = std::max(std::abs(cap.height) * along, 2 * e.radius);
            e.halfSegment = height * 0.5f - e.radius;
            // Bullet has a class per axis and takes the distance between the centres of the caps,
            // not the full height.
            if (e.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(e.radius, 2 * e.halfSegment);
            else if (e.axis == 1) e.shape = std::make_unique<btCapsuleShape>(e.radius, 2 * e.halfSegment);
            else e.shape = std::make_unique<btCapsuleShapeZ>(e.radius, 2 * e.halfSegment);
            return true;
        }
        case ColliderShape::Controller: {
            auto& cc = static_cast<CharacterController&>(c);
            e.axis = 1;
            // A controller ignores its object's scale: centre, radius and height are used as they
            // are, always upright on y.
            e.offset = cc.center;
            e.radius = std::max(cc.radius, kMin);
            float height = std::max(cc.height, 2 * e.radius);
            e.halfSegment = height * 0.5f - e.radius;
            e.shape = std::make_unique<btCapsuleShape>(e.radius, 2 * e.halfSegment);
            return true;
        }
        case ColliderShape::Terrain: {
            auto* terrain = c.GetObject().Get<Terrain>();
            if (!terrain) {
                error = Where(c) + ": the object has no Terrain";
                return false;
            }
            // The Terrain may come after its collider on the object and not be built yet.
            if (terrain->Field().Samples().empty()) terrain->Build();
            const HeightField& f = terrain->Field();
            // Bullet keeps the pointer to these samples and does not copy them, so the entry's
            // array must stay alive and in place as long as the shape.
            e.heights = f.Samples();
            e.resolution = f.Resolution();
            e.cell = f.CellSize();
            // The range also sets the offset below: heights from -2 to 10 put the shape at y 4.
            e.minHeight = f.MinHeight();
            e.maxHeight = f.MaxHeight();
            // The 1 makes y the up axis; false keeps the default diagonal in each cell.
            auto shape = std::make_unique<btHeightfieldTerrainShape>(e.resolution, e.resolution, e.heights.data(),
                                                                     e.minHeight, e.maxHeight, 1, false);
            // Bullet spaces samples one unit apart, so x and z are stretched to the cell size
            // while heights stay as they are.
            shape->setLocalScaling(btVector3(e.cell, 1, e.cell));
            e.shape = std::move(shape);
            // Bullet centres a height field on the middle of its height range.
            e.offset = {0, (e.minHeight + e.maxHeight) * 0.5f, 0};
            return true;
        }
        case ColliderShape::Mesh: {
            auto& mesh = static_cast<MeshCollider&>(c);
            const std::size_t nv = mesh.vertices.size(), ni = mesh.triangles.size();
            if (ni == 0 || ni % 3 != 0) {
                error = Where(c) + ": \"triangles\" must hold three indices per triangle (it holds " +
                        std::to_string(ni) + ")";
                return false;
            }
            // Bullet does not check indices, and one out of range would make it read outside the
            // vertex array.
            for (std::size_t i = 0; i < ni; ++i)
                if (mesh.triangles[i] < 0 || std::size_t(mesh.triangles[i]) >= nv) {
                    error = Where(c) + ": triangles[" + std::to_string(i) + "] = " + std::to_string(mesh.triangles[i]) +
                            " is not a vertex index (there are " + std::to_string(nv) + ")";
                    return false;
                }
            // The scale is baked into a flat array of x, y, z, so the shape needs no scaling of
            // its own.
            e.meshVertices.resize(nv * 3);
            for (std::size_t i = 0; i < nv; ++i) {
                e.meshVertices[i * 3] = mesh.vertices[i].x * scale.x;
                e.meshVertices[i * 3 + 1] = mesh.vertices[i].y * scale.y;
                e.meshVertices[i * 3 + 2] = mesh.vertices[i].z * scale.z;
            }
            e.meshIndices = mesh.triangles;
            // This only points into the two arrays, and the shape in turn points to it. All three
            // must outlive the shape, and the arrays must not be resized meanwhile.
            e.mesh = std::make_unique<btTriangleIndexVertexArray>(int(ni / 3), e.meshIndices.data(),
                                                                  int(3 * sizeof(int)), int(nv), e.meshVertices.data(),
                                                                  int(3 * sizeof(btScalar)));
            e.shape = std::make_unique<btBvhTriangleMeshShape>(e.mesh.get(), true);
            e.offset = {};
            return true;
        }
    }
    return false;
}

}  // namespace engine

#pragma once
// Colliders: the shapes the physics world knows an object by. A collider joins the world while
// it is switched on and its object is shown. Without a rigid body it stays where its object puts
// it; with a RigidBody on the same object the body moves the object. Sizes are in the object's
// own units, scaled by its scale when the collider joins the world.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RigidBody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule, Terrain, Mesh, Controller };

class Collider : public Component {
public:
    static constexpr const char* kType = "Collider";
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    virtual ColliderShape Shape() const = 0;
    // The rigid body on this object or the nearest parent that has one, or nullptr.
    RigidBody* AttachedRigidBody() const;

    bool isTrigger = false;  // reports overlaps, blocks nothing
    Vec3 center;             // offset of the shape from the object, in its own axes
    float friction = 0.5f;   // 0..1
    float bounciness = 0;    // 0..1
    // Boxes, spheres, capsules and meshes without a rigid body that are not triggers shape the
    // navigation mesh: a box, sphere or capsule is a solid block (its bounding box) agents walk
    // around, a mesh's surfaces are walked on where flat enough. Off: agents ignore it.
    bool navObstacle = true;

    // --- physics module ---
    int handle = -1;  // the world's entry, -1 while out of the world

protected:
    // The world the collider is in, made on first use.
    PhysicsWorld& Physics() const;
};

class BoxCollider : public Collider {
public:
    static constexpr const char* kType = "BoxCollider";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    ColliderShape Shape() const override { return ColliderShape::Box; }
    Vec3 size{1, 1, 1};  // edge lengths
};

class SphereCollider : public Collider {
public:
    static constexpr const char* kType = "SphereCollider";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    float radius = 0.5f;
};

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    static constexpr const char* kType = "CapsuleCollider";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float radius = 0.5f;
    float height = 2;  // end to end, caps included (at least 2 × radius)
    CapsuleAxis direction = CapsuleAxis::Y;
};

// The ground of the engine::Terrain on the same object (its height field, as the renderer has it).
class TerrainCollider : public Collider {
public:
    static constexpr const char* kType = "TerrainCollider";
    std::string_view TypeName() const override { return kType; }
    ColliderShape Shape() const override { return ColliderShape::Terrain; }
};

// A static triangle mesh: `vertices` in the object's space, `triangles` three vertex indices
// each. With a rigid body it moves only as a kinematic one. A mesh with an index out of range
// or a count that is not a multiple of three is refused when its file loads; one set in code is
// refused with a message and joins no world.
class MeshCollider : public Collider {
public:
    static constexpr const char* kType = "MeshCollider";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    bool Validate(std::string& field, std::string& error) const override;
    // Replaces the mesh (and rebuilds the collider if it is in the world).
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

}  // namespace engine

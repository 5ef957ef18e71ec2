/*
 * Enters colliders into the world's physics module and takes them out again, and lists the fields
 * of each shape for the engine. Enabling adds the collider and disabling removes it, both through
 * the module that Physics() fetches. Shapes with fields of their own list the shared ones first
 * through Collider::Describe. A mesh can also check its indices and swap its geometry while
 * enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
// Same order as the values of CapsuleAxis.
constexpr const char* kAxisNames[] = {"X", "Y", "Z"};
}

void Collider::Describe(Fields& f) {
    f.Designer("isTrigger", isTrigger);
    f.Designer("center", center);
    f.Designer("friction", friction).Min(0);
    f.Designer("bounciness", bounciness).Range(0, 1);
}

void Collider::OnEnabled() { Physics().Add(*this); }

void Collider::OnDisabled() {
    // Looks the module up first, since Physics() would create one just to remove a collider from
    // it.
    if (GetWorld().FindModule<engine::PhysicsWorld>()) Physics().Remove(*this);
}

PhysicsWorld& Collider::Physics() const { return GetWorld().Module<engine::PhysicsWorld>(); }

RigidBody* Collider::AttachedRigidBody() const { return GetObject().GetInParent<RigidBody>(); }

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Designer("size", size).Above(0);
    f.Designer("navObstacle", navObstacle);
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Designer("radius", radius).Above(0);
    f.Designer("navObstacle", navObstacle);
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Designer("radius", radius).Above(0);
    f.Designer("height", height).Above(0);
    f.Designer("direction", direction, kAxisNames);
    f.Designer("navObstacle", navObstacle);
}

void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Designer("vertices", vertices);
    f.Designer("triangles", triangles).Min(0);
    f.Designer("navObstacle", navObstacle);
}

// Stops at the first fault, so `field` and `error` describe that one alone; on success both stay
// untouched. An empty index list passes.
bool MeshCollider::Validate(std::string& field, std::string& error) const {
    if (triangles.size() % 3 != 0) {
        field = "triangles";
        error = "three indices per triangle, found " + std::to_string(triangles.size());
        return false;
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // With 4 vertices, indices 0 to 3 pass; a 4 at position 5 reports "triangles[5]".
        if (triangles[i] >= 0 && std::size_t(triangles[i]) < vertices.size()) continue;
        field = "triangles[" + std::to_string(i) + "]";
        error = "vertex " + std::to_string(triangles[i]) + " out of range (" + std::to_string(vertices.size()) +
                " vertices)";
        return false;
    }
    return true;
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Out of the world there is no entry to rebuild; the new arrays simply wait for the next
    // OnEnabled.
    if (handle < 0) return;
    Physics().Remove(*this);
    Physics().Add(*this);
}

}  // namespace engine

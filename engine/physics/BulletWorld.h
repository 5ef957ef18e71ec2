#pragma once
// The physics world's insides: Bullet objects and what ties them to our colliders. Only the
// physics module's own sources include this header.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

class Terrain;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// Broadphase groups: which kinds of collider the step pairs up. Two colliders that never move
// are never paired; a character controller meets only bodies and trigger volumes (it finds
// walls with its own sweeps).
namespace group {
constexpr int kStaticSolid = 1;
constexpr int kStaticTrigger = 2;
constexpr int kDynamic = 4;
constexpr int kKinematic = 8;
constexpr int kController = 16;
constexpr int kMovingTrigger = 32;
constexpr int kAll = 63;
}  // namespace group

struct PhysicsWorld::Impl {
    // One collider in the world.
    struct Entry {
        Collider* collider = nullptr;
        RigidBody* body = nullptr;  // set when this collider is a body's shape
        ColliderShape kind = ColliderShape::Box;
        bool trigger = false;
        bool moving = false;   // under a rigid body or character controller
        bool dynamic = false;  // a body the simulation moves
        int group = 0;
        std::uint32_t generation = 0;
        std::uint64_t serial = 0;  // order of joining
        std::uint64_t stamp = 0;   // last query that reported it
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btTriangleIndexVertexArray> mesh;
        std::vector<btScalar> meshVertices;
        std::vector<int> meshIndices;
        // Terrain: a copy of the heights (Bullet reads them in place) and the grid.
        std::vector<float> heights;
        int resolution = 0;
        float cell = 1, minHeight = 0, maxHeight = 0;
        // Primitive sizes, scaled: box half extents; sphere or capsule radius and half the
        // distance between the capsule's cap centres; its axis.
        Vec3 halfExtents;
        float radius = 0, halfSegment = 0;
        int axis = 1;
        Vec3 offset;        // shape centre from the object origin, object axes
        Vec3 lastPosition;  // object transform as last read or written
        Quat lastRotation;
    };

    // Two colliders that touched at the end of a step, the lower slot first.
    struct Pair {
        int a, b;
        std::uint32_t genA, genB;
        bool trigger;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b && genA == o.genA && genB == o.genB; }
    };
    enum class EventKind { Enter, Exit, Collision };
    struct Event {
        Pair pair;
        EventKind kind;
    };

    explicit Impl(World& w);
    ~Impl();

    Entry* Get(int handle) const {
        if (handle < 0 || handle >= int(slots.size())) return nullptr;
        return slots[std::size_t(handle)].get();
    }
    Entry* Get(int handle, std::uint32_t generation) const {
        Entry* e = Get(handle);
        return e && e->generation == generation ? e : nullptr;
    }
    static Entry* Of(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

    // Places the Bullet object where the object now stands, if it moved (or `force`).
    void Sync(Entry& e, bool force);
    // Ends every pair of a collider that leaves, with exit calls for the trigger pairs.
    void EndPairs(int handle);
    // Calls the hook on the live components of the collider's object.
    void Send(Entry& to, EventKind kind, Collider& other);
    bool Query(const Entry& e, std::uint32_t layerMask, QueryTriggers triggers, bool hitTriggers) const;

    // A trigger sphere against a terrain: no contacts, only whether it overlaps the ground now
    // (Bullet would test the sphere against every triangle under it each step).
    void SphereOnGround(const Entry& sphere, const Entry& ground, bool awake);

    // Bullet's dispatcher, with the world its near callback reports to.
    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* c, Impl& w) : btCollisionDispatcher(c), impl(&w) {}
        Impl* impl;
    };

    World& world;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<Entry>> slots;
    std::vector<int> freeSlots;
    std::vector<int> terrains;  // slots of terrain colliders (their rays are ours)
    std::vector<Pair> pairs, current;
    std::vector<Pair> groundTouches;  // trigger spheres on a terrain, found in this step's dispatch
    std::vector<Event> events;
    std::uint32_t nextGeneration = 1;
    std::uint64_t nextSerial = 1;
    std::uint64_t queryStamp = 0;
    int count = 0;

    // Scratch shapes for queries, sized per query.
    btSphereShape querySphere{1};
    btCollisionObject queryObject;
};

// Builds the Bullet shape of an entry's collider and the sizes the queries need; false, and a
// message naming the collider, for bad data.
bool BuildShape(PhysicsWorld::Impl::Entry& e, std::string& error);
// World position of a collider's shape centre.
Vec3 ShapeCenter(const PhysicsWorld::Impl::Entry& e);
// Whether a sphere of `radius` at `p` overlaps a primitive collider (box, sphere, capsule,
// controller); false for terrains and meshes.
bool PrimitiveOverlaps(const PhysicsWorld::Impl::Entry& e, Vec3 p, float radius);
// Whether a sphere of `radius` at `center` comes within `radius` of a terrain collider's triangles.
bool SphereTouchesTerrain(const PhysicsWorld::Impl::Entry& e, Vec3 center, float radius);
// The closest hit of a ray with a terrain collider within `maxDistance`; front faces only.
bool RaycastTerrain(const PhysicsWorld::Impl::Entry& e, Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit);

}  // namespace engine

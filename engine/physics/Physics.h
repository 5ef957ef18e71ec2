#pragma once
// The physics world of a game world: colliders, rigid bodies, the character controllers' capsules,
// ray and sphere casts, overlaps, trigger volumes and collisions. Bullet does the work behind
// these types; nothing outside engine/physics sees it.
//
// Transforms: the world reads the objects' transforms at each physics step (and when a collider
// joins), so a query sees objects where they stood at the last step, and where a character
// controller left its own object. SyncTransforms() reads them now.
//
// Events: at the end of each physics step the world compares the pairs that touch with those of
// the last step. A trigger volume that starts or stops overlapping a collider calls OnVolumeEnter /
// OnVolumeExit on the components of both objects, with the other collider; two solid colliders
// that start touching, at least one of them a moving body, call OnCollision. Overlaps begin at the
// next step after an object is shown or created inside a volume; they end at once, with the exit
// calls, when a collider leaves (its object hidden or removed, or the collider switched off).
// Pairs of two colliders that never move (no rigid body, no character controller on them or their
// parents) are not tracked.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace engine {

class World;
class Object;
class Collider;
class RigidBody;
class CharacterController;

// Masks hold bit i for layer i (an object's `layer`, 0..31).
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Layer 2 is left out of the default ray and sphere cast mask.
constexpr int kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Whether a query reports trigger volumes: as the world's `queriesHitTriggers` says, or never,
// or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
    float distance = 0;  // along the ray (or the sphere's travel), world units
    Vec3 point;          // world position of the contact
    Vec3 normal;         // surface normal at the contact, unit length
    Collider* collider = nullptr;
    // The rigid body that moves the collider, or nullptr.
    RigidBody* Body() const;
};

// Which sides of a character controller the last move touched.
namespace CollisionFlags {
constexpr int None = 0;
constexpr int Sides = 1;
constexpr int Above = 2;
constexpr int Below = 4;
}  // namespace CollisionFlags

// One contact of a character controller's move, passed to OnControllerHit.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // what the move touched
    RigidBody* body = nullptr;     // the rigid body moving that collider, or nullptr
    Vec3 point;                    // world position of the contact
    Vec3 normal;                   // surface normal there, pointing toward the controller
    Vec3 moveDirection;            // unit direction of the move when it touched
    float moveLength = 0;          // length of the whole move, world units
};

// A component of a character controller's object that hears of each collider a move touched.
class ControllerHitListener {
public:
    virtual void OnControllerHit(const ControllerHit& hit) = 0;

protected:
    ~ControllerHitListener() = default;
};

class PhysicsWorld : public WorldModule {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Acceleration of falling bodies, units/s² (default (0, -9.81, 0)).
    Vec3 Gravity() const { return mGravity; }
    void SetGravity(Vec3 gravity);
    // Whether queries report trigger volumes when they leave it to the world (default true).
    bool queriesHitTriggers = true;

    // The closest collider along a ray from `origin` in `direction` (need not be unit length),
    // within `maxDistance` (unlimited by default). Colliders on layers outside `layerMask`, and a
    // primitive collider (box, sphere, capsule) that holds the origin, are not reported; nor are
    // the back faces of terrains and meshes.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider that a sphere of `radius` touches moving from `origin` along
    // `direction`. A primitive collider that the sphere overlaps at the start is not reported.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                    std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The colliders that overlap the sphere, each once, in the order they joined; `out` is
    // cleared first. Returns their number.
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, std::uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);

    // One physics step of `seconds`: the character controllers' contacts are already out, so
    // this reads the objects' transforms, steps the bodies, writes their objects' transforms
    // and sends the trigger and collision calls. The world's frame calls it.
    void Step(double seconds) override;
    // Reads every collider's transform from its object now.
    void SyncTransforms();
    // Colliders in the world now.
    int ColliderCount() const;

    // --- for the physics module's own components ---
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // A rigid body or character controller came or went: builds the object's colliders again.
    void Rebuild(Object& object);
    struct Impl;
    Impl& Internal() { return *mImpl; }

private:
    Vec3 mGravity{0, -9.81f, 0};
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine

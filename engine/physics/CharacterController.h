#pragma once
// An upright capsule moved by displacements: it slides along what it touches, climbs steps up to
// `stepOffset`, and is held back by slopes steeper than `slopeLimit`. It is a collider of its own
// (rays hit it, trigger volumes see it) and it is never moved by the physics world. Its position is
// its object's position plus `center`; the object's rotation and scale do not turn or size it.
//
// A move goes in three passes, each a sweep of the capsule: up (the rising part of the move, plus
// a lift when it stands on the ground and moves sideways), sideways (sliding along what it hits,
// up to four times), down (the falling part, plus what the up pass lifted). The lift takes the
// foot to `stepOffset` above what it stands on, so the sideways pass clears any step up to that
// and meets the edge of a higher one as a wall (held a skin off the face under it). A lifted move
// that lands on a slope steeper than the limit, or higher than a step, is undone and made again
// without the lift, so steep slopes cannot be climbed step by step. Resting the rounded foot on
// the rim of a step it may take is standing on it, however far the capsule hangs over; the rim of
// a higher one holds it up but is no ground to step from. Hits of the up pass set Above, of the
// down pass Below; sideways hits set Sides, or Below on a walkable slope. The capsule keeps
// `skinWidth` away from what it touches. Sweeps against a height field are worked out on its
// triangles, to the stops Bullet's sweeps make; other colliders are swept through Bullet.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

class CharacterController : public Collider {
public:
    static constexpr const char* kType = "CharacterController";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    ColliderShape Shape() const override { return ColliderShape::Controller; }

    float radius = 0.5f;
    float height = 2;         // end to end (at least 2 × radius)
    float stepOffset = 0.3f;  // highest step climbed, world units
    float slopeLimit = 45;    // steepest walkable slope, degrees
    float skinWidth = 0.02f;  // gap kept to what it touches, world units

    // Moves by a world displacement and returns the CollisionFlags of the move. The contacts go
    // to OnControllerHit of the object's components once the move is done (flags, grounded
    // flag and velocity already those of this move). A zero displacement keeps the last move's
    // flags and grounded flag. Does nothing while out of the world.
    int Move(Vec3 displacement);
    // Whether the last move touched something below.
    bool IsGrounded() const { return (collisionFlags & CollisionFlags::Below) != 0; }
    // Displacement of the last move over the frame time it was made in, units/s.
    Vec3 Velocity() const { return velocity; }
    // World position of the capsule's centre.
    Vec3 WorldCenter() const;

    // Sweep height fields through Bullet even where nothing else is near (where they are worked
    // out on the field's triangles, to the same stops); for comparison in tests and benchmarks.
    static inline bool sweepHeightFields = false;

    int collisionFlags = CollisionFlags::None;  // run time
    bool isGrounded = false;                    // run time
    Vec3 velocity;                              // run time

private:
    // What the last move came to stand on: its height below the capsule's centre, world units.
    bool mHasSupport = false;
    float mSupportBelowCentre = 0;
};

}  // namespace engine

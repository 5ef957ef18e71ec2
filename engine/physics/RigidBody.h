#pragma once
// A body that the physics world moves: it takes the first solid collider of its own object as
// its shape, falls under the world's gravity, is pushed by forces, impulses and contacts, and
// writes its object's position and rotation after each step. A kinematic body is moved by its
// object instead and pushes dynamic ones out of its way.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RigidBody : public Component {
public:
    static constexpr const char* kType = "RigidBody";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    float mass = 1;             // kilograms (above 0)
    float drag = 0;             // linear damping, 0..1 per second
    float angularDrag = 0.05f;  // angular damping, 0..1 per second
    bool useGravity = true;
    bool isKinematic = false;
    bool continuous = false;  // sweeps fast motion so that thin colliders are not passed through

    // Velocity of the body, units/s; 0 while it is not in the world.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians/s about each world axis
    void SetAngularVelocity(Vec3 velocity);
    // A force for the next step (newtons), or an instant change of momentum (newton-seconds),
    // at the centre of mass or at a world point (which also turns the body).
    void AddForce(Vec3 force);
    void AddImpulse(Vec3 impulse);
    void AddForceAtPoint(Vec3 force, Vec3 point);
    void AddImpulseAtPoint(Vec3 impulse, Vec3 point);
    // Sets kinematic or dynamic now.
    void SetKinematic(bool kinematic);
    bool IsSleeping() const;

    // --- physics module ---
    int handle = -1;  // the entry of the body's collider, -1 while it has none
    Vec3 velocity;    // run time: as of the last step, for the dump and scripts
};

}  // namespace engine

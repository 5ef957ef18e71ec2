/*
 * Passes gameplay calls on a body through to the Bullet rigid body behind it. Queries and pushes
 * look that body up afresh by handle through BodyOf, so no Bullet pointer is kept here across a
 * rebuild. Without a body, queries give zero or false and pushes do nothing. Enabling, disabling
 * or switching kinematic makes the physics module rebuild the object.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletWorld.h"

namespace engine {

namespace {
// Null when the handle is negative, the world has no physics module, the entry is gone or its
// object is not a rigid body, so callers must test the result.
btRigidBody* BodyOf(const RigidBody& b) {
    if (b.handle < 0 || !b.GetWorld().FindModule<engine::PhysicsWorld>()) return nullptr;
    auto* e = b.GetWorld().Module<engine::PhysicsWorld>().Internal().Get(b.handle);
    return e ? btRigidBody::upcast(e->object.get()) : nullptr;
}
}  // namespace

void RigidBody::Describe(Fields& f) {
    f.Designer("mass", mass).Above(0);
    f.Designer("drag", drag).Min(0);
    f.Designer("angularDrag", angularDrag).Min(0);
    f.Designer("useGravity", useGravity);
    f.Designer("isKinematic", isKinematic);
    f.Designer("continuous", continuous);
    f.RunTime("velocity", velocity);
}

void RigidBody::OnEnabled() { GetWorld().Module<engine::PhysicsWorld>().Rebuild(GetObject()); }

void RigidBody::OnDisabled() {
    if (GetWorld().FindModule<engine::PhysicsWorld>()) GetWorld().Module<engine::PhysicsWorld>().Rebuild(GetObject());
}

Vec3 RigidBody::Velocity() const {
    auto* rb = BodyOf(*this);
    return rb ? FromBt(rb->getLinearVelocity()) : Vec3{};
}

void RigidBody::SetVelocity(Vec3 v) {
    auto* rb = BodyOf(*this);
    if (!rb || isKinematic) return;
    // Bullet does not move a sleeping body, so it is woken before the new velocity is set.
    rb->activate(true);
    rb->setLinearVelocity(ToBt(v));
    // Keeps the run time field in step with the body before the next step.
    velocity = v;
}

Vec3 RigidBody::AngularVelocity() const {
    auto* rb = BodyOf(*this);
    return rb ? FromBt(rb->getAngularVelocity()) : Vec3{};
}

void RigidBody::SetAngularVelocity(Vec3 v) {
    auto* rb = BodyOf(*this);
    if (!rb || isKinematic) return;
    rb->activate(true);
    rb->setAngularVelocity(ToBt(v));
}

void RigidBody::AddForce(Vec3 force) {
    auto* rb = BodyOf(*this);
    if (!rb || isKinematic) return;
    rb->activate(true);
    rb->applyCentralForce(ToBt(force));
}

void RigidBody::AddImpulse(Vec3 impulse) {
    auto* rb = BodyOf(*this);
    if (!rb || isKinematic) return;
    rb->activate(true);
    rb->applyCentralImpulse(ToBt(impulse));
}

void RigidBody::AddForceAtPoint(Vec3 force, Vec3 point) {
    auto* rb = BodyOf(*this);
    if (!rb || isKinematic) return;
    rb->activate(true);
    // Bullet wants the offset from the centre of mass, not a world point: centre x 5 and point x 6
    // give 1.
    rb->applyForce(ToBt(force), ToBt(point) - rb->getCenterOfMassPosition());
}

void RigidBody::AddImpulseAtPoint(Vec3 impulse, Vec3 point) {
    auto* rb = BodyOf(*this);
    if (!rb || isKinematic) return;
    rb->activate(true);
    rb->applyImpulse(ToBt(impulse), ToBt(point) - rb->getCenterOfMassPosition());
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    if (handle >= 0) GetWorld().Module<engine::PhysicsWorld>().Rebuild(GetObject());
}

bool RigidBody::IsSleeping() const {
    auto* rb = BodyOf(*this);
    return rb && !rb->isActive();
}

}  // namespace engine

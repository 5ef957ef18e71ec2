#include "engine/physics/CharacterController.h"

#include <array>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using Entry = PhysicsWorld::Impl::Entry;

namespace {

constexpr float kTiny = 1e-5f;
constexpr int kSlides = 4;

struct Sweep {
    float distance = 0;        // travel to the contact along the sweep
    Vec3 normal, point;
    Entry* entry = nullptr;
};

// The capsule's sweeps meet solid colliders only, and only faces that oppose the motion: a
// surface it slides along or moves away from does not stop it.
struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    const Entry* self;
    btVector3 dir;
    const btCollisionObject* hitObject = nullptr;
    btVector3 hitNormal, hitPoint;

    ControllerSweep(const Entry* s, Vec3 d) : self(s), dir(ToBt(d)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && e != self && !e->trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        hitNormal = n;
        hitPoint = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

void CharacterController::Describe(Fields& f) {
    f.Designer("center", center);
    f.Designer("radius", radius);
    f.Designer("height", height);
    f.Designer("stepOffset", stepOffset);
    f.Designer("slopeLimit", slopeLimit);
    f.Designer("skinWidth", skinWidth);
    f.RunTime("collisionFlags", collisionFlags);
    f.RunTime("isGrounded", isGrounded);
    f.RunTime("velocity", velocity);
}

void CharacterController::OnEnabled() {
    Collider::OnEnabled();
    // Colliders under the controller now move with it.
    for (Object* child : GetObject().Children()) Physics().Rebuild(*child);
}

Vec3 CharacterController::WorldCenter() const { return GetObject().Position() + center; }

namespace {

// One move of the capsule, in the three passes; hits go into `hits` (one per collider).
class Mover {
public:
    Mover(PhysicsWorld::Impl& w, Entry& self, const CharacterController& c) : mWorld(w), mSelf(self), mC(c) {
        mWalkable = std::cos(Clamp(c.slopeLimit, 0.0f, 90.0f) * kDegToRad) - 1e-4f;
    }

    struct Hit { int slot; std::uint32_t generation; Vec3 point, normal; };
    std::array<Hit, 8> hits{};
    int hitCount = 0;
    int flags = 0;
    bool steepLanding = false;

    Vec3 Run(Vec3 centre, Vec3 horizontal, float vertical, float lift) {
        hitCount = 0;
        flags = 0;
        steepLanding = false;
        Vec3 pos = centre;
        // Up: the rising part of the move first, then the lift.
        const float rise = std::max(vertical, 0.0f);
        float lifted = 0;
        if (rise + lift > kTiny) {
            Sweep s;
            float want = rise + lift;
            float got = want;
            if (Cast(pos, Vec3::Up(), want, s)) {
                got = std::max(0.0f, s.distance - mC.skinWidth);
                if (rise > 0) flags |= CollisionFlags::Above;
                Record(s);
            }
            pos.y += got;
            lifted = std::max(0.0f, got - rise);
        }
        // Sideways, sliding along what it meets.
        Vec3 remaining = horizontal;
        for (int i = 0; i < kSlides; ++i) {
            const float len = remaining.Length();
            if (len < kTiny) break;
            const Vec3 dir = remaining / len;
            Sweep s;
            if (!Cast(pos, dir, len, s)) {
                pos += remaining;
                break;
            }
            // Stop a skin from the surface, measured along its normal.
            const float facing = std::max(-Dot(dir, s.normal), 1e-3f);
            const float travel = std::max(0.0f, s.distance - mC.skinWidth / facing);
            pos += dir * travel;
            Record(s);
            Vec3 rest = remaining * (1 - travel / len);
            const Vec3 n = s.normal;
            if (n.y >= mWalkable) {
                flags |= CollisionFlags::Below;
                rest -= n * Dot(rest, n);                // up the slope
            } else {
                flags |= n.y < -0.7f ? CollisionFlags::Above : CollisionFlags::Sides;
                Vec3 across = Vec3{n.x, 0, n.z}.Normalized();
                rest -= across * Dot(rest, across);       // along the wall, never up it
                rest.y = 0;
            }
            // Never slide back against the way it was asked to go.
            if (Dot(rest, horizontal) <= 0) break;
            remaining = rest;
        }
        // Down: the falling part, and what the lift raised.
        const float fall = std::max(-vertical, 0.0f) + lifted;
        if (fall > kTiny) {
            Sweep s;
            if (Cast(pos, -Vec3::Up(), fall, s)) {
                pos.y -= std::max(0.0f, s.distance - mC.skinWidth);
                flags |= CollisionFlags::Below;
                steepLanding = s.normal.y < mWalkable;
                Record(s);
            } else {
                pos.y -= fall;
            }
        }
        return pos;
    }

private:
    bool Cast(Vec3 from, Vec3 dir, float length, Sweep& out) {
        ControllerSweep cb(&mSelf, dir);
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(ToBt(from));
        b.setOrigin(ToBt(from + dir * length));
        mWorld.dynamics.convexSweepTest(static_cast<btConvexShape*>(mSelf.shape.get()), a, b, cb);
        if (!cb.hitObject) return false;
        out.distance = float(cb.m_closestHitFraction) * length;
        out.normal = FromBt(cb.hitNormal).Normalized();
        out.point = FromBt(cb.hitPoint);
        out.entry = PhysicsWorld::Impl::Of(cb.hitObject);
        return true;
    }

    void Record(const Sweep& s) {
        if (!s.entry) return;
        const int slot = s.entry->collider->handle;
        for (int i = 0; i < hitCount; ++i)
            if (hits[std::size_t(i)].slot == slot) return;
        if (hitCount == int(hits.size())) return;
        hits[std::size_t(hitCount++)] = {slot, s.entry->generation, s.point, s.normal};
    }

    PhysicsWorld::Impl& mWorld;
    Entry& mSelf;
    const CharacterController& mC;
    float mWalkable;
};

}  // namespace

int CharacterController::Move(Vec3 displacement) {
    if (handle < 0 || !GetWorld().HasPhysics()) return CollisionFlags::None;
    PhysicsWorld::Impl& w = Physics().Internal();
    Entry* self = w.Get(handle);
    if (!self) return CollisionFlags::None;
    Object& o = GetObject();
    // A move of no length (a frame of no time) touches nothing new: the last move's flags stay.
    if (!std::isfinite(displacement.SqrLength())) return collisionFlags;
    if (displacement.SqrLength() == 0) {
        velocity = {};
        return collisionFlags;
    }
    const Vec3 start = o.Position();
    const Vec3 centre = start + center;
    const Vec3 horizontal{displacement.x, 0, displacement.z};
    const bool walking = IsGrounded() && horizontal.SqrLength() > kTiny * kTiny;
    const float lift = walking ? std::max(stepOffset, 0.0f) : 0.0f;

    Mover mover(w, *self, *this);
    Vec3 end = mover.Run(centre, horizontal, displacement.y, lift);
    if (mover.steepLanding && lift > 0) end = mover.Run(centre, horizontal, displacement.y, 0);

    o.SetPosition(end - center);
    w.Sync(*self, false);
    collisionFlags = mover.flags;
    isGrounded = IsGrounded();
    const double dt = GetWorld().FrameTime();
    velocity = dt > 0 ? (o.Position() - start) / float(dt) : Vec3{};

    const Vec3 moveDir = displacement.Normalized();
    const float moveLength = displacement.Length();
    for (int i = 0; i < mover.hitCount; ++i) {
        const auto& h = mover.hits[std::size_t(i)];
        // An earlier call may have removed what the move touched.
        Entry* e = w.Get(h.slot, h.generation);
        if (!e || !Live()) break;
        ControllerHit hit{this, e->collider, e->collider->AttachedRigidBody(), h.point, h.normal, moveDir, moveLength};
        for (std::size_t k = 0; k < o.Components().size(); ++k) {
            Component* c = o.Components()[k].get();
            if (c->Live()) c->OnControllerHit(hit);
        }
    }
    return collisionFlags;
}

}  // namespace engine

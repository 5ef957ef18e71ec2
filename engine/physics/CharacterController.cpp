#include "engine/physics/CharacterController.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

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
// A step this much above `stepOffset` still counts as within it (float noise), world units.
constexpr float kStepTolerance = 1e-3f;
// Height over the foot of the level ray that tells the edge of a step from a slope, world units.
constexpr float kEdgeProbeHeight = 5e-4f;
// How far past a rim the ray that finds the step's top goes in, world units: more than a sweep's
// contact is off by.
constexpr float kRimProbe = 0.02f;

struct Sweep {
    float distance = 0;  // travel to the contact along the sweep
    Vec3 normal, point;
    Entry* entry = nullptr;
};

// The capsule's sweeps meet solid colliders only, and only faces that oppose the motion: a
// surface it slides along or moves away from does not stop it.
struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    const Entry* self;
    const Entry* skip = nullptr;
    btVector3 dir;
    const btCollisionObject* hitObject = nullptr;
    btVector3 hitNormal, hitPoint;

    ControllerSweep(const Entry* s, Vec3 d) : self(s), dir(ToBt(d)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && e != self && e != skip && !e->trigger;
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

// A short ray that finds the face under a point of contact; it sees what the sweeps see.
struct ProbeRay : btCollisionWorld::ClosestRayResultCallback {
    const Entry* self;
    ProbeRay(const Entry* s, const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to), self(s) {
        // The default cast against convex shapes stops some thousandths short of a face.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && e != self && !e->trigger;
    }
};


enum class TerrainSweep { Hit, Miss, Unsure };

// The capsule's sweep against one triangle of a height field, the way Bullet's conservative
// advancement makes it (the same stops, a millimetre short of a rounded contact), worked out on
// the foot's sphere alone: that holds while what the foot nears is no higher than the sphere's
// centre, so that nothing of the capsule above is nearer. Unsure when it is not.
TerrainSweep SweepTriangle(Vec3 foot, float radius, Vec3 motion, Vec3 a, Vec3 b, Vec3 c, float& fraction, Vec3& normal,
                           Vec3& point) {
    constexpr float kClose = 0.001f;  // Bullet's distance for a time of impact
    constexpr int kIterations = 64;
    float lambda = 0, last = 0;
    Vec3 q, n;
    float dist = 0;
    // The foot's sphere at `p` against the triangle; false when that is not the capsule's nearest.
    auto closest = [&](Vec3 p) {
        q = ClosestOnTriangle(p, a, b, c);
        if (q.y > p.y + kTiny) return false;
        const Vec3 d = p - q;
        const float len = d.Length();
        if (len < 1e-4f) return false;  // the foot's centre on the face: Bullet's penetration solver
        n = d / len;
        dist = len - radius;
        return true;
    };
    constexpr float kEpsilon = 1.1920929e-07f;
    if (!closest(foot)) return TerrainSweep::Unsure;
    if (-Dot(motion, n) <= kEpsilon) return TerrainSweep::Miss;
    for (int i = 0; dist > kClose; ++i) {
        const float approach = -Dot(motion, n);
        if (approach <= kEpsilon) return TerrainSweep::Miss;
        lambda += dist / approach;
        if (lambda > 1 || lambda < 0 || lambda <= last) return TerrainSweep::Miss;
        last = lambda;
        if (!closest(foot + motion * lambda)) return TerrainSweep::Unsure;
        if (i >= kIterations) return TerrainSweep::Miss;
    }
    fraction = lambda;
    normal = n;
    point = q;
    return TerrainSweep::Hit;
}

// What a move may touch, from one broadphase query: a height field (one, unturned) and whether
// there is anything else.
struct NearCallback : btBroadphaseAabbCallback {
    const Entry* self;
    Entry* terrain = nullptr;
    bool other = false;
    explicit NearCallback(const Entry* s) : self(s) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || e == self || e->trigger) return true;
        if (e->kind == ColliderShape::Terrain && !terrain && e->resolution >= 2 &&
            e->object->getWorldTransform().getBasis() == btMatrix3x3::getIdentity())
            terrain = e;
        else other = true;
        return true;
    }
};

}  // namespace

void CharacterController::Describe(Fields& f) {
    f.Designer("center", center);
    f.Designer("radius", radius).Above(0);
    f.Designer("height", height).Above(0);
    f.Designer("stepOffset", stepOffset).Min(0);
    f.Designer("slopeLimit", slopeLimit).Range(0, 90);
    f.Designer("skinWidth", skinWidth).Min(0);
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
//
// The capsule's rounded foot touches the edge of a step with a normal that leans toward it: the
// lower on the foot, the flatter. Such a normal says nothing of the faces that meet at the edge,
// so where it would decide (a landing, a slope to slide up, a wall) short rays probe the faces.
class Mover {
public:
    Mover(PhysicsWorld::Impl& w, Entry& self, const CharacterController& c) : mWorld(w), mSelf(self), mC(c) {
        mWalkable = engine::Cos(Clamp(c.slopeLimit, 0.0f, 90.0f) * kDegToRad) - 1e-4f;
    }

    struct Hit {
        int slot;
        std::uint32_t generation;
        Vec3 point, normal;
    };
    std::array<Hit, 8> hits{};
    int hitCount = 0;
    int flags = 0;
    bool refusedLanding = false;  // a lifted move came down where it may not stand
    bool hasSupport = false;      // it touched something it stands on
    Vec3 support;                 // the last such point of contact

    // What is within reach of a move from `centre` that goes at most `travel` any way. A height
    // field there is swept on its triangles here, which costs a fraction of Bullet's convex test
    // per triangle; anything else near is swept through Bullet as before.
    void LookAround(Vec3 centre, float travel) {
        mAlone = false;
        mTerrain = nullptr;
        if (CharacterController::sweepHeightFields) return;
        constexpr float kMargin = 0.05f;
        const float side = mSelf.radius + travel + kMargin, up = FootDrop() + travel + kMargin;
        NearCallback cb(&mSelf);
        mWorld.broadphase.aabbTest(ToBt(centre - Vec3{side, up, side}), ToBt(centre + Vec3{side, up, side}), cb);
        mAlone = !cb.other;
        mTerrain = cb.terrain;
    }

    // `reach`: the highest step top (world height) a lifted move may land on.
    Vec3 Run(Vec3 centre, Vec3 horizontal, float vertical, float lift, float reach) {
        hitCount = 0;
        flags = 0;
        refusedLanding = false;
        hasSupport = false;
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
            const Vec3 n = s.normal;
            const Vec3 across = Vec3{n.x, 0, n.z}.Normalized();
            // The foot on the top edge of a face too steep to walk: the edge of a step too high
            // to clear (a lower one the lift took it over).
            const bool edge = n.y > kTiny && OnEdgeOfWall(pos + dir * s.distance, s);
            float travel;
            if (edge) {
                // Held off as by the face under the edge, a skin from it, so that the down pass
                // does not catch the edge with the side of the foot.
                const float facing = std::max(-Dot(dir, across), 1e-3f);
                const float lean = Vec3{n.x, 0, n.z}.Length();
                travel = std::max(0.0f, s.distance - (FootRadius() * (1 - lean) + mC.skinWidth) / facing);
            } else {
                // Stop a skin from the surface, measured along its normal.
                const float facing = std::max(-Dot(dir, n), 1e-3f);
                travel = std::max(0.0f, s.distance - mC.skinWidth / facing);
            }
            pos += dir * travel;
            Record(s);
            Vec3 rest = remaining * (1 - travel / len);
            if (n.y >= mWalkable && !edge) {
                flags |= CollisionFlags::Below;
                Support(s.point);
                rest -= n * Dot(rest, n);  // up the slope
            } else {
                flags |= n.y < -0.7f ? CollisionFlags::Above : CollisionFlags::Sides;
                rest -= across * Dot(rest, across);  // along the wall, never up it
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
                Vec3 ground = s.point, groundNormal = s.normal;
                FaceUnderFoot(pos, s, ground, groundNormal);
                const bool walkable = groundNormal.y >= mWalkable;
                const bool withinStep = ground.y <= reach + kStepTolerance;
                // The rim of a step too high to take holds the foot up but is not ground to
                // take the next step from.
                if (walkable && (withinStep || s.normal.y >= mWalkable)) Support(ground);
                // A lift must only ever have taken it up a step: onto a walkable face no higher
                // than `reach`. (A slope it slid up on the way is climbed again without the lift.)
                if (lift > 0) refusedLanding = !walkable || !withinStep;
                Record(s);
            } else {
                pos.y -= fall;
            }
        }
        return pos;
    }

private:
    bool Cast(Vec3 from, Vec3 dir, float length, Sweep& out) {
        if (mTerrain) {
            const TerrainSweep t = CastTerrain(from, dir, length, out);
            if (t != TerrainSweep::Unsure) {
                // The other colliders near are swept as ever, without the height field.
                Sweep other;
                if (!mAlone && BulletCast(from, dir, length, other, mTerrain) &&
                    (t == TerrainSweep::Miss || other.distance <= out.distance)) {
                    out = other;
                    return true;
                }
                return t == TerrainSweep::Hit;
            }
        }
        if (mAlone && !mTerrain) return false;
        return BulletCast(from, dir, length, out, nullptr);
    }

    // The sweep through Bullet, past `skip`.
    bool BulletCast(Vec3 from, Vec3 dir, float length, Sweep& out, const Entry* skip) {
        ControllerSweep cb(&mSelf, dir);
        cb.skip = skip;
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

    // The sweep against the one height field near, triangle by triangle in Bullet's order.
    TerrainSweep CastTerrain(Vec3 from, Vec3 dir, float length, Sweep& out) {
        const Entry& t = *mTerrain;
        const Vec3 origin = FromBt(t.object->getWorldTransform().getOrigin());
        const Vec3 motion = (from + dir * length) - from;
        const Vec3 foot = from - Vec3{0, mSelf.halfSegment, 0};
        const Vec3 end = foot + motion;
        const float r = mSelf.radius;
        // Nothing further than this from the foot's path comes within Bullet's contact distance.
        const float near = r + 0.01f;
        const int res = t.resolution;
        const float cell = t.cell, halfWidth = float(res - 1) / 2, mid = 0.5f * (t.minHeight + t.maxHeight);
        auto index = [&](float world, float o) { return std::floor((world - o) / cell + halfWidth); };
        const int i0 = int(std::max(index(std::min(foot.x, end.x) - near, origin.x), 0.0f));
        const int i1 = int(std::min(index(std::max(foot.x, end.x) + near, origin.x), float(res - 2)));
        const int j0 = int(std::max(index(std::min(foot.z, end.z) - near, origin.z), 0.0f));
        const int j1 = int(std::min(index(std::max(foot.z, end.z) + near, origin.z), float(res - 2)));
        const float lowest = std::min(foot.y, end.y) - near;
        const bool vertical = motion.x == 0 && motion.z == 0;
        // Bullet's vertex of the grid, in world space.
        auto vertex = [&](int i, int j) {
            const Vec3 local{(-halfWidth + float(i)) * cell,
                             t.heights[std::size_t(j) * std::size_t(res) + std::size_t(i)] - mid,
                             (-halfWidth + float(j)) * cell};
            return origin + local;
        };
        float best = 1;
        bool found = false;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const Vec3 v00 = vertex(i, j), v10 = vertex(i + 1, j), v01 = vertex(i, j + 1),
                           v11 = vertex(i + 1, j + 1);
                const std::array<std::array<Vec3, 3>, 2> tris{{{v00, v01, v10}, {v10, v01, v11}}};
                for (const auto& tri : tris) {
                    if (std::max({tri[0].y, tri[1].y, tri[2].y}) < lowest) continue;
                    // Straight up or down, a face that is nowhere within reach of the axis seen
                    // from above is never met, however high it rises.
                    if (vertical) {
                        const Vec3 flat = ClosestOnTriangle({foot.x, 0, foot.z}, {tri[0].x, 0, tri[0].z},
                                                            {tri[1].x, 0, tri[1].z}, {tri[2].x, 0, tri[2].z});
                        if (Vec3{flat.x - foot.x, 0, flat.z - foot.z}.SqrLength() > near * near) continue;
                    }
                    float fraction;
                    Vec3 n, p;
                    const TerrainSweep s = SweepTriangle(foot, r, motion, tri[0], tri[1], tri[2], fraction, n, p);
                    if (s == TerrainSweep::Unsure) return s;
                    // As the Bullet sweep's callback takes it: closer than the best so far, and
                    // against the motion.
                    if (s != TerrainSweep::Hit || !(fraction < best) || Dot(n, dir) > -1e-4f) continue;
                    best = fraction;
                    found = true;
                    out.distance = fraction * length;
                    out.normal = n;
                    out.point = p;
                    out.entry = mTerrain;
                }
            }
        return found ? TerrainSweep::Hit : TerrainSweep::Miss;
    }

    // Whether the foot, with the capsule's centre at `centre`, touches the top edge of a face too
    // steep to walk (a step's riser): what a level ray finds just over the foot, from the axis
    // toward the contact. Under a slope's contact that is the slope itself, or nothing when it is
    // gentle. (The point and normal of a sweep that grazes an edge are too rough to probe from.)
    bool OnEdgeOfWall(Vec3 centre, const Sweep& s) {
        const Vec3 toward = -Vec3{s.normal.x, 0, s.normal.z}.Normalized();
        if (toward.SqrLength() == 0) return false;
        const Vec3 from{centre.x, centre.y - FootDrop() + kEdgeProbeHeight, centre.z};
        const Vec3 to = from + toward * (mSelf.radius + mC.skinWidth + kRimProbe);
        ProbeRay cb(&mSelf, ToBt(from), ToBt(to));
        mWorld.dynamics.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        return cb.hasHit() && FromBt(cb.m_hitNormalWorld).Normalized().y < mWalkable;
    }

    // From the capsule's centre down to its foot, and the radius of its rounded ends.
    float FootDrop() const { return mSelf.halfSegment + mSelf.radius; }
    float FootRadius() const { return mSelf.radius; }

    // The face the foot rests on after the down pass met `s`: what a ray finds straight down
    // through the foot at the contact, or on the rim of a step a little past it, on its top. A
    // sweep's contact point is too rough to tell a step of `stepOffset` from one a hundredth
    // higher, and its normal on a rim is the foot's, not the step's.
    void FaceUnderFoot(Vec3 centre, const Sweep& s, Vec3& point, Vec3& normal) {
        const Vec3 toward = -Vec3{s.normal.x, 0, s.normal.z};
        const float lean = toward.Length();
        // Past the contact: on a slope that is a little higher; on a rim it is the step's top
        // rather than the floor below it.
        const float offset = std::min(mSelf.radius * lean + kRimProbe, 0.98f * mSelf.radius);
        // From inside the capsule, which nothing else overlaps.
        const Vec3 from = centre + (lean > 1e-3f ? toward * (offset / lean) : Vec3{});
        const Vec3 to{from.x, s.point.y - kRimProbe, from.z};
        if (!(from.y > to.y)) return;
        ProbeRay cb(&mSelf, ToBt(from), ToBt(to));
        mWorld.dynamics.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        if (!cb.hasHit()) return;
        point = FromBt(cb.m_hitPointWorld);
        normal = FromBt(cb.m_hitNormalWorld).Normalized();
    }

    void Support(Vec3 point) {
        hasSupport = true;
        support = point;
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
    bool mAlone = false;        // nothing but a height field near
    Entry* mTerrain = nullptr;  // that height field
};

}  // namespace

int CharacterController::Move(Vec3 displacement) {
    if (handle < 0 || !GetWorld().FindModule<engine::PhysicsWorld>()) return CollisionFlags::None;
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
    // Steps are measured from what it stands on (the rim of a step, when the rounded foot rests
    // there), not from the foot: the lift brings the foot just over the highest step it may take.
    const float feet = centre.y - self->halfSegment - self->radius;
    const float ground = mHasSupport ? centre.y - mSupportBelowCentre : feet - skinWidth;
    const float reach = ground + std::max(stepOffset, 0.0f);
    const float lift = walking ? std::max(reach + skinWidth + kStepTolerance - feet, 0.0f) : 0.0f;

    Mover mover(w, *self, *this);
    mover.LookAround(centre, horizontal.Length() + std::abs(displacement.y) + lift);
    Vec3 end = mover.Run(centre, horizontal, displacement.y, lift, reach);
    if (mover.refusedLanding) end = mover.Run(centre, horizontal, displacement.y, 0, reach);
    mHasSupport = mover.hasSupport;
    mSupportBelowCentre = end.y - mover.support.y;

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
            if (c->Live())
                if (auto* listener = c->As<ControllerHitListener>()) listener->OnControllerHit(hit);
        }
    }
    return collisionFlags;
}

}  // namespace engine

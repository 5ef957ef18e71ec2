// Ray casts, sphere casts and sphere overlaps. Terrains answer rays themselves: a walk through
// the height field's cells, front to back, that stops at the first hit (Bullet's height field
// visits every cell along the ray).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BulletWorld.h"

namespace engine {

using Entry = PhysicsWorld::Impl::Entry;

namespace {

// Distance from p to the segment a..b.
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    // A segment without length, as in a capsule with no straight part, falls back to the distance
    // from a.
    float t = len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0.0f;
    return (p - (a + ab * t)).Length();
}

// The part [t0, t1] of the ray inside the box lo..hi; false when it misses.
bool ClipToBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& t0, float& t1) {
    // Narrows the range the caller passes in, one pair of faces at a time. From x = -2 with
    // direction x = 1, a box from 0 to 4 leaves [2, 6].
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to these faces never crosses them, and dividing would blow up; it misses
        // unless it starts between them.
        if (std::abs(ds[k]) < 1e-12f) {
            if (os[k] < los[k] || os[k] > his[k]) return false;
            continue;
        }
        float a = (los[k] - os[k]) / ds[k], b = (his[k] - os[k]) / ds[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// How far a ray (or a sphere's travel) can meet anything: to where it leaves the box around
// everything in the world, and no further than asked. 0 when it misses the box.
float Reach(const btDbvtBroadphase& broadphase, Vec3 origin, Vec3 dir, float maxDistance, float pad) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Starting at 0 makes a box wholly behind the origin a miss.
    float t0 = 0, t1 = 1e30f;
    Vec3 p{pad, pad, pad};
    if (!ClipToBox(origin, dir, FromBt(lo) - p, FromBt(hi) + p, t0, t1)) return 0;
    // Bullet's casts need a finite end point, so an unlimited distance is cut here. From 10 units
    // before a box 20 deep, with pad 1, the ray leaves the widened box at 31 and the reach is 32.
    return std::min(maxDistance, t1 + pad);
}

// Ray and triangle a, b, c; the hit distance when the ray meets its upward face within [0, tMax].
bool RayTriangleUp(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float tMax, float& t, Vec3& normal) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 n = Cross(e1, e2);
    // Turned upward, so the order of the corners doesn't matter. The normal is not unit length;
    // the caller normalizes it.
    if (n.y < 0) n = -n;
    // Back faces (a ray from below) pass through.
    if (Dot(n, d) >= 0) return false;
    Vec3 pv = Cross(d, e2);
    float det = Dot(e1, pv);
    // The ray runs almost within the triangle's plane, where the division would be meaningless.
    if (std::abs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Vec3 tv = o - a;
    float u = Dot(tv, pv) * inv;
    // u and v are the weights of corners b and c. The small slack keeps a ray that meets the edge
    // shared by two triangles from slipping between them.
    if (u < -1e-6f || u > 1 + 1e-6f) return false;
    Vec3 qv = Cross(tv, e1);
    float v = Dot(d, qv) * inv;
    if (v < -1e-6f || u + v > 1 + 1e-6f) return false;
    float hit = Dot(e2, qv) * inv;
    if (hit < 0 || hit > tMax) return false;
    t = hit;
    normal = n;
    return true;
}

// Bullet asks needsCollision before it tests an object and calls addSingleResult for hits nearer
// than the best so far. Raycast reads the last one stored.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    std::uint32_t mask;
    QueryTriggers triggers;
    bool hitTriggers;
    Vec3 origin;
    const btCollisionObject* hitObject = nullptr;
    btVector3 hitNormal;

    RayCallback(const PhysicsWorld::Impl& i, std::uint32_t m, QueryTriggers t, bool ht, Vec3 o)
        : impl(i), mask(m), triggers(t), hitTriggers(ht), origin(o) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // RaycastTerrain answers for these; letting Bullet test them too would bring back its slow
        // walk.
        if (!e || e->kind == ColliderShape::Terrain) return false;
        if (!impl.Query(*e, mask, triggers, hitTriggers)) return false;
        // Drops a primitive that holds the ray's start.
        return !PrimitiveOverlaps(*e, origin, 0);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Lowering the fraction makes Bullet pass over anything farther away.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hitObject = r.m_collisionObject;
        // Some shapes report the normal in their own frame, so it is turned into the world's.
        hitNormal = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Works like RayCallback but keeps terrains, since RaycastTerrain can only follow a thin ray. The
// start test uses the sphere's radius.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    std::uint32_t mask;
    QueryTriggers triggers;
    bool hitTriggers;
    Vec3 origin;
    float radius;
    const btCollisionObject* hitObject = nullptr;
    btVector3 hitNormal, hitPoint;

    SweepCallback(const PhysicsWorld::Impl& i, std::uint32_t m, QueryTriggers t, bool ht, Vec3 o, float r)
        : impl(i), mask(m), triggers(t), hitTriggers(ht), origin(o), radius(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || !impl.Query(*e, mask, triggers, hitTriggers)) return false;
        return !PrimitiveOverlaps(*e, origin, radius);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        hitNormal = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives this point in world space.
        hitPoint = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    PhysicsWorld::Impl& impl;
    std::uint32_t mask;
    QueryTriggers triggers;
    bool hitTriggers;
    std::vector<Collider*>& out;

    OverlapCallback(PhysicsWorld::Impl& i, std::uint32_t m, QueryTriggers t, bool ht, std::vector<Collider*>& o)
        : impl(i), mask(m), triggers(t), hitTriggers(ht), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = PhysicsWorld::Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && impl.Query(*e, mask, triggers, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports near misses, with a positive distance; only contact or overlap
        // counts.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the query sphere on either side.
        const btCollisionObject* other = a->getCollisionObject() == &impl.queryObject ? b->getCollisionObject()
                                                                                      : a->getCollisionObject();
        Entry* e = PhysicsWorld::Impl::Of(other);
        // A collider can touch at several points. The stamp marks it as already listed for this
        // query, and as the number changes with each query, old marks need no clearing.
        if (!e || e->stamp == impl.queryStamp) return 0;
        e->stamp = impl.queryStamp;
        out.push_back(e->collider);
        return 0;
    }
};

}  // namespace

// Exact touching counts as overlap. Terrains and meshes answer false, so the casts never leave
// them out for holding the start.
bool PrimitiveOverlaps(const Entry& e, Vec3 p, float radius) {
    const btTransform& t = e.object->getWorldTransform();
    const Vec3 c = FromBt(t.getOrigin());
    switch (e.kind) {
        case ColliderShape::Sphere: return (p - c).Length() <= e.radius + radius;
        case ColliderShape::Box: {
            // The transposed rotation is its inverse and takes the point into the box's frame.
            // With half extents of 1 and a local point (3, 0, 0), the nearest point is (1, 0, 0),
            // so a radius of 2 just touches; a point inside is its own nearest point, at distance
            // 0.
            const Vec3 local = FromBt(t.getBasis().transpose() * ToBt(p - c));
            const Vec3 h = e.halfExtents;
            const Vec3 nearest{Clamp(local.x, -h.x, h.x), Clamp(local.y, -h.y, h.y), Clamp(local.z, -h.z, h.z)};
            return (local - nearest).Length() <= radius;
        }
        case ColliderShape::Capsule:
        case ColliderShape::Controller: {
            btVector3 axis(0, 0, 0);
            // The capsule is taken as all points within e.radius of a core segment that runs
            // halfSegment either way from the centre.
            axis[e.axis] = e.halfSegment;
            const Vec3 a = FromBt(t.getBasis() * axis);
            return SegmentDistance(p, c - a, c + a) <= e.radius + radius;
        }
        default: return false;
    }
}

bool SphereTouchesTerrain(const Entry& e, Vec3 center, float radius) {
    const int res = e.resolution;
    // Fewer than two vertices a side make no cell.
    if (res < 2) return false;
    const float cell = e.cell;
    const float half = cell * float(res - 1) * 0.5f;
    // Grid frame, as in RaycastTerrain: vertex (i, j) at (i * cell, height, j * cell).
    const Vec3 q = center - (ShapeCenter(e) - e.offset) + Vec3{half, 0, half};
    // Rejects a sphere wholly above the highest or below the lowest ground before any cell is
    // read.
    if (q.y - radius > e.maxHeight || q.y + radius < e.minHeight) return false;
    auto height = [&](int i, int j) { return e.heights[std::size_t(j) * std::size_t(res) + std::size_t(i)]; };
    auto vertex = [&](int i, int j) { return Vec3{float(i) * cell, height(i, j), float(j) * cell}; };

    // The ground straight above or below the centre is nearly always close enough to tell.
    const float gx = q.x / cell, gz = q.z / cell;
    if (gx >= 0 && gz >= 0 && gx <= float(res - 1) && gz <= float(res - 1)) {
        // A centre exactly on the far border belongs to the last cell: with res 5, gx = 4 gives i
        // = 3 and fx = 1.
        const int i = std::min(int(gx), res - 2), j = std::min(int(gz), res - 2);
        const float fx = gx - float(i), fz = gz - float(j);
        const float a = height(i, j), b = height(i + 1, j), c = height(i, j + 1), d = height(i + 1, j + 1);
        // The cell's two triangles, split along (i+1, j)-(i, j+1) as Bullet splits them.
        const float y = fx + fz <= 1 ? a + (b - a) * fx + (c - a) * fz : d + (c - d) * (1 - fx) + (b - d) * (1 - fz);
        // That ground point lies on the surface, so being within the radius settles it. Being
        // farther proves nothing, as a slope beside the centre may be nearer; the cells below
        // decide then.
        if (std::abs(q.y - y) <= radius) return true;
    }

    // The cells under the sphere's square outline, cut to the grid. With cell 2, q.x = 5 and
    // radius 1.5 this gives columns 1 to 3. Off the grid the first index passes the last and the
    // loops don't run.
    const int i0 = std::max(int(std::floor((q.x - radius) / cell)), 0);
    const int i1 = std::min(int(std::floor((q.x + radius) / cell)), res - 2);
    const int j0 = std::max(int(std::floor((q.z - radius) / cell)), 0);
    const int j1 = std::min(int(std::floor((q.z + radius) / cell)), res - 2);
    const float r2 = radius * radius;
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const float a = height(i, j), b = height(i + 1, j), c = height(i, j + 1), d = height(i + 1, j + 1);
            if (q.y - radius > std::max({a, b, c, d}) || q.y + radius < std::min({a, b, c, d})) continue;
            // Horizontal distance from the centre to the cell, 0 when the centre is over it.
            const float dx = std::max({float(i) * cell - q.x, q.x - float(i + 1) * cell, 0.0f});
            const float dz = std::max({float(j) * cell - q.z, q.z - float(j + 1) * cell, 0.0f});
            if (dx * dx + dz * dz > r2) continue;
            const Vec3 v00 = vertex(i, j), v10 = vertex(i + 1, j), v01 = vertex(i, j + 1), v11 = vertex(i + 1, j + 1);
            if ((ClosestOnTriangle(q, v00, v01, v10) - q).SqrLength() <= r2) return true;
            if ((ClosestOnTriangle(q, v10, v01, v11) - q).SqrLength() <= r2) return true;
        }
    }
    // Only the surface counts: a sphere wholly below the ground touches no more than one wholly
    // above it.
    return false;
}

// Follows the ray cell by cell from where it enters the terrain's box and tests the two triangles
// of each cell whose heights it passes. `dir` must have unit length for the result to be a
// distance. `hit` is written only when the answer is true.
bool RaycastTerrain(const Entry& e, Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit) {
    const int res = e.resolution;
    if (res < 2) return false;
    const float cell = e.cell;
    const float half = cell * float(res - 1) * 0.5f;
    // Local frame: the grid's corner (-half, -half) at the origin, heights as stored.
    const Vec3 base = ShapeCenter(e) - e.offset;
    // Only the position is undone, not a rotation, so the grid is taken to lie along the world's
    // axes.
    const Vec3 o = origin - base + Vec3{half, 0, half};
    float t0 = 0, t1 = maxDistance;
    if (!ClipToBox(o, dir, {0, e.minHeight, 0}, {2 * half, e.maxHeight, 2 * half}, t0, t1)) return false;

    auto height = [&](int i, int j) { return e.heights[std::size_t(j) * std::size_t(res) + std::size_t(i)]; };
    auto vertex = [&](int i, int j) { return Vec3{float(i) * cell, height(i, j), float(j) * cell}; };

    const Vec3 start = o + dir * t0;
    // Clamped because a ray entering at the far border, or rounding, can land one cell outside.
    int i = std::clamp(int(std::floor(start.x / cell)), 0, res - 2);
    int j = std::clamp(int(std::floor(start.z / cell)), 0, res - 2);
    const int stepI = dir.x > 0 ? 1 : -1, stepJ = dir.z > 0 ? 1 : -1;
    const float inf = 1e30f;
    // Ray distances to the next cell border in x and z, and between borders.
    auto border = [&](float p, float d, int idx, int step) {
        // With cell 2 and index 1, a ray going up in x meets the border at 4, one going down meets
        // it at 2.
        if (std::abs(d) < 1e-12f) return inf;
        float edge = float(idx + (step > 0 ? 1 : 0)) * cell;
        return (edge - p) / d;
    };
    // border() measures from the start point, so t0 is added to count from the ray's origin, as
    // enter and t1 do. A vertical ray has both borders at inf and visits a single cell.
    float nextX = std::abs(dir.x) < 1e-12f ? inf : t0 + border(start.x, dir.x, i, stepI);
    float nextZ = std::abs(dir.z) < 1e-12f ? inf : t0 + border(start.z, dir.z, j, stepJ);
    // With cell 2 and dir.x = 0.5, the ray crosses a border in x every 4 units.
    const float deltaX = std::abs(dir.x) < 1e-12f ? inf : cell / std::abs(dir.x);
    const float deltaZ = std::abs(dir.z) < 1e-12f ? inf : cell / std::abs(dir.z);

    float enter = t0;
    while (enter <= t1) {
        const float exit = std::min({nextX, nextZ, t1});
        // The ray is straight, so its heights at the two ends bound it within the cell, and a cell
        // wholly above or below can be skipped.
        const float ya = o.y + dir.y * enter, yb = o.y + dir.y * exit;
        const float a = height(i, j), b = height(i + 1, j), c = height(i, j + 1), d = height(i + 1, j + 1);
        const float lo = std::min({a, b, c, d}), hi = std::max({a, b, c, d});
        if (std::min(ya, yb) <= hi + 1e-4f && std::max(ya, yb) >= lo - 1e-4f) {
            // The cell's two triangles, split along (i+1, j)-(i, j+1) as Bullet splits them.
            float best = inf, t;
            Vec3 n, bestN;
            const Vec3 v00 = vertex(i, j), v10 = vertex(i + 1, j), v01 = vertex(i, j + 1), v11 = vertex(i + 1, j + 1);
            // The ray may cross both triangles, so both are tested and the nearer hit is kept.
            if (RayTriangleUp(o, dir, v00, v01, v10, t1, t, n) && t < best) {
                best = t;
                bestN = n;
            }
            if (RayTriangleUp(o, dir, v10, v01, v11, t1, t, n) && t < best) {
                best = t;
                bestN = n;
            }
            // The slack accepts a hit that rounding puts just before the entry point; the distance
            // is then kept from going below 0.
            if (best < inf && best >= t0 - 1e-4f) {
                hit.distance = std::max(best, 0.0f);
                hit.point = origin + dir * hit.distance;
                hit.normal = bestN.Normalized();
                hit.collider = e.collider;
                return true;
            }
        }
        if (exit >= t1) break;
        // Crosses the nearer border. On a tie z goes first, and the x step follows after a visit
        // of no length.
        if (nextX < nextZ) {
            i += stepI;
            nextX += deltaX;
            if (i < 0 || i > res - 2) break;
        } else {
            j += stepJ;
            nextZ += deltaZ;
            if (j < 0 || j > res - 2) break;
        }
        enter = exit;
    }
    return false;
}

// Bullet tests everything but the terrains, then each terrain is tried with the best distance so
// far as its limit. `hit` stays untouched when nothing is found.
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
    Impl& w = *mImpl;
    const Vec3 dir = direction.Normalized();
    // The tests are written so that a NaN fails them too, while an infinite maxDistance passes.
    if (!(dir.SqrLength() > 0) || !(maxDistance > 0) || !std::isfinite(origin.SqrLength())) return false;
    const float length = Reach(w.broadphase, origin, dir, maxDistance, 1);
    if (!(length > 0)) return false;

    RayCallback cb(w, layerMask, triggers, queriesHitTriggers, origin);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    w.dynamics.rayTest(from, to, cb);
    bool found = false;
    float best = length;
    if (cb.hitObject) {
        // Bullet gives the hit as a share of the ray: 0.25 of a length of 40 is 10 units.
        best = float(cb.m_closestHitFraction) * length;
        hit.distance = best;
        hit.point = origin + dir * best;
        hit.normal = FromBt(cb.hitNormal).Normalized();
        hit.collider = Impl::Of(cb.hitObject)->collider;
        found = true;
    }
    for (int slot : w.terrains) {
        const Entry* e = w.Get(slot);
        if (!e || !w.Query(*e, layerMask, triggers, queriesHitTriggers)) continue;
        RaycastHit h;
        // A terrain has to be strictly nearer to replace an earlier hit, so a tie keeps the first.
        if (RaycastTerrain(*e, origin, dir, best, h) && (!found || h.distance < best)) {
            hit = h;
            best = h.distance;
            found = true;
        }
    }
    return found;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, QueryTriggers triggers) {
    Impl& w = *mImpl;
    const Vec3 dir = direction.Normalized();
    if (!(dir.SqrLength() > 0) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(radius) ||
        !std::isfinite(origin.SqrLength()))
        return false;
    // The box is widened by the radius, since the sphere can touch something while its centre
    // passes outside.
    const float length = Reach(w.broadphase, origin, dir, maxDistance, radius + 1);
    if (!(length > 0)) return false;

    // The shape is shared with OverlapSphere, so each query sets its own radius before use.
    w.querySphere.setUnscaledRadius(radius);
    SweepCallback cb(w, layerMask, triggers, queriesHitTriggers, origin, radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(origin + dir * length));
    w.dynamics.convexSweepTest(&w.querySphere, from, to, cb);
    if (!cb.hitObject) return false;
    // This is how far the centre travels before the sphere touches. The contact lies on the
    // sphere's surface, so the point comes from Bullet and not from the path.
    hit.distance = float(cb.m_closestHitFraction) * length;
    hit.point = FromBt(cb.hitPoint);
    hit.normal = FromBt(cb.hitNormal).Normalized();
    hit.collider = Impl::Of(cb.hitObject)->collider;
    return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                                QueryTriggers triggers) {
    Impl& w = *mImpl;
    out.clear();
    // An unusable sphere finds nothing, and `out` is already empty by then.
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(center.SqrLength())) return 0;
    w.querySphere.setUnscaledRadius(radius);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(center));
    w.queryObject.setWorldTransform(t);
    // A new number makes the marks of earlier queries stale, so every collider can be listed
    // again.
    ++w.queryStamp;
    OverlapCallback cb(w, layerMask, triggers, queriesHitTriggers, out);
    w.dynamics.contactTest(&w.queryObject, cb);
    // Bullet reports in its own order and slots are reused, so the serial brings back the joining
    // order. Everything in `out` still has its slot, as no handler runs during the query.
    std::sort(out.begin(), out.end(),
              [&](Collider* a, Collider* b) { return w.Get(a->handle)->serial < w.Get(b->handle)->serial; });
    return int(out.size());
}

}  // namespace engine

#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

// Closer than this to the destination (units) an agent with no stopping distance has arrived:
// the crowd slows agents down smoothly and would creep on for a long time.
constexpr float kArrivalDistance = 0.05f;

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float RemainingDistance(const dtCrowdAgent& ag) {
    Vec3 at = V(ag.npos);
    float d = 0;
    for (int i = 0; i < ag.ncorners; ++i) {
        Vec3 c = V(&ag.cornerVerts[i * 3]);
        d += Distance(at, c);
        at = c;
    }
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Distance(at, V(ag.targetPos));
    return d;
}

// Brings an angle into -180 (included) to 180 (excluded). 270 becomes fmod(450, 360) = 90, then
// -90; -190 gives -10, is lifted to 350 and ends as 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

// Owns the crowd but borrows the mesh, which has to outlive it because the crowd runs its queries
// on it.
struct NavCrowd::Impl {
    dtCrowd* crowd = nullptr;
    NavMesh* mesh = nullptr;
    ~Impl() { dtFreeCrowd(crowd); }
};

NavCrowd::NavCrowd() : mImpl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavCrowd::~NavCrowd() = default;

bool NavCrowd::Init(NavMesh& mesh, const NavCrowdSettings& s, std::string& error) {
    mImpl->crowd = dtAllocCrowd();
    mImpl->mesh = &mesh;
    if (!mImpl->crowd || !mImpl->crowd->init(s.maxAgents, s.maxAgentRadius, mesh.Detour().mesh)) {
        error = "nav: cannot make a crowd of " + std::to_string(s.maxAgents) + " agents";
        return false;
    }
    // Has to follow init, which fills the avoidance settings with defaults.
    SetNavAvoidance(*mImpl->crowd);
    mSlots.assign(std::size_t(s.maxAgents), nullptr);
    mSkipped.assign(std::size_t(s.maxAgents), 0);
    return true;
}

// Records the same values in `applied` that it gives the crowd, so the next Sync finds nothing
// changed. The agent starts with the near profile; if it is far away, Sync switches it over before
// its first step.
bool NavCrowd::Add(NavAgent& a) {
    dtCrowd& crowd = *mImpl->crowd;
    dtCrowdAgentParams p;
    SetNavNearParams(p, a.radius, a.height, a.speed, a.acceleration);
    p.userData = &a;
    const Vec3 at = a.GetObject().Position();
    const float pos[3] = {at.x, at.y, at.z};
    const int index = crowd.addAgent(pos, &p);
    if (index < 0) return false;
    mSlots[std::size_t(index)] = &a;
    ++mCount;
    a.crowdIndex = index;
    a.applied = {};
    a.applied.speed = a.speed;
    a.applied.acceleration = a.acceleration;
    a.applied.radius = a.radius;
    a.applied.height = a.height;
    a.applied.lod = 0;
    // Turning starts from the way the object already faces.
    a.applied.heading = a.GetObject().Rotation().EulerAngles().y;
    a.applied.destination = a.destination;
    a.applied.velocity = a.velocity = {};
    // A destination set before the agent was placed is asked for now.
    if (a.hasPath || a.destinationRequested) a.destinationRequested = true;
    return true;
}

// Does nothing for an agent that is not placed, so a second call is harmless.
void NavCrowd::Remove(NavAgent& a) {
    if (a.crowdIndex < 0) return;
    mImpl->crowd->removeAgent(a.crowdIndex);
    mSlots[std::size_t(a.crowdIndex)] = nullptr;
    --mCount;
    a.crowdIndex = -1;
}

// Snaps the target to the nearest polygon within the crowd's search box. With none in reach the
// agent is left without a path and the result is false. The path itself arrives during later crowd
// steps, hence `pathPending`.
bool NavCrowd::Request(NavAgent& a, Vec3 target) {
    dtCrowd& crowd = *mImpl->crowd;
    const dtNavMeshQuery* query = crowd.getNavMeshQuery();
    const float pos[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(pos, crowd.getQueryHalfExtents(), crowd.getFilter(0), &ref, nearest);
    a.destinationRequested = false;
    // Writing both copies keeps Sync from taking this for a new destination and asking again.
    a.applied.destination = a.destination = target;
    if (!ref) {
        a.hasPath = false;
        a.pathPending = false;
        a.applied.destinationSet = false;
        return false;
    }
    a.hasPath = true;
    a.applied.destinationSet = true;
    if (a.isStopped) return true;  // asked for when it resumes
    if (!crowd.requestMoveTarget(a.crowdIndex, ref, nearest)) return false;
    a.pathPending = true;
    return true;
}

void NavCrowd::SetVelocity(NavAgent& a, Vec3 v) {
    dtCrowdAgent* ag = mImpl->crowd->getEditableAgent(a.crowdIndex);
    ag->vel[0] = v.x;
    ag->vel[1] = v.y;
    ag->vel[2] = v.z;
    a.applied.velocity = a.velocity = v;
}

// Looks up the landing point first, so a failed warp leaves the agent as it was. The agent is then
// removed and added afresh, which drops its old path and may change its crowd index.
bool NavCrowd::Warp(NavAgent& a, Vec3 position) {
    dtCrowd& crowd = *mImpl->crowd;
    const float pos[3] = {position.x, position.y, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    crowd.getNavMeshQuery()->findNearestPoly(pos, crowd.getQueryHalfExtents(), crowd.getFilter(0), &ref, nearest);
    if (!ref) return false;
    Remove(a);
    a.GetObject().SetPosition(V(nearest));
    // Cleared before Add, which would otherwise ask for the old destination again from the new
    // place.
    a.hasPath = false;
    a.destinationRequested = false;
    a.pathPending = false;
    a.remainingDistance = 0;
    return Add(a);
}

// Pushes the agent out of every blocker it overlaps, along the mesh: its body's footprint,
// turned with its heading, or its disc when it has no body; what drove it inward is taken off
// its velocity. The footprint alone lets a player stand against a body without shoving it on.
void NavCrowd::KeepOut(NavAgent& a, int index, const std::vector<NavBlocker*>& blockers) {
    dtCrowd& crowd = *mImpl->crowd;
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    Object& o = a.GetObject();
    const bool body = a.bodySize.x > 0 && a.bodySize.z > 0;
    const Quat turn = o.Rotation();
    bool pushed = false;
    for (const NavBlocker* b : blockers) {
        const Vec3 c = b->GetObject().Position() + b->center;
        const Vec3 at = V(ag->npos);
        const float half = b->height * 0.5f;
        if (at.y + a.height <= c.y - half || at.y >= c.y + half) continue;
        Vec3 push;
        if (body) {
            // The blocker's centre in the body's frame, and the nearest point of the box to it.
            const Vec3 local = turn.Inverse() * (c - at) - a.bodyCenter;
            const float hx = a.bodySize.x * 0.5f, hz = a.bodySize.z * 0.5f;
            const float qx = std::clamp(local.x, -hx, hx), qz = std::clamp(local.z, -hz, hz);
            const float ex = local.x - qx, ez = local.z - qz;
            const float e = std::sqrt(ex * ex + ez * ez);
            Vec3 out;  // in the body's frame, away from the blocker
            if (e > 1e-4f) {
                if (e < b->radius) out = Vec3{-ex / e, 0, -ez / e} * (b->radius - e);
            } else {
                const float px = hx - std::abs(local.x) + b->radius, pz = hz - std::abs(local.z) + b->radius;
                if (px < pz) out = {local.x > 0 ? -px : px, 0, 0};
                else out = {0, 0, local.z > 0 ? -pz : pz};
            }
            push = turn * out;
            push.y = 0;
        } else {
            const float dx = at.x - c.x, dz = at.z - c.z;
            const float d = std::sqrt(dx * dx + dz * dz), need = b->radius + a.radius;
            if (d < need) push = (d > 1e-4f ? Vec3{dx / d, 0, dz / d} : turn * Vec3{0, 0, -1}) * (need - d);
        }
        const float len = std::sqrt(push.x * push.x + push.z * push.z);
        if (len <= 0) continue;
        const Vec3 target = at + push;
        const float to[3] = {target.x, target.y, target.z};
        ag->corridor.movePosition(to, mImpl->mesh->Detour().query, crowd.getFilter(0));
        const float* now = ag->corridor.getPos();
        for (int k = 0; k < 3; ++k) ag->npos[k] = now[k];
        const Vec3 n = push * (1.0f / len);
        const float inward = ag->vel[0] * n.x + ag->vel[2] * n.z;
        if (inward < 0) {
            ag->vel[0] -= inward * n.x;
            ag->vel[2] -= inward * n.z;
        }
        pushed = true;
    }
    if (!pushed) return;
    o.SetPosition(V(ag->npos));
    a.applied.velocity = a.velocity = V(ag->vel);
}

void NavCrowd::Sync(NavAgent& a, int index, int lod, long frame, int interval) {
    dtCrowd& crowd = *mImpl->crowd;
    NavAgent::Applied& ap = a.applied;
    // `applied` keeps the values as set, not as clamped below; otherwise a negative speed would
    // look changed on every frame.
    if (a.speed != ap.speed || a.acceleration != ap.acceleration || a.radius != ap.radius || a.height != ap.height ||
        lod != ap.lod) {
        dtCrowdAgentParams p;
        if (lod == 0) SetNavNearParams(p, a.radius, a.height, std::max(0.0f, a.speed), std::max(0.0f, a.acceleration));
        else SetNavFarParams(p, a.radius, a.height, std::max(0.0f, a.speed), std::max(0.0f, a.acceleration));
        p.userData = &a;
        crowd.updateAgentParameters(index, &p);
        ap.speed = a.speed;
        ap.acceleration = a.acceleration;
        ap.radius = a.radius;
        ap.height = a.height;
        ap.lod = lod;
    }
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    if (a.isStopped != ap.stopped) {
        ap.stopped = a.isStopped;
        if (a.isStopped) {
            // The crowd forgets the target, but `hasPath` stays set, and that is how resuming
            // knows to request the destination again.
            crowd.resetMoveTarget(index);
            a.pathPending = false;
        } else if (a.hasPath && !a.destinationRequested) {
            a.destinationRequested = true;
        }
    }
    if (a.destination != ap.destination) a.destinationRequested = true;
    if (a.destinationRequested) Request(a, a.destination);
    if (a.velocity != ap.velocity) SetVelocity(a, a.velocity);

    unsigned char flags = lod == 0 ? kNavNearFlags : kNavFarFlags;
    // Far agents take turns, spread over the frames by their index: on its turn an agent gets
    // the crowd's full step (with avoidance); between turns the crowd passes it by and it
    // carries on at its velocity. One waiting for a path is stepped every frame (the path
    // queue keeps a result for two steps only), and so is one near its destination or slowing
    // down, which would overshoot.
    const bool turn = (frame + index) % interval == 0;
    // Uses the distance from the previous ReadBack. With stopping distance 1, radius 0.5 and speed
    // 4 the limit is 1 + 1 + 2 = 4 units; nearer than that the agent is stepped every frame.
    const bool cruising = ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                          a.remainingDistance > a.stoppingDistance + 2 * a.radius + a.speed * 0.5f;
    const bool resting = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->vel[0] == 0 && ag->vel[1] == 0 &&
                         ag->vel[2] == 0;
    const bool settled = cruising || resting;
    if (lod != 0 && turn) flags |= kNavFarTurnFlags;
    // A stopped agent is not steered at all: avoidance would give it a velocity again.
    if (a.isStopped) flags &= static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
    ag->params.updateFlags = flags;
    // Only walking agents may be skipped, because ReadBack puts the state back to walking without
    // knowing what it was before.
    const bool skip = lod != 0 && !turn && settled && ag->state == DT_CROWDAGENT_STATE_WALKING;
    mSkipped[std::size_t(index)] = skip;
    // The crowd's step leaves out every agent that is not walking; it still sees it as a neighbour.
    if (skip) ag->state = DT_CROWDAGENT_STATE_INVALID;
}

void NavCrowd::ReadBack(NavAgent& a, int index, float seconds) {
    dtCrowd& crowd = *mImpl->crowd;
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    if (mSkipped[std::size_t(index)]) {
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            for (int k = 0; k < 3; ++k) ag->npos[k] += ag->vel[k] * seconds;
    }
    Object& o = a.GetObject();
    o.SetPosition(V(ag->npos));
    a.applied.velocity = a.velocity = V(ag->vel);

    const float planar = ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2];
    if (planar > 0.01f && a.angularSpeed > 0) {
        float target = engine::Atan2(ag->vel[0], ag->vel[2]) * kRadToDeg;
        // Turned from where the object faces now: game code may have turned it (to face a foe).
        a.applied.heading = o.Rotation().EulerAngles().y;
        float turn = WrapDegrees(target - a.applied.heading);
        float most = a.angularSpeed * seconds;
        a.applied.heading = WrapDegrees(a.applied.heading + std::clamp(turn, -most, most));
        o.SetRotation(Quat::Euler(0, a.applied.heading, 0));
    }

    a.pathPending = Pending(*ag);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    a.remainingDistance = RemainingDistance(*ag);
    const bool complete = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) && !ag->partial;
    // With a stopping distance it brakes in time to come to rest there.
    float brake = 0;
    if (a.stoppingDistance > 0 && a.acceleration > 0) {
        const float v2 = ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2];
        brake = v2 / (2 * a.acceleration);
    }
    if (complete && a.remainingDistance <= std::max(a.stoppingDistance + brake, kArrivalDistance)) {
        crowd.resetMoveTarget(index);
        a.hasPath = false;
    }
}

void NavCrowd::Update(float seconds, bool haveCamera, Vec3 camera, const NavCrowdSettings& s,
                      const std::vector<NavBlocker*>& blockers) {
    ++mFrame;
    const int interval = std::clamp(s.farAvoidanceInterval, 1, 16);
    const float far2 = s.farDistance * s.farDistance;
    dtCrowd& crowd = *mImpl->crowd;
    const int n = int(mSlots.size());
    for (int i = 0; i < n; ++i) {
        NavAgent* a = mSlots[std::size_t(i)];
        if (!a) continue;
        int lod = 0;
        if (haveCamera && s.farDistance > 0) {
            const float* p = crowd.getAgent(i)->npos;
            const float dx = p[0] - camera.x, dy = p[1] - camera.y, dz = p[2] - camera.z;
            lod = dx * dx + dy * dy + dz * dz > far2 ? 1 : 0;
        }
        Sync(*a, i, lod, mFrame, interval);
    }
    crowd.update(seconds, nullptr);
    for (int i = 0; i < n; ++i)
        if (NavAgent* a = mSlots[std::size_t(i)]) {
            ReadBack(*a, i, seconds);
            if (!blockers.empty()) KeepOut(*a, i, blockers);
        }
}

void NavCrowd::DebugLines(std::vector<Vec3>& out) const {
    dtCrowd& crowd = *mImpl->crowd;
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (!mSlots[i]) continue;
        const dtCrowdAgent* ag = crowd.getAgent(int(i));
        // Lifted a little so that the lines do not sink into the ground.
        const Vec3 p = V(ag->npos) + Vec3{0, 0.15f, 0};
        const float r = ag->params.radius;
        const Vec3 c[4] = {p + Vec3{-r, 0, -r}, p + Vec3{r, 0, -r}, p + Vec3{r, 0, r}, p + Vec3{-r, 0, r}};
        for (int k = 0; k < 4; ++k) out.insert(out.end(), {c[k], c[(k + 1) % 4]});
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        Vec3 at = p;
        for (int k = 0; k < ag->ncorners; ++k) {
            Vec3 corner = V(&ag->cornerVerts[k * 3]) + Vec3{0, 0.15f, 0};
            out.insert(out.end(), {at, corner});
            at = corner;
        }
    }
}

}  // namespace engine

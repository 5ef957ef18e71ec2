/*
 * Owns a world's mesh and crowd and keeps each live agent either in the crowd or in mWaiting.
 * Place() decides which: agents go through it when they join, when a mesh or tiles arrive, and
 * when a place comes free. ClearMesh() sends the crowd's agents back to waiting, so a mesh can be
 * swapped under them. A crowdIndex below zero marks an agent off the mesh, and the calls that act
 * on an agent test it before they turn to the crowd. Update() steps the crowd and then refills the
 * debug lines, which draw on edges kept in mEdges.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"

namespace engine {

namespace {

void Limit(NavCrowdSettings& s) {
    // Values out of range are pulled to the nearest limit: 5000 agents become 4096, and 0 becomes
    // 1.
    s.maxAgents = std::clamp(s.maxAgents, 1, 4096);
    s.maxAgentRadius = std::clamp(s.maxAgentRadius, 0.1f, 20.0f);
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 just as -5
    // does.
    if (!(s.farDistance >= 0)) s.farDistance = 0;
    s.farAvoidanceInterval = std::clamp(s.farAvoidanceInterval, 1, 16);
}

constexpr Color kEdgeColor{0.1f, 0.8f, 1.0f, 1};
constexpr Color kAgentColor{1.0f, 0.85f, 0.1f, 1};

}  // namespace


NavWorld::NavWorld(World& world) : mWorld(world), mCacheFolder(DefaultNavCacheFolder()) {}

// Agents leave before the world's modules go (their objects are removed first).
NavWorld::~NavWorld() = default;

bool NavWorld::SetMesh(const NavMeshData& data, const NavCrowdSettings& settings, std::string& error) {
    // The old mesh goes before the new one is tried, so a failure below leaves no mesh and the
    // agents waiting.
    ClearMesh();
    auto mesh = std::make_unique<NavMesh>();
    if (!mesh->Build(data, error)) return false;
    NavCrowdSettings s = settings;
    Limit(s);
    // Mesh and crowd are held in locals until both have succeeded, so the members are either both
    // set or both null.
    auto crowd = std::make_unique<NavCrowd>();
    if (!crowd->Init(*mesh, s, error)) return false;
    mSettings = s;
    mMesh = std::move(mesh);
    mCrowd = std::move(crowd);
    mMesh->Edges(mEdges);
    // The full-crowd message is logged once for each mesh, not once for each agent left over.
    mWarnedFull = false;
    std::vector<NavAgent*> waiting;
    // Place() puts an agent it cannot seat back into mWaiting, so the loop has to run over a list
    // of its own.
    waiting.swap(mWaiting);
    for (NavAgent* a : waiting) Place(*a);
    return true;
}

void NavWorld::ClearMesh() {
    if (mCrowd) {
        // The agents wait off the mesh for the next one, keeping their destinations.
        for (NavAgent* a : mCrowd->Agents())
            if (a) {
                // Without this reset, Add() would take the agent for one still in a crowd and
                // later calls would use an index into a crowd that is gone.
                a->crowdIndex = -1;
                mWaiting.push_back(a);
            }
    }
    // The crowd was set up on the mesh, so it goes first.
    mCrowd.reset();
    mMesh.reset();
    mEdges.clear();
}

bool NavWorld::AddTiles(const NavMeshData& data, std::string& error) {
    if (!mMesh) {
        error = "nav: there is no mesh to add tiles to";
        return false;
    }
    // Tiles go in one by one: if the third is refused, the first two stay in the mesh.
    for (const NavTileData& t : data.tiles)
        if (!mMesh->AddTile(t, error)) return false;
    // Edges are gathered again only while the view is on; SetDebugView() catches up when it is
    // switched on.
    if (mDebugView) mMesh->Edges(mEdges);
    std::vector<NavAgent*> waiting;
    waiting.swap(mWaiting);
    for (NavAgent* a : waiting) Place(*a);
    return true;
}

void NavWorld::AgentPositions(std::vector<Vec3>& out) const {
    out.clear();
    if (mCrowd)
        for (NavAgent* a : mCrowd->Agents())
            if (a) out.push_back(a->GetObject().Position());
    for (NavAgent* a : mWaiting) out.push_back(a->GetObject().Position());
}

bool NavWorld::RemoveTile(int x, int y) {
    if (!mMesh || !mMesh->RemoveTile(x, y)) return false;
    if (mDebugView) mMesh->Edges(mEdges);
    return true;
}

bool NavWorld::SamplePosition(Vec3 p, float maxDistance, Vec3& out) const {
    return mMesh && mMesh->SamplePosition(p, maxDistance, out);
}

bool NavWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    if (!mMesh) {
        // Cleared so that the caller is not left with the corners of an earlier path.
        corners.clear();
        return false;
    }
    return mMesh->FindPath(from, to, corners);
}

void NavWorld::Add(NavAgent& agent) {
    // Joining twice does nothing, whether the agent is in the crowd or waiting; a second entry in
    // mWaiting would place it twice.
    if (agent.crowdIndex >= 0 || std::find(mWaiting.begin(), mWaiting.end(), &agent) != mWaiting.end()) return;
    Place(agent);
}

// The caller makes sure the agent is in neither the crowd nor mWaiting, as nothing here checks for
// duplicates.
void NavWorld::Place(NavAgent& agent) {
    if (mCrowd && mCrowd->Add(agent)) return;
    if (mCrowd && !mWarnedFull) {
        Log("nav: the crowd is full (" + std::to_string(mSettings.maxAgents) + " agents): \"" +
            agent.GetObject().Path() + "\" waits off the mesh");
        mWarnedFull = true;
    }
    mWaiting.push_back(&agent);
}

void NavWorld::Remove(NavAgent& agent) {
    std::erase(mWaiting, &agent);
    // An agent that was only waiting frees no place, so nobody moves up.
    if (agent.crowdIndex < 0 || !mCrowd) return;
    mCrowd->Remove(agent);
    // A place came free: the first waiting agent takes it.
    if (!mWaiting.empty()) {
        NavAgent* next = mWaiting.front();
        // Taken off the list before Place(), which appends it at the back again if the crowd
        // refuses it.
        mWaiting.erase(mWaiting.begin());
        Place(*next);
    }
}

bool NavWorld::RequestDestination(NavAgent& agent, Vec3 target) {
    if (agent.crowdIndex < 0 || !mCrowd) {
        // Asked for once the agent is on a mesh.
        agent.destination = target;
        agent.destinationRequested = true;
        // The destination is kept either way. The result is true while there is no mesh yet, and
        // false for an agent left waiting although a mesh is in use.
        return mMesh == nullptr;
    }
    return mCrowd->Request(agent, target);
}

void NavWorld::ApplyVelocity(NavAgent& agent, Vec3 velocity) {
    // Stored on the agent even when it is off the mesh, where no crowd takes it.
    agent.velocity = velocity;
    if (agent.crowdIndex >= 0 && mCrowd) mCrowd->SetVelocity(agent, velocity);
}

bool NavWorld::Warp(NavAgent& agent, Vec3 position) {
    if (agent.crowdIndex < 0 || !mCrowd) {
        // Off the mesh the object is still moved; false says only that it was not put on a mesh.
        agent.GetObject().SetPosition(position);
        return false;
    }
    return mCrowd->Warp(agent, position);
}

void NavWorld::AddBlocker(NavBlocker& blocker) {
    if (std::find(mBlockers.begin(), mBlockers.end(), &blocker) == mBlockers.end()) mBlockers.push_back(&blocker);
}

void NavWorld::RemoveBlocker(NavBlocker& blocker) { std::erase(mBlockers, &blocker); }

int NavWorld::AgentsOnMesh() const { return mCrowd ? mCrowd->Count() : 0; }

void NavWorld::SceneBuilt() {
    mWorld.EachComponent([](Component& c) {
        // The type name is compared by its text, and only an exact match makes the static_cast
        // valid.
        if (c.TypeName() == NavSurface::kType) static_cast<NavSurface&>(c).BakeAhead();
    });
}

bool NavWorld::WorkingAhead() const {
    bool working = false;
    mWorld.EachComponent([&](Component& c) {
        if (c.TypeName() == NavSurface::kType) working |= static_cast<NavSurface&>(c).BakingAhead();
    });
    return working;
}

void NavWorld::Update(double seconds) {
    // A frame of no time skips the crowd, but the debug lines below are still refilled.
    if (mCrowd && seconds > 0) {
        Vec3 eye;
        const bool seen = mWorld.Viewpoint(eye);
        mCrowd->Update(float(seconds), seen, eye, mSettings, mBlockers);
    }
    if (mDebugView) FillDebugLines();
}

void NavWorld::SetDebugView(bool on) {
    mDebugView = on;
    // mEdges may be out of date here, since tiles added or removed while the view was off did not
    // refresh it.
    if (on && mMesh) mMesh->Edges(mEdges);
    if (on) FillDebugLines();
    else mDebugLines.clear();
}

void NavWorld::FillDebugLines() {
    mDebugLines.clear();
    // Points come in pairs, one line for each pair. Testing i + 1 leaves out a last point without
    // a partner: five points give two lines.
    for (std::size_t i = 0; i + 1 < mEdges.size(); i += 2)
        mDebugLines.push_back({mEdges[i], mEdges[i + 1], kEdgeColor});
    if (!mCrowd) return;
    mAgentLines.clear();
    mCrowd->DebugLines(mAgentLines);
    for (std::size_t i = 0; i + 1 < mAgentLines.size(); i += 2)
        mDebugLines.push_back({mAgentLines[i], mAgentLines[i + 1], kAgentColor});
}

}  // namespace engine

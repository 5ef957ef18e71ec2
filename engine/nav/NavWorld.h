#pragma once
// The navigation of a world: its mesh, the crowd of agents on it, queries and the debug view.
// Made by World::Module<NavWorld>() when first asked for; the world steps it once a frame, after the
// every-frame calls (so that speeds and destinations set there move the agents this frame).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DebugLine.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class World;
class NavAgent;
class NavBlocker;
class NavMesh;
class NavCrowd;

struct NavCrowdSettings {
    int maxAgents = 512;           // agents on the mesh at once, 1..4096; more wait off the mesh
    float maxAgentRadius = 2;      // metres, 0.1..20: the widest agent the crowd plans for
    float farDistance = 40;        // metres from the viewpoint (the main camera) past which agents are far; 0: none are
    int farAvoidanceInterval = 4;  // frames between two avoidance updates of a far agent, 1..16
};

class NavWorld : public WorldModule {
public:
    explicit NavWorld(World& world);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Puts a baked mesh in place (dropping the one before) and places the waiting agents on it.
    bool SetMesh(const NavMeshData& data, const NavCrowdSettings& settings, std::string& error);
    void ClearMesh();
    // Adds the tiles of `data` to the mesh in use (of the same tiling) and places the agents
    // waiting for ground; false and why when there is no mesh or Detour refuses a tile.
    bool AddTiles(const NavMeshData& data, std::string& error);
    // Drops the tile at column x, row y of the mesh in use; false when there is none.
    bool RemoveTile(int x, int y);
    bool HasMesh() const { return mMesh != nullptr; }
    const NavMesh* Mesh() const { return mMesh.get(); }

    // The mesh point nearest to `p` within `maxDistance` world units; false when there is none.
    bool SamplePosition(Vec3 p, float maxDistance, Vec3& out) const;
    // The corners of the path from `from` to `to`; false when there is none.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // Agents join while they are switched on and shown.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool RequestDestination(NavAgent& agent, Vec3 target);
    void ApplyVelocity(NavAgent& agent, Vec3 velocity);
    bool Warp(NavAgent& agent, Vec3 position);
    int AgentsOnMesh() const;
    // Where every live agent stands, on the mesh or waiting for it (`out` is refilled).
    void AgentPositions(std::vector<Vec3>& out) const;
    // Blockers count while they are switched on and shown, whatever mesh is in use.
    void AddBlocker(NavBlocker& blocker);
    void RemoveBlocker(NavBlocker& blocker);

    // Moves the agents by `seconds` of game time, sparing far ones (from the world's viewpoint).
    void Update(double seconds) override;
    // Begins the scene's mesh bakes on worker threads (see NavSurface::BakeAhead).
    void SceneBuilt() override;
    // While one of those bakes runs.
    bool WorkingAhead() const override;

    // Polygon edges, agents and their paths as lines, refilled each frame while the view is on
    // (and at once when it is switched on); empty while it is off. Drawing them is the app's.
    void SetDebugView(bool on);
    bool DebugView() const { return mDebugView; }
    const std::vector<DebugLine>& DebugLines() const { return mDebugLines; }

    // Where baked meshes are cached; DefaultNavCacheFolder() unless set (tests set their own).
    void SetCacheFolder(std::filesystem::path folder) { mCacheFolder = std::move(folder); }
    const std::filesystem::path& CacheFolder() const { return mCacheFolder; }

    const NavCrowdSettings& Settings() const { return mSettings; }
    void SetFarDistance(float metres) { mSettings.farDistance = metres < 0 ? 0 : metres; }

private:
    void Place(NavAgent& agent);
    void FillDebugLines();

    World& mWorld;
    NavCrowdSettings mSettings;
    std::unique_ptr<NavMesh> mMesh;
    std::unique_ptr<NavCrowd> mCrowd;
    std::vector<NavAgent*> mWaiting;  // live agents not on the mesh (none yet, or the crowd is full)
    std::vector<NavBlocker*> mBlockers;
    std::vector<Vec3> mEdges;       // the mesh's polygon edges, for the debug view
    std::vector<Vec3> mAgentLines;  // reused each frame of the debug view
    std::vector<DebugLine> mDebugLines;
    std::filesystem::path mCacheFolder;
    bool mDebugView = false;
    bool mWarnedFull = false;
};

}  // namespace engine

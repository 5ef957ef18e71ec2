#include "engine/nav/NavSurface.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavGather.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavSurface::Describe(Fields& f) {
    f.Designer("agentRadius", agentRadius).Range(0, 5);
    f.Designer("agentHeight", agentHeight).Range(0.1, 20);
    f.Designer("agentClimb", agentClimb).Range(0, 5);
    f.Designer("maxSlope", maxSlope).Range(0, 85);
    f.Designer("cellSize", cellSize).Range(0.05, 4);
    f.Designer("cellHeight", cellHeight).Range(0.02, 2);
    f.Designer("tileSize", tileSize).Range(16, 1024);
    f.Designer("maxWaterDepth", maxWaterDepth).Range(0, 100);
    f.Designer("maxAgents", maxAgents).Range(1, 4096);
    f.Designer("farDistance", farDistance).Min(0);
    f.RunTime("tiles", tiles);
    f.RunTime("polygons", polygons);
    f.Operation("Bake", &NavSurface::Bake);
}

bool NavSurface::Bake() {
    NavBakeSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    s.maxWaterDepth = maxWaterDepth;
    NavCrowdSettings crowd;
    crowd.maxAgents = maxAgents;
    crowd.farDistance = farDistance;
    crowd.maxAgentRadius = std::max(crowd.maxAgentRadius, agentRadius * 2);

    NavWorld& nav = GetWorld().Module<engine::NavWorld>();
    const std::string where = "NavSurface on \"" + GetObject().Path() + "\"";
    std::vector<std::string> clamped;
    ClampNavSettings(s, clamped);
    for (const std::string& line : clamped) Log(where + ": " + line);
    const NavInput input = GatherNavInput(GetWorld(), GetObject());
    NavBuildResult built = LoadOrBakeNavMesh(input, s, nav.CacheFolder());
    if (!built.ok) {
        Log(where + ": " + built.error);
        return false;
    }
    std::string error;
    if (!nav.SetMesh(built.mesh, crowd, error)) {
        if (!built.fromCache) {
            Log(where + ": " + error);
            return false;
        }
        // A cache file that passed its checks but that Detour still refused: bake it anew.
        Log(where + ": the cached mesh was refused (" + error + "): baking it again");
        built = LoadOrBakeNavMesh(input, s, {});
        if (!built.ok || !nav.SetMesh(built.mesh, crowd, error)) {
            Log(where + ": " + (built.ok ? error : built.error));
            return false;
        }
    }
    mOwnsMesh = true;
    mFromCache = built.fromCache;
    tiles = nav.Mesh()->TileCount();
    polygons = nav.Mesh()->PolygonCount();
    return true;
}

void NavSurface::OnRemove() {
    if (mOwnsMesh && GetWorld().FindModule<engine::NavWorld>()) GetWorld().Module<engine::NavWorld>().ClearMesh();
    mOwnsMesh = false;
}

}  // namespace engine

/*
 * Gathers what the navigation mesh is made from, gets the mesh from a bake or the cache, and hands
 * it to the world's NavWorld. BakeAhead() gathers on the calling thread and leaves input, settings
 * and the pending result in mAhead. OnBegin() then calls Bake(), which gathers again and takes
 * that result only if input, settings and cache folder are all unchanged; otherwise it reads or
 * bakes within the call. OnRemove() lets go of a bake not yet taken and clears the mesh if this
 * component put one in place.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavGather.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavWorld.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty test comes before memcmp because data() of an empty vector may be null, which
    // memcmp does not accept even for zero bytes.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    // Compares bits, not values: 0.0f and -0.0f differ here, while a NaN equals itself when its
    // bits are the same.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Bit for bit, as the cache key sees it.
bool SameInput(const NavInput& a, const NavInput& b) {
    return a.resolution == b.resolution && SameBytes(a.groundCell, b.groundCell) &&
           SameBytes(a.groundOrigin, b.groundOrigin) && SameBytes(a.waterLevel, b.waterLevel) &&
           SameBytes(a.heights, b.heights) && SameBytes(a.vertices, b.vertices) && a.triangles == b.triangles &&
           SameBytes(a.solids, b.solids);
}

// Both sides must have been through ClampNavSettings, or a value out of range would look like a
// change. A setting added to the bake has to be compared here too, or Bake() could take a mesh
// made with its old value.
bool SameSettings(const NavBakeSettings& a, const NavBakeSettings& b) {
    return SameBytes(a.agentRadius, b.agentRadius) && SameBytes(a.agentHeight, b.agentHeight) &&
           SameBytes(a.agentClimb, b.agentClimb) && SameBytes(a.maxSlope, b.maxSlope) &&
           SameBytes(a.cellSize, b.cellSize) && SameBytes(a.cellHeight, b.cellHeight) && a.tileSize == b.tileSize &&
           SameBytes(a.maxWaterDepth, b.maxWaterDepth);
}

}  // namespace

// A bake begun before the first frame: what it was begun from, and its lines for the log, kept
// until the frame takes it.
struct NavSurface::Ahead {
    NavInput input;
    NavBakeSettings settings;
    std::filesystem::path folder;
    std::vector<std::string> lines;
    std::future<NavBuildResult> result;  // last: gone first, waiting for the worker
};

// The constructor and destructor are defined here, where Ahead is complete, because the unique_ptr
// member has to be able to delete it.
NavSurface::NavSurface() = default;
NavSurface::~NavSurface() = default;

void NavSurface::OnBegin() {
    // Set before the bake and left set, so that a later BakeAhead() does not start work nobody
    // would take.
    mBegun = true;
    Bake();
}

NavBakeSettings NavSurface::Settings() const {
    NavBakeSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    s.maxWaterDepth = maxWaterDepth;
    return s;
}

void NavSurface::BakeAhead() {
    if (mAhead || mBegun || !Enabled() || !GetObject().Shown()) return;
    // The ground is built when its object is made; one not built yet is left to the frame.
    if (const Terrain* terrain = GetObject().Get<Terrain>(); terrain && terrain->Field().Samples().empty()) return;
    // Everything the worker reads is copied into Ahead on this thread, so the bake does not touch
    // the world while the frame changes it.
    auto ahead = std::make_unique<Ahead>();
    ahead->settings = Settings();
    // These messages are dropped: Bake() clamps the same settings again and logs them with the
    // object's path.
    std::vector<std::string> clamped;
    ClampNavSettings(ahead->settings, clamped);
    ahead->input = GatherNavInput(GetWorld(), GetObject());
    ahead->folder = GetWorld().Module<engine::NavWorld>().CacheFolder();
    Ahead* a = ahead.get();
    // Where there is one core (a browser's build has no threads) the bake waits for its first use.
    const auto launch = std::thread::hardware_concurrency() > 1 ? std::launch::async : std::launch::deferred;
    // The task holds a plain pointer to the Ahead. It stays valid when the unique_ptr is moved,
    // since only the pointer changes hands and not the object, and the future's destructor waits
    // for a running worker before the other fields go.
    ahead->result = std::async(launch, [a] {
        const LogHold hold(a->lines);
        return LoadOrBakeNavMesh(a->input, a->settings, a->folder);
    });
    mAhead = std::move(ahead);
}

bool NavSurface::BakingAhead() const {
    // Waiting for zero seconds asks for the state without blocking the frame. Once Bake() has
    // moved mAhead out, the answer is false.
    return mAhead && mAhead->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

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
    NavBakeSettings s = Settings();
    NavCrowdSettings crowd;
    crowd.maxAgents = maxAgents;
    crowd.farDistance = farDistance;
    // The crowd must plan for agents wider than the one the mesh was baked for. With the default
    // of 2, an agentRadius of 0.5 leaves 2, and 1.5 raises it to 3.
    crowd.maxAgentRadius = std::max(crowd.maxAgentRadius, agentRadius * 2);

    NavWorld& nav = GetWorld().Module<engine::NavWorld>();
    const std::string where = "NavSurface on \"" + GetObject().Path() + "\"";
    std::vector<std::string> clamped;
    ClampNavSettings(s, clamped);
    for (const std::string& line : clamped) Log(where + ": " + line);
    const NavInput input = GatherNavInput(GetWorld(), GetObject());
    // Moved out whether it fits or not, so an early bake is used at most once. One that does not
    // fit is destroyed when this function returns, which waits for its worker if that still runs.
    const std::unique_ptr<Ahead> ahead = std::move(mAhead);
    // The settings are compared after clamping on both sides. The folder counts as well, since it
    // may have been set to another one since BakeAhead().
    mTookAhead = ahead && SameInput(ahead->input, input) && SameSettings(ahead->settings, s) &&
                 ahead->folder == nav.CacheFolder();
    NavBuildResult built;
    if (mTookAhead) {
        // Blocks until the worker is done. Only after that may its log lines be read, because the
        // worker writes them.
        built = ahead->result.get();
        for (const std::string& line : ahead->lines) Log(line);
    } else {
        built = LoadOrBakeNavMesh(input, s, nav.CacheFolder());
    }
    // Failing here leaves the mesh in use as it was, since SetMesh() has not been called yet.
    if (!built.ok) {
        Log(where + ": " + built.error);
        return false;
    }
    std::string error;
    // SetMesh() drops the old mesh first, so a refusal leaves the world with none until the second
    // try below.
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
    // Taken from the result that was put in use, which after a refused cache file is the second
    // one.
    mFromCache = built.fromCache;
    tiles = nav.Mesh()->TileCount();
    polygons = nav.Mesh()->PolygonCount();
    return true;
}

void NavSurface::OnRemove() {
    // Destroying the future waits for a running worker, so removal can take as long as the rest of
    // the bake.
    mAhead.reset();
    // Module() would make a NavWorld where there is none, so FindModule() is asked first.
    if (mOwnsMesh && GetWorld().FindModule<engine::NavWorld>()) GetWorld().Module<engine::NavWorld>().ClearMesh();
    mOwnsMesh = false;
}

}  // namespace engine

/*
 * Streams the navigation mesh of a large land in square blocks, one for each land tile. OnCreate
 * fits the navigation tiles to the land, installs an empty mesh in NavWorld and loads the blocks
 * near the focus; OnFrame then keeps the set up to date through StreamAround. A block goes from
 * None to Loading in Begin, to Held in Join, and back to None in Drop. Baking runs in worker jobs,
 * while changes to the mesh, the states and the counters stay with the calling thread.
 */
#include "engine/nav/NavStream.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavWorld.h"
#include "engine/terrain/Land.h"

namespace engine {

// Shared by the block and its job. The job writes the result, and the block reads it only once the
// job is done.
struct NavStream::Work {
    NavBuildResult result;
};

struct NavStream::Block {
    enum class State { None, Loading, Held };
    int i = 0, j = 0;
    State state = State::None;
    WorkerPool::Job job;
    std::shared_ptr<Work> work;
};

NavStream::NavStream() = default;
// Defined after Work and Block so that the members holding them are destroyed with complete types.
NavStream::~NavStream() = default;

// The ranges of the bake settings match the limits in ClampNavSettings; change both together.
void NavStream::Describe(Fields& f) {
    f.Designer("agentRadius", agentRadius).Range(0, 5);
    f.Designer("agentHeight", agentHeight).Range(0.1f, 20);
    f.Designer("agentClimb", agentClimb).Range(0, 5);
    f.Designer("maxSlope", maxSlope).Range(0, 85);
    f.Designer("cellSize", cellSize).Range(0.05f, 4);
    f.Designer("cellHeight", cellHeight).Range(0.02f, 2);
    f.Designer("tileSize", tileSize).Range(16, 1024);
    f.Designer("maxWaterDepth", maxWaterDepth).Range(0, 100);
    f.Designer("trunkRadius", trunkRadius).Min(0);
    f.Designer("rockRadius", rockRadius).Min(0);
    f.Designer("maxAgents", maxAgents).Range(1, 4096);
    f.Designer("farDistance", farDistance).Min(0);
    f.Designer("distance", distance).Min(0);
    f.Designer("blocksPerFrame", blocksPerFrame).Range(1, 64);
    f.Designer("jobsInFlight", jobsInFlight).Range(1, 64);
    f.RunTime("tiles", tiles);
    f.RunTime("heldBlocks", heldBlocks);
    f.RunTime("bakedBlocks", bakedBlocks);
    f.RunTime("cachedBlocks", cachedBlocks);
    f.RunTime("finishedAtOnce", finishedAtOnce);
}

// Uses the fitted mCellSize and mVoxels in place of the designer's cellSize and tileSize, so it is
// meaningful only after OnCreate has worked them out.
NavBakeSettings NavStream::Settings() const {
    NavBakeSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.maxSlope = maxSlope;
    s.cellSize = mCellSize;
    s.cellHeight = cellHeight;
    s.tileSize = mVoxels;
    s.maxWaterDepth = maxWaterDepth;
    return s;
}

void NavStream::OnCreate() {
    mLand = GetObject().Get<Land>();
    if (!mLand || mLand->TilesAcross() < 1) {
        Log("NavStream on \"" + GetObject().Path() + "\": there is no Land on the object (made before it)");
        return;
    }
    // A land tile is cut into a whole number of navigation tiles of whole voxels.
    const float landTile = mLand->tileSize;
    // For a land tile of 100 with cellSize 0.3 and tileSize 128, a navigation tile would be 38.4
    // wide, so 100 / 38.4 rounds to 3 a side. Each then gets 33.33 / 0.3, about 111 voxels, and
    // the cell becomes 33.33 / 111, about 0.3003. The seams between land tiles thus fall on tile
    // borders.
    mPerSide = std::max(1, int(std::lround(landTile / (std::max(cellSize, 0.05f) * float(tileSize)))));
    mVoxels = std::clamp(int(std::lround(landTile / float(mPerSide) / std::max(cellSize, 0.05f))), 16, 1024);
    mCellSize = landTile / float(mPerSide) / float(mVoxels);
    const int across = mLand->TilesAcross();
    // The mesh has room for 4096 tiles in all: with 3 a side, 21 land tiles across need 63 x 63 =
    // 3969 and fit, while 22 need 4356 and do not.
    if (across * mPerSide * across * mPerSide > (1 << kNavMaxTileBits)) {
        Log("NavStream on \"" + GetObject().Path() + "\": the land needs more than " +
            std::to_string(1 << kNavMaxTileBits) + " navigation tiles: use a larger cellSize or tileSize");
        return;
    }
    NavMeshData empty;
    const Vec3 corner = mLand->TileCorner(0, 0);
    empty.origin[0] = corner.x;
    empty.origin[1] = corner.y;
    empty.origin[2] = corner.z;
    empty.tileWidth = empty.tileHeight = landTile / float(mPerSide);
    empty.maxTiles = across * mPerSide * across * mPerSide;
    empty.maxPolys = 1 << kNavPolyBits;
    NavCrowdSettings crowd;
    crowd.maxAgents = maxAgents;
    crowd.maxAgentRadius = std::max(2.0f, agentRadius);
    crowd.farDistance = farDistance;
    std::string error;
    if (!GetWorld().Module<NavWorld>().SetMesh(empty, crowd, error)) {
        Log("NavStream on \"" + GetObject().Path() + "\": " + error);
        return;
    }
    // Set only once the mesh is in place. OnFrame and OnRemove rely on it to leave NavWorld's mesh
    // alone when creation stopped early.
    mOwnsMesh = true;
    mBlocks.assign(std::size_t(across) * std::size_t(across), {});
    for (int j = 0; j < across; ++j)
        for (int i = 0; i < across; ++i) {
            mBlocks[std::size_t(j * across + i)].i = i;
            mBlocks[std::size_t(j * across + i)].j = j;
        }
    // What is near at the start is made before the first frame, all of it at once on the workers.
    const Vec3 focus = mLand->FocusPosition();
    for (Block& b : mBlocks) {
        const Vec3 c = mLand->TileCorner(b.i, b.j);
        // Distance from the focus to the block's rectangle, 0 inside it. For a block from x 100 to
        // 200, a focus at 50 gives 50, at 150 gives 0 and at 230 gives 30.
        const float dx = std::max({c.x - focus.x, 0.0f, focus.x - (c.x + landTile)});
        const float dz = std::max({c.z - focus.z, 0.0f, focus.z - (c.z + landTile)});
        if (std::sqrt(dx * dx + dz * dz) <= distance) Begin(b);
    }
    // A second loop, so that all jobs are submitted before the first wait and can run side by
    // side. jobsInFlight and blocksPerFrame do not apply here.
    for (Block& b : mBlocks)
        if (b.state == Block::State::Loading) {
            b.job.Wait();
            Join(b);
        }
}

void NavStream::OnFrame() {
    if (mLand && mOwnsMesh) StreamAround(mLand->FocusPosition());
}

void NavStream::OnRemove() {
    // Jobs still running are waited for before the component goes; their results are not joined.
    for (Block& b : mBlocks) b.job.Wait();
    if (!mOwnsMesh) return;
    if (NavWorld* nav = GetWorld().FindModule<NavWorld>()) nav->ClearMesh();
}

bool NavStream::HeldAt(Vec3 world) const {
    int i = 0, j = 0;
    // mBlocks is empty when OnCreate gave up, so the test must come before the index.
    if (!mLand || !mLand->TileAt(world, i, j) || mBlocks.empty()) return false;
    return mBlocks[std::size_t(j * mLand->TilesAcross() + i)].state == Block::State::Held;
}

// One pass decides for each block whether to drop, begin or join it. Blocks under an agent come
// first in effect: they ignore the distance and both limits.
void NavStream::StreamAround(Vec3 world) {
    if (!mLand || mBlocks.empty()) return;
    const float landTile = mLand->tileSize;
    GetWorld().Module<NavWorld>().AgentPositions(mAgents);
    int inFlight = 0;
    for (const Block& b : mBlocks) inFlight += b.state == Block::State::Loading;
    int budget = blocksPerFrame;
    const bool noWorkers = WorkerPool::Shared().Threads() == 0;
    for (Block& b : mBlocks) {
        const Vec3 c = mLand->TileCorner(b.i, b.j);
        const float dx = std::max({c.x - world.x, 0.0f, world.x - (c.x + landTile)});
        const float dz = std::max({c.z - world.z, 0.0f, world.z - (c.z + landTile)});
        const float d = std::sqrt(dx * dx + dz * dz);
        // An agent's ground is kept under it, whoever it is and wherever the focus is.
        bool agent = false;
        for (Vec3 p : mAgents)
            if (p.x >= c.x && p.x < c.x + landTile && p.z >= c.z && p.z < c.z + landTile) {
                agent = true;
                break;
            }
        // Dropping starts half a land tile farther out than loading, so a focus moving back and
        // forth at the edge does not reload blocks. With distance 200 and land tiles of 100, a
        // block begins at 200 and is dropped beyond 250.
        if (!agent && d > distance + landTile * 0.5f) {
            if (b.state != Block::State::None) Drop(b);
            continue;
        }
        if (b.state == Block::State::None && (agent || (d <= distance && inFlight < jobsInFlight))) {
            Begin(b);
            ++inFlight;
        }
        if (b.state != Block::State::Loading) continue;
        // The agent needs its ground in this same frame, so the thread waits. finishedAtOnce
        // counts only the times the job was not done yet.
        if (agent) {
            if (!b.job.Done()) ++finishedAtOnce;
            b.job.Wait();
            Join(b);
        } else if (budget > 0 && (b.job.Done() || (noWorkers && (b.job.Wait(), true)))) {
            --budget;
            Join(b);
        }
    }
}

// Marks the block as loading and submits its bake. What needs the component or the world is read
// here; the job has its own copies and does not capture this.
void NavStream::Begin(Block& b) {
    b.state = Block::State::Loading;
    b.work = std::make_shared<Work>();
    const int across = mLand->TilesAcross();
    NavGrid grid;
    const Vec3 corner0 = mLand->TileCorner(0, 0);
    grid.origin = corner0;
    grid.columns = grid.rows = across * mPerSide;
    // The block's place in the tiling of the whole land: with 3 tiles a side, block 2 starts at
    // column 6.
    grid.firstX = b.i * mPerSide;
    grid.firstY = b.j * mPerSide;
    grid.countX = grid.countY = mPerSide;
    const NavBakeSettings settings = Settings();
    const Vec3 landOrigin = mLand->GetObject().Position();
    // Relative to the land's origin, as the shape is sampled in those coordinates; the origin is
    // added back for world space.
    const Vec3 corner = mLand->TileCorner(b.i, b.j) - landOrigin;
    const float landTile = mLand->tileSize;
    // Ground and obstacles a tile's border beyond the block, at the land's whole resolution.
    const float border = float(int(std::ceil(agentRadius / mCellSize)) + 4) * mCellSize;
    const float step = mLand->tileSize / float(std::max(2, mLand->nearResolution - 1));
    const float trunk = trunkRadius, stone = rockRadius;
    b.job = WorkerPool::Shared().Submit([shape = mLand->SharedShape(), work = b.work, grid, settings, landOrigin,
                                         corner, landTile, border, step, trunk, stone,
                                         folder = GetWorld().Module<NavWorld>().CacheFolder()] {
        NavInput in;
        // Rounded up to whole steps and centred on the block. For a land tile of 100, border 1.8
        // and step 1, that is 104 cells starting 2 units before the corner, so the border is
        // covered on both sides.
        const int cells = int(std::ceil((landTile + 2 * border) / step));
        const float x0 = corner.x - float(cells) * step / 2 + landTile / 2;
        const float z0 = corner.z - float(cells) * step / 2 + landTile / 2;
        in.resolution = cells + 1;
        in.groundCell = step;
        in.groundOrigin = landOrigin + Vec3{x0, 0, z0};
        in.heights.resize(std::size_t(in.resolution) * std::size_t(in.resolution));
        for (int j = 0; j < in.resolution; ++j)
            for (int i = 0; i < in.resolution; ++i)
                in.heights[std::size_t(j * in.resolution + i)] = landOrigin.y + shape->Height(x0 + float(i) * step,
                                                                                              z0 + float(j) * step);
        in.waterLevel = landOrigin.y + shape->Recipe().waterLevel;
        std::vector<LandProp> props;
        const float reach = float(cells) * step;
        shape->Props(x0, z0, x0 + reach, z0 + reach, props);
        for (const LandProp& p : props) {
            // Bushes get radius 0 and do not block; a trunk or rock radius of 0 switches those off
            // as well.
            const float r = p.kind == LandProp::Kind::Rock ? stone : p.kind == LandProp::Kind::Bush ? 0 : trunk;
            if (r <= 0) continue;
            // The box reaches from 1 unit below the prop's position to 4 above it, so it still
            // meets the ground on a slope.
            in.AddBox(landOrigin + p.position + Vec3{0, 1.5f, 0}, {r, 2.5f, r}, Quat::Identity());
        }
        work->result = LoadOrBakeNavTiles(in, settings, grid, folder, 1);
    });
}

// The job must be finished before this is called. A block whose bake failed becomes Held too, so
// it is not begun again on the next frame.
void NavStream::Join(Block& b) {
    b.state = Block::State::Held;
    ++heldBlocks;
    Work& w = *b.work;
    if (!w.result.ok) {
        Log("NavStream: land tile " + std::to_string(b.i) + "," + std::to_string(b.j) + ": " + w.result.error);
    } else {
        ++(w.result.fromCache ? cachedBlocks : bakedBlocks);
        // Only the block's own places: a file may name any tile.
        std::erase_if(w.result.mesh.tiles, [&](const NavTileData& t) {
            const bool inside = t.x >= b.i * mPerSide && t.x < (b.i + 1) * mPerSide && t.y >= b.j * mPerSide &&
                                t.y < (b.j + 1) * mPerSide;
            if (!inside)
                Log("NavStream: tile " + std::to_string(t.x) + "," + std::to_string(t.y) + " is not land tile " +
                    std::to_string(b.i) + "," + std::to_string(b.j) + "'s: left out");
            return !inside;
        });
        std::string error;
        if (!GetWorld().Module<NavWorld>().AddTiles(w.result.mesh, error)) Log("NavStream: " + error);
        else tiles += int(w.result.mesh.tiles.size());
    }
    // Frees the baked bytes now that they have been handed on, and leaves an empty job for the
    // next Begin.
    b.work.reset();
    b.job = {};
}

// A loading block has put nothing in the mesh yet, so its job is waited for and the result thrown
// away. A held one takes its tiles out.
void NavStream::Drop(Block& b) {
    if (b.state == Block::State::Loading) {
        b.job.Wait();
        b.work.reset();
        b.job = {};
    } else if (b.state == Block::State::Held) {
        --heldBlocks;
        auto& nav = GetWorld().Module<NavWorld>();
        for (int y = 0; y < mPerSide; ++y)
            for (int x = 0; x < mPerSide; ++x)
                if (nav.RemoveTile(b.i * mPerSide + x, b.j * mPerSide + y)) --tiles;
    }
    b.state = Block::State::None;
}

}  // namespace engine

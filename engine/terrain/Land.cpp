/*
 * Streams a square grid of terrain tiles around a moving focus. OnCreate fixes the grid, samples
 * each tile's coarse ground on the workers and places it; afterwards every frame calls
 * StreamAround, which moves each tile through its states by its distance. Workers only fill a
 * TileWork from the immutable shape, while world objects are created and removed on the calling
 * thread. Coarse ground stays visible until the detailed parts are all placed, and returns when
 * the tile is released.
 */
#include "engine/terrain/Land.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/terrain/Terrain.h"

namespace engine {

// What a worker makes of a tile: its whole height field and its props.
struct Land::TileWork {
    std::vector<float> heights;
    std::vector<LandProp> props;
};

struct Land::Tile {
    // Far has only the coarse ground, Loading has a job submitted, Building is placing ground
    // parts, and Whole has all its ground but perhaps not all its props. Release leads back to Far
    // from the other three.
    enum class State { Far, Loading, Building, Whole };
    int i = 0, j = 0;
    State state = State::Far;
    // `far` is made once in OnCreate and then only hidden or shown; `near` is made by Make and
    // removed by Release.
    Ref<Object> far, near;
    WorkerPool::Job job;
    // Belongs to the worker until the job is done or waited for; the frame must not read it
    // before.
    std::shared_ptr<TileWork> work;
    // Index of the next entry in `work->props`, counting entries that produced no object;
    // `propsHeld` counts only the objects made.
    std::size_t propsMade = 0;
    int partsMade = 0;
    int propsHeld = 0;
};

// Defined here because the vector of tiles needs the complete Tile type, which the header only
// declares.
Land::Land() = default;
Land::~Land() = default;

void Land::Describe(Fields& f) {
    // The recipe's own seed is not offered as a field, since OnCreate overwrites it with this one.
    f.Designer("seed", seed);
    f.Designer("size", recipe.size).Above(16);
    f.Designer("hillHeight", recipe.hillHeight).Min(0);
    f.Designer("hillSize", recipe.hillSize).Above(8);
    f.Designer("plainsShare", recipe.plainsShare).Range(0, 1);
    f.Designer("uplandHeight", recipe.uplandHeight).Min(0);
    f.Designer("uplandShare", recipe.uplandShare).Range(0, 1);
    f.Designer("riverWidth", recipe.riverWidth).Min(0);
    f.Designer("riverDepth", recipe.riverDepth).Min(0);
    f.Designer("lakes", recipe.lakes).Range(0, 16);
    f.Designer("lakeRadius", recipe.lakeRadius).Above(0);
    f.Designer("lakeDepth", recipe.lakeDepth).Min(0);
    f.Designer("waterLevel", recipe.waterLevel);
    f.Designer("forestShare", recipe.forestShare).Range(0, 1);
    f.Designer("treeSpacing", recipe.treeSpacing).Min(2);
    f.Designer("rockSpacing", recipe.rockSpacing).Min(2);
    f.Designer("lodge", recipe.lodge);
    f.Designer("lodgeRadius", recipe.lodgeRadius).Min(0);
    // OnCreate derives the grid and cell size from these settings, while later steps read some of
    // them directly. Changing them afterwards would put tiles out of step with the grid, or
    // samples out of step with the parts cut from them.
    f.Designer("tileSize", tileSize).Range(16, 1024);
    f.Designer("nearResolution", nearResolution).Range(3, 513);
    f.Designer("farResolution", farResolution).Range(2, 513);
    f.Designer("partsPerSide", partsPerSide).Range(1, 8);
    f.Designer("readyDistance", readyDistance).Min(0);
    f.Designer("loadDistance", loadDistance).Min(0);
    f.Designer("releaseDistance", releaseDistance).Min(0);
    f.Designer("tilesPerFrame", tilesPerFrame).Range(1, 64);
    f.Designer("propsPerFrame", propsPerFrame).Range(1, 10000);
    f.Designer("jobsInFlight", jobsInFlight).Range(1, 64);
    f.Designer("focus", focus);
    f.Designer("tree", tree);
    f.Designer("pine", pine);
    f.Designer("bush", bush);
    f.Designer("rock", rock);
    f.Designer("grass", grass);
    f.Designer("stone", stone);
    f.RunTime("heldTiles", heldTiles);
    f.RunTime("loadingTiles", loadingTiles);
    f.RunTime("heldProps", heldProps);
    f.RunTime("finishedAtOnce", finishedAtOnce);
    f.RunTime("madeTiles", madeTiles);
    f.RunTime("releasedTiles", releasedTiles);
}

void Land::OnCreate() {
    LandRecipe r = recipe;
    r.seed = static_cast<std::uint32_t>(seed);
    mShape = std::make_shared<const LandShape>(r);
    farResolution = std::clamp(farResolution, 2, nearResolution);
    // Each part has whole cells of the tile's samples.
    partsPerSide = std::clamp(partsPerSide, 1, 8);
    while (partsPerSide > 1 && (nearResolution - 1) % partsPerSide) --partsPerSide;
    // Release beyond where tiles are begun, so that one is not made and let go by turns.
    releaseDistance = std::max(releaseDistance, loadDistance + tileSize * 0.5f);
    loadDistance = std::max(loadDistance, readyDistance);
    // Rounded up so the tiles cover the whole land: a size of 1000 with tiles of 128 gives 7.8, so
    // 8 tiles and 1024 units across.
    mAcross = std::max(1, int(std::ceil(mShape->Recipe().size / tileSize)));
    // Samples sit on both edges of a tile, so there is one cell fewer than samples: 128 / (65 - 1)
    // = 2 units.
    mCell = tileSize / float(nearResolution - 1);
    mTiles.assign(std::size_t(mAcross) * std::size_t(mAcross), {});

    // The far tiles, all of them, made on the workers and put in the world here.
    const int n = farResolution;
    // Sized before any job starts, because each job keeps a pointer to its own element; growing
    // this vector meanwhile would leave those pointers dangling.
    std::vector<std::vector<float>> farHeights(mTiles.size());
    std::vector<WorkerPool::Job> jobs;
    jobs.reserve(mTiles.size());
    for (int j = 0; j < mAcross; ++j)
        for (int i = 0; i < mAcross; ++i) {
            Tile& t = mTiles[std::size_t(j * mAcross + i)];
            t.i = i;
            t.j = j;
            // The shape works in coordinates relative to the land's object, so its position is
            // taken off again.
            const Vec3 corner = TileCorner(i, j) - GetObject().Position();
            std::vector<float>* out = &farHeights[std::size_t(j * mAcross + i)];
            const float cell = tileSize / float(n - 1);
            jobs.push_back(WorkerPool::Shared().Submit([shape = mShape, out, corner, cell, n] {
                out->resize(std::size_t(n) * std::size_t(n));
                for (int b = 0; b < n; ++b)
                    for (int a = 0; a < n; ++a)
                        (*out)[std::size_t(b * n + a)] = shape->Height(corner.x + float(a) * cell,
                                                                       corner.z + float(b) * cell);
            }));
        }
    // Every job must end before its heights are used, and before the local vectors it writes to go
    // away.
    for (auto& job : jobs) job.Wait();
    for (Tile& t : mTiles)
        t.far = NewTerrainObject("Far " + std::to_string(t.i) + " " + std::to_string(t.j), GetObject(),
                                 TileCorner(t.i, t.j) + Vec3{tileSize / 2, 0, tileSize / 2}, tileSize, n,
                                 std::move(farHeights[std::size_t(t.j * mAcross + t.i)]), false);
    // Places the ground around the focus already now, rather than at the first frame.
    StreamAround(FocusPosition());
}

void Land::OnFrame() { StreamAround(FocusPosition()); }

void Land::OnRemove() {
    // Waits for the jobs still running, so no tile work goes on after removal.
    for (Tile& t : mTiles) t.job.Wait();
}

// Tries the focus object first, then the world's viewpoint, and falls back to the lodge, moved
// from land to world coordinates.
Vec3 Land::FocusPosition() const {
    if (Object* o = focus.get()) return o->Position();
    Vec3 eye;
    if (GetWorld().Viewpoint(eye)) return eye;
    return GetObject().Position() + mShape->Recipe().lodge;
}

// The grid is centred on the land's object: with 8 tiles of 128, tile 0 starts at -512 and tile 4
// at 0.
Vec3 Land::TileCorner(int i, int j) const {
    const float half = float(mAcross) * tileSize / 2;
    return GetObject().Position() + Vec3{-half + float(i) * tileSize, 0, -half + float(j) * tileSize};
}

bool Land::TileAt(Vec3 world, int& i, int& j) const {
    const Vec3 c = TileCorner(0, 0);
    // Floored while still a float: a point just below the low edge gives -1 and is refused, where
    // a cast to int would give tile 0.
    const float fi = std::floor((world.x - c.x) / tileSize), fj = std::floor((world.z - c.z) / tileSize);
    if (fi < 0 || fj < 0 || fi >= float(mAcross) || fj >= float(mAcross)) return false;
    i = int(fi);
    j = int(fj);
    return true;
}

bool Land::TileWhole(int i, int j) const {
    if (i < 0 || j < 0 || i >= mAcross || j >= mAcross) return false;
    const Tile& t = mTiles[std::size_t(j * mAcross + i)];
    // Needs `work` to be kept after the ground is built, as the length of its prop list tells when
    // the last one was handled.
    return t.state == Tile::State::Whole && t.work && t.propsMade == t.work->props.size();
}

// Computed from the recipe and not from the placed terrain, so it also works where no near tile is
// loaded. Between samples it can differ from the drawn ground. Needs OnCreate to have run.
float Land::GroundHeight(Vec3 world) const {
    const Vec3 o = GetObject().Position();
    return o.y + mShape->Height(world.x - o.x, world.z - o.z);
}

// Takes every tile as far as its distance and the frame's budgets allow. The steps are tested in
// the order of the states, so one call can carry a needed tile from Far to Whole with its props.
void Land::StreamAround(Vec3 world) {
    if (!mShape) return;
    loadingTiles = 0;
    int budgetTiles = tilesPerFrame, budgetProps = propsPerFrame;
    const bool noWorkers = WorkerPool::Shared().Threads() == 0;
    int inFlight = 0;
    // Counts finished jobs too while their tile still waits to be made, so results cannot pile up
    // beyond `jobsInFlight`, apart from needed tiles.
    for (const Tile& t : mTiles) inFlight += t.state == Tile::State::Loading;
    for (Tile& t : mTiles) {
        // Distance from the focus to the tile's square, on the ground.
        const Vec3 c = TileCorner(t.i, t.j);
        // Zero when the focus is within the tile's span on this axis. For a tile from 0 to 128, a
        // focus at 150 gives 22 and one at 50 gives 0.
        const float dx = std::max({c.x - world.x, 0.0f, world.x - (c.x + tileSize)});
        const float dz = std::max({c.z - world.z, 0.0f, world.z - (c.z + tileSize)});
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d > releaseDistance) {
            if (t.state != Tile::State::Far) Release(t);
            continue;
        }
        const bool needed = d <= readyDistance;
        // A needed tile ignores the limit on jobs, because it has to be whole before this call
        // ends.
        if (t.state == Tile::State::Far && (needed || (d <= loadDistance && inFlight < jobsInFlight))) {
            Begin(t);
            ++inFlight;
        }
        if (t.state == Tile::State::Loading) {
            if (needed) {
                // Counts a stall only when the work was really unfinished; Wait is called either
                // way.
                if (!t.job.Done()) ++finishedAtOnce;
                t.job.Wait();
                Make(t);
            } else if (budgetTiles > 0 && (t.job.Done() || (noWorkers && (t.job.Wait(), true)))) {
                Make(t);
            }
        }
        // A needed tile loops until it is Whole and may drive the budget below zero, which leaves
        // nothing for later tiles in this pass. Others place parts only while budget is left: with
        // 2 parts per side and a budget of 1, a tile takes four frames.
        while (t.state == Tile::State::Building && (needed || budgetTiles > 0)) {
            --budgetTiles;
            MakePart(t);
        }
        if (t.state == Tile::State::Whole) {
            // The huge number stands for no limit, and needed props are not charged to the budget.
            if (needed) MakeProps(t, 1 << 30);
            else if (budgetProps > 0) budgetProps -= MakeProps(t, budgetProps);
        }
        loadingTiles += t.state == Tile::State::Loading;
    }
}

void Land::Begin(Tile& t) {
    t.state = Tile::State::Loading;
    t.work = std::make_shared<TileWork>();
    const Vec3 corner = TileCorner(t.i, t.j) - GetObject().Position();
    const int n = nearResolution;
    const float cell = mCell, size = tileSize;
    // Captures copies and shared pointers, never the component or the tile, so the job depends on
    // neither staying in place.
    t.job = WorkerPool::Shared().Submit([shape = mShape, work = t.work, corner, n, cell, size] {
        work->heights.resize(std::size_t(n) * std::size_t(n));
        for (int b = 0; b < n; ++b)
            for (int a = 0; a < n; ++a)
                work->heights[std::size_t(b * n + a)] = shape->Height(corner.x + float(a) * cell,
                                                                      corner.z + float(b) * cell);
        // Passes the tile's own bounds, so that neighbouring tiles split the props between them
        // without doubles.
        shape->Props(corner.x, corner.z, corner.x + size, corner.z + size, work->props);
    });
}

Object* Land::NewTerrainObject(std::string name, Object& parent, Vec3 center, float size, int resolution,
                               std::vector<float> heights, bool collide) {
    Object& o = GetWorld().Create(std::move(name), &parent);
    // Hidden while it is put together: the terrain's field is given, not made from settings.
    o.SetShown(false);
    o.SetPosition(center);
    Terrain& terrain = o.Add<Terrain>();
    terrain.resolution = resolution;
    terrain.size = size;
    // The recipe's water level counts from the land's own height; this makes it a world height.
    terrain.waterLevel = GetObject().Position().y + mShape->Recipe().waterLevel;
    terrain.grass = grass;
    terrain.rock = stone;
    terrain.SetField(HeightField::FromSamples(resolution, size, std::move(heights)));
    if (collide) {
        // The collider is looked up by name, so this code does not depend on its type. Without it
        // the ground is still made, and the log says so once.
        if (auto collider = Registry::Get().Create("TerrainCollider")) o.Attach(std::move(collider));
        else if (!mWarnedCollider) {
            mWarnedCollider = true;
            Log("Land: no TerrainCollider type is registered: the streamed ground does not collide");
        }
    }
    o.SetShown(true);
    return &o;
}

void Land::Make(Tile& t) {
    t.near = &GetWorld().Create("Near " + std::to_string(t.i) + " " + std::to_string(t.j), &GetObject());
    t.state = Tile::State::Building;
    t.partsMade = 0;
    t.propsMade = 0;
    // Counted from the first part on, not when the ground is complete; Release takes it back in
    // both states.
    ++heldTiles;
    ++madeTiles;
}

// Cuts one square part out of the tile's samples, row by row. Adjacent parts share their border
// samples, so they meet without a gap: 65 samples in 2 parts give 33 each, part 0 using samples 0
// to 32 and part 1 using 32 to 64.
void Land::MakePart(Tile& t) {
    Object* near = t.near.get();
    const int parts = partsPerSide;
    const int a = t.partsMade % parts, b = t.partsMade / parts;
    const int n = nearResolution, pn = (n - 1) / parts + 1;
    std::vector<float> heights(std::size_t(pn) * std::size_t(pn));
    for (int y = 0; y < pn; ++y)
        for (int x = 0; x < pn; ++x)
            heights[std::size_t(y * pn + x)] = t.work->heights[std::size_t((b * (pn - 1) + y) * n + a * (pn - 1) + x)];
    const float partSize = tileSize / float(parts);
    const Vec3 center = TileCorner(t.i, t.j) + Vec3{(float(a) + 0.5f) * partSize, 0, (float(b) + 0.5f) * partSize};
    if (near)
        NewTerrainObject("Ground " + std::to_string(a) + " " + std::to_string(b), *near, center, partSize, pn,
                         std::move(heights), true);
    // Counts the part even when `near` is gone; otherwise the loop in StreamAround would never end
    // for a needed tile.
    if (++t.partsMade < parts * parts) return;
    // Frees the samples, now copied into the parts, but keeps the prop list for MakeProps.
    t.work->heights = {};
    // The coarse tile goes once the whole ground is in place: no hole between.
    if (Object* far = t.far.get()) far->SetShown(false);
    t.state = Tile::State::Whole;
}

// Makes up to `budget` objects, carrying on where the last call stopped, and returns how many it
// made so the caller can charge them.
int Land::MakeProps(Tile& t, int budget) {
    Object* near = t.near.get();
    if (!near) return 0;
    const Vec3 origin = GetObject().Position();
    int made = 0;
    while (made < budget && t.propsMade < t.work->props.size()) {
        // Advanced before anything can be skipped: an entry with no template, or one that fails to
        // instantiate, is passed over once and costs no budget.
        const LandProp& p = t.work->props[t.propsMade++];
        const TemplateRef* tpl = p.kind == LandProp::Kind::Tree   ? &tree
                                 : p.kind == LandProp::Kind::Pine ? &pine
                                 : p.kind == LandProp::Kind::Bush ? &bush
                                                                  : &rock;
        if (!*tpl) continue;
        if (GetWorld().Instantiate(*tpl, origin + p.position, Quat::Euler(0, p.yaw, 0), near)) {
            ++made;
            ++heldProps;
            ++t.propsHeld;
        }
    }
    return made;
}

// Takes a tile from any state back to Far. A running job is waited for and its result dropped.
void Land::Release(Tile& t) {
    if (t.state == Tile::State::Loading) t.job.Wait();
    if (t.state == Tile::State::Whole || t.state == Tile::State::Building) {
        --heldTiles;
        ++releasedTiles;
        if (Object* near = t.near.get()) {
            heldProps -= t.propsHeld;
            GetWorld().Remove(*near);
        }
    }
    t.near = nullptr;
    t.work.reset();
    t.job = {};
    t.propsMade = 0;
    t.propsHeld = 0;
    t.state = Tile::State::Far;
    // Shown in the same call that removes the detailed ground, so no hole is left.
    if (Object* far = t.far.get()) far->SetShown(true);
}

}  // namespace engine

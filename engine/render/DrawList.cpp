/*
 * Gather turns one camera's view into batches, each a contiguous run of mInstances. Renderers
 * first leave their instance in mScratch and a small Item pointing to it by index; the Items are
 * sorted, and AddBatches then copies the instances over in that order. Terrain tiles and water are
 * appended between the opaque and see-through renderers, so the order of the steps in Gather is
 * the drawing order. The lists are emptied for every camera, while mPlaced carries world
 * placements over to later calls. CountFrame runs the same gathering for each camera and keeps
 * just the numbers.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/Drawn.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

constexpr Color kWater{0.18f, 0.36f, 0.48f, 0.78f};

DrawInstance Instance(const Mat4& model, Quat rotation, Vec3 scale, Color color) {
    DrawInstance d;
    std::memcpy(d.model, model.m, sizeof d.model);
    // Normals take the inverse scale, so that stretched shapes still light correctly.
    auto inv = [](float s) { return std::abs(s) > 1e-6f ? 1 / s : 0.0f; };
    // A shape stretched to scale (2, 1, 1) gets a first column of length 0.5. An axis flattened to
    // nearly zero gets a zero column instead of a division by zero.
    const Vec3 cols[3] = {rotation * Vec3{inv(scale.x), 0, 0}, rotation * Vec3{0, inv(scale.y), 0},
                          rotation * Vec3{0, 0, inv(scale.z)}};
    for (int c = 0; c < 3; ++c) {
        d.normal[c * 4 + 0] = cols[c].x;
        d.normal[c * 4 + 1] = cols[c].y;
        d.normal[c * 4 + 2] = cols[c].z;
        // The fourth row stays zero for ordinary meshes; GatherRenderers fills it for impostors.
        d.normal[c * 4 + 3] = 0;
    }
    d.color = color;
    return d;
}

std::int64_t Triangles(const Mesh& mesh) { return std::int64_t(mesh.indices.size() / 3); }

}  // namespace

// These are starting capacities, not limits: the vectors grow past them when a scene needs more.
DrawList::DrawList() {
    mBatches.reserve(256);
    mInstances.reserve(1024);
    mScratch.reserve(1024);
    mWater.reserve(64);
    mOpaque.reserve(1024);
    mNearest.reserve(256);
    mSorted.reserve(256);
    mSeeThrough.reserve(64);
    mCameras.reserve(8);
}

// Built on the first call and kept, so its address stays the same and batches can hold a pointer
// to it.
const Mesh& DrawList::WaterPlane() {
    static const Mesh plane = BuildMesh({"water", {MeshPart{Shape::Plane, {}, {}, {1, 1, 1}, {1, 1, 1, 1}}}});
    return plane;
}

const Mesh& DrawList::ImpostorQuad() {
    static const Mesh quad = [] {
        Mesh m;
        m.name = "impostor";
        for (Vec3 p : {Vec3{-1, -1, 0}, Vec3{1, -1, 0}, Vec3{1, 1, 0}, Vec3{-1, 1, 0}})
            m.vertices.push_back({p, {0, 0, 1}});
        m.indices = {0, 1, 2, 0, 2, 3};
        m.ComputeBounds();
        return m;
    }();
    return quad;
}

const Mesh& DrawList::ImpostorAboveQuad() {
    static const Mesh quad = [] {
        // The copy has the same corners but its own address. Batches are told apart by mesh
        // address, so this is what keeps pictures from above out of the side pictures' batch.
        Mesh m = ImpostorQuad();
        m.name = "impostor-above";
        return m;
    }();
    return quad;
}

void DrawList::Gather(RenderScene& scene, const Camera& camera, PictureSize picture) {
    mBatches.clear();
    mInstances.clear();
    mScratch.clear();
    mWater.clear();
    mOpaque.clear();
    mSeeThrough.clear();
    mStats = {};
    const int height = std::max(picture.height, 1);
    mViewProj = camera.ProjectionMatrix(float(std::max(picture.width, 1)) / float(height)) * camera.ViewMatrix();
    mFrustum = Frustum::From(mViewProj);
    const Object& eyeObject = camera.GetObject();
    const Vec3 eye = DrawnPosition(eyeObject);
    const Vec3 forward = DrawnRotation(eyeObject) * Vec3::Forward();

    const float halfFov = camera.DrawnFieldOfView() * 0.5f * kDegToRad;
    // A 256 pixel high picture gives 256 / 720 = 0.36, so meshes count as about a third of their
    // size when levels are chosen. Pictures taller than 720 stay at 1.
    const float detail = std::min(1.0f, float(height) / kDetailHeight);
    GatherRenderers(scene, camera, eye, forward, detail / std::tan(halfFov));
    // Solid meshes by mesh (one batch each), each batch near to far, ties in creation order; then
    // the batches by their nearest instance. What near things cover fails the depth test before it
    // is shaded, and a forest's far trees are mostly covered.
    std::sort(mOpaque.begin(), mOpaque.end(), [](const Item& a, const Item& b) {
        // std::less gives a total order even for pointers to unrelated objects, which plain < does
        // not promise. The order of addresses matters only for grouping; SortNearestFirst settles
        // the order of the batches.
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        return a.depth != b.depth ? a.depth < b.depth : a.instance < b.instance;
    });
    AddBatches(mOpaque, DrawPass::Opaque);
    // This has to run while mBatches holds nothing but the batches made from mOpaque, because it
    // walks the two lists side by side. Terrain or water batches added earlier would throw off its
    // count.
    SortNearestFirst();
    // The ground after the things standing on it: what they hide of it fails the depth test before
    // it is shaded.
    GatherTerrains(scene, camera, eye);
    if (!mWater.empty()) {
        const Mesh& water = WaterPlane();
        // The batch takes its start from the size of mInstances, so it must be made before the
        // water is appended.
        mBatches.push_back(
            {&water, std::uint32_t(mInstances.size()), std::uint32_t(mWater.size()), DrawPass::SeeThrough});
        mInstances.insert(mInstances.end(), mWater.begin(), mWater.end());
        mStats.triangles += Triangles(water) * std::int64_t(mWater.size());
    }
    // See-through ones from far to near, so that nearer ones blend over farther ones.
    std::sort(mSeeThrough.begin(), mSeeThrough.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.instance < b.instance;
    });
    // Sorted by depth alone, one mesh can come up again after another, so it may need several
    // batches here.
    AddBatches(mSeeThrough, DrawPass::SeeThrough);
    mStats.drawCalls = int(mBatches.size());
    mStats.instances = int(mInstances.size());
}

void DrawList::GatherTerrains(RenderScene& scene, const Camera& camera, Vec3 eye) {
    scene.TileCache().Keep(scene.Terrains());
    for (Terrain* t : scene.Terrains()) {
        const Object& o = t->GetObject();
        if (!camera.DrawsLayer(o.layer)) continue;
        const TerrainTiles& tiles = scene.TileCache().For(*t);
        // Terrains are placed, not turned or scaled.
        const Vec3 origin = o.Position();
        // One instance serves every tile of the terrain, since the tiles' bounds are relative to
        // the terrain's origin.
        const DrawInstance placed = Instance(Mat4::FromTRS(origin, Quat::Identity(), Vec3::One()), Quat::Identity(),
                                             Vec3::One(), {1, 1, 1, 1});
        const bool water = t->waterLevel > origin.y + t->Field().MinHeight();
        const auto& list = tiles.Tiles();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TerrainTile& tile = list[i];
            // Water is tested apart from the ground below it, as either can be in view without the
            // other. A tile with both out of view therefore adds two to the culled count.
            if (water && origin.y + tile.boundsMin.y < t->waterLevel) {
                Vec3 lo = origin + tile.boundsMin, hi = origin + tile.boundsMax;
                lo.y = hi.y = t->waterLevel;
                if (mFrustum.SeesBox(lo, hi)) {
                    const Vec3 size{hi.x - lo.x, 1, hi.z - lo.z};
                    const Vec3 at{(lo.x + hi.x) / 2, t->waterLevel, (lo.z + hi.z) / 2};
                    mWater.push_back(
                        Instance(Mat4::FromTRS(at, Quat::Identity(), size), Quat::Identity(), size, kWater));
                } else {
                    ++mStats.culled;
                }
            }
            if (!mFrustum.SeesBox(origin + tile.boundsMin, origin + tile.boundsMax)) {
                ++mStats.culled;
                continue;
            }
            // The tiles are measured in the terrain's own space, so the eye is moved there first.
            const int level = tiles.LevelFor(tile, eye - origin);
            const Mesh& mesh = tile.levels[level];
            // Each tile is a batch of one. Its terrain id, generation and tile number identify the
            // mesh beyond its address, and the level added to the index times kLevels gives every
            // level of every tile its own number.
            mBatches.push_back({&mesh, std::uint32_t(mInstances.size()), 1, DrawPass::Opaque, o.Id(),
                                tiles.Generation(), std::uint32_t(i * TerrainTile::kLevels + std::size_t(level))});
            mInstances.push_back(placed);
            mStats.triangles += Triangles(mesh);
        }
    }
}

// With radius 1 and focal 1.73, a mesh at distance 10 passes 0.06 × 10 = 0.6 but not 0.25 × 10 =
// 2.5, so it gets level 1. At 40 it gets level 2, at 100 level 3, and at 1300 the cull share asks
// for 1.82, so it gets -1. At distance 0 the level is 0.
int DrawList::LevelFor(float radius, float distance, float focal) {
    // The share of the picture's height the bounding sphere covers, compared without dividing.
    const float size = radius * focal;
    constexpr int kLast = int(std::size(kLevelShares));
    for (int level = 0; level < kLast; ++level)
        if (size >= kLevelShares[level] * distance) return level;
    return size >= kCullShare * distance ? kLast : -1;
}

// Reuses the stored placement when renderer, mesh, revision and local transform all match.
// Comparing the renderer matters because slots go by list position, and another renderer may have
// moved into this one. A parent's motion does not show in the local transform, so objects with
// parents never take the shortcut.
void DrawList::Place(Placed& p, const MeshRenderer& renderer, const Object& o, const Mesh& mesh) {
    const Vec3 position = DrawnLocalPosition(o);
    const Quat rotation = DrawnLocalRotation(o);
    if (!o.Parent() && p.renderer == &renderer && p.mesh == &mesh && p.revision == mesh.revision &&
        p.position == position && p.rotation == rotation && p.scale == o.localScale)
        return;
    p.renderer = &renderer;
    p.mesh = &mesh;
    p.revision = mesh.revision;
    p.position = position;
    p.rotation = rotation;
    p.scale = o.localScale;
    const Mat4 model = WorldMatrix(o);
    const Vec3 scale = WorldScale(o);
    // The largest axis keeps the sphere around the whole mesh: scale (2, -3, 1) makes a radius of
    // 1 into 3.
    const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    p.centre = model.TransformPoint(mesh.Center());
    p.radius = mesh.Radius() * grow;
    p.instance = Instance(model, DrawnRotation(o), scale, {1, 1, 1, 1});
}

void DrawList::GatherRenderers(RenderScene& scene, const Camera& camera, Vec3 eye, Vec3 forward, float focal) {
    const auto& renderers = scene.MeshRenderers();
    if (mPlaced.size() != renderers.size()) mPlaced.resize(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        const Object& o = r->GetObject();
        // The layer first: a camera of one layer (the weapon's) passes over the rest cheaply.
        if (!camera.DrawsLayer(o.layer) || r->color.a <= 0.002f) continue;
        const Mesh* mesh = r->Resolved();
        if (!mesh) continue;
        Placed& placed = mPlaced[i];
        Place(placed, *r, o, *mesh);
        const Vec3 centre = placed.centre;
        const float radius = placed.radius;
        if (!mFrustum.SeesSphere(centre, radius)) {
            ++mStats.culled;
            continue;
        }
        // The level goes by straight distance, while the sorting below uses depth along the view
        // direction.
        const float distance = (centre - eye).Length();
        const int level = LevelFor(radius, distance, focal);
        if (level < 0) {
            ++mStats.culled;
            continue;
        }
        const bool opaque = r->color.a >= 0.999f;
        // A far still prop: two triangles showing its picture, all of them in one batch; seen
        // from the side or from high above (a mini map's camera), not from between or below.
        const Vec3 toProp = centre - eye;
        // Both are squares, so the limits are squared too and no root or division is needed. A
        // prop 10 below and 30 away has 100 against 0.36 × 900 = 324 and counts as side-on. At 10
        // below and 10 away, 100 is over 36 but under 144, so it keeps its mesh.
        const float rise = toProp.y * toProp.y, run = toProp.x * toProp.x + toProp.z * toProp.z;
        const bool sideOn = rise <= kImpostorSteep * kImpostorSteep * run;
        const bool fromAbove = toProp.y < 0 && rise >= kImpostorAbove * kImpostorAbove * run;
        if (opaque && mesh->prop && radius * focal < kImpostorShare * distance && (sideOn || fromAbove) &&
            MayUseImpostor(o)) {
            const int slot = ImpostorSlots::Get().SlotFor(*mesh);
            // Without a slot the prop falls through and is drawn as its mesh.
            if (slot >= 0) {
                const ImpostorBox& box = ImpostorSlots::Get().Slots()[std::size_t(slot)].box;
                DrawInstance d = placed.instance;
                d.color = r->color;
                // Elements 12 to 14 are the translation; rotation and scale stay as placed.
                d.model[12] = centre.x;
                d.model[13] = centre.y;
                d.model[14] = centre.z;
                d.normal[3] = float(slot);
                d.normal[7] = box.halfWidth;
                d.normal[11] = box.halfHeight;
                mOpaque.push_back({sideOn ? &ImpostorQuad() : &ImpostorAboveQuad(), Dot(centre - eye, forward),
                                   std::uint32_t(mScratch.size())});
                mScratch.push_back(d);
                continue;
            }
        }
        // Each level is a mesh of its own, so the sort below batches the levels apart.
        const Mesh& drawn = mesh->Level(level);
        // The index is taken before the push, so it names the entry about to be added to mScratch.
        const Item item{&drawn, Dot(centre - eye, forward), std::uint32_t(mScratch.size())};
        mScratch.push_back(placed.instance);
        // The stored placement stays white, so a change of colour needs no new placement.
        mScratch.back().color = r->color;
        (opaque ? mOpaque : mSeeThrough).push_back(item);
    }
}

// The first item of each batch is its nearest, since mOpaque is sorted near to far within a mesh.
// Batches of 3, 2 and 4 start at items 0, 3 and 5. Only the batches change places; their instances
// stay where they are, and each batch still finds its own through its first index.
void DrawList::SortNearestFirst() {
    mNearest.clear();
    std::size_t item = 0;
    for (std::size_t b = 0; b < mBatches.size(); ++b) {
        mNearest.push_back({mOpaque[item].depth, std::uint32_t(b)});
        item += mBatches[b].count;
    }
    std::sort(mNearest.begin(), mNearest.end(), [](const Nearest& a, const Nearest& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.batch < b.batch;
    });
    mSorted.clear();
    for (const Nearest& n : mNearest) mSorted.push_back(mBatches[n.batch]);
    mBatches.swap(mSorted);
}

// Expects sorted items and merges only neighbours: meshes A, A, B, A become batches of 2, 1 and 1.
// A terrain's batch is never extended.
void DrawList::AddBatches(std::vector<Item>& items, DrawPass pass) {
    for (const Item& item : items) {
        if (mBatches.empty() || mBatches.back().mesh != item.mesh || mBatches.back().pass != pass ||
            mBatches.back().terrainId != 0)
            mBatches.push_back({item.mesh, std::uint32_t(mInstances.size()), 0, pass});
        ++mBatches.back().count;
        mInstances.push_back(mScratch[item.instance]);
        mStats.triangles += Triangles(*item.mesh);
    }
}

const std::vector<Camera*>& DrawList::OrderedCameras(const RenderScene& scene) {
    OrderCameras(scene, mCameras);
    return mCameras;
}

void OrderCameras(const RenderScene& scene, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : scene.Cameras())
        if (!c->targetTexture.empty()) out.push_back(c);
    // Marks where the screen cameras begin. The sort never moves anything across it, so texture
    // cameras keep the scene's order whatever their depth.
    const std::size_t screen = out.size();
    for (Camera* c : scene.Cameras())
        if (c->targetTexture.empty()) out.push_back(c);
    // Insertion sort: stable, and allocates nothing.
    for (std::size_t i = screen + 1; i < out.size(); ++i)
        for (std::size_t j = i; j > screen && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

PictureSize CameraPicture(const Camera& camera, int width, int height) {
    if (!camera.targetTexture.empty())
        return {std::clamp(camera.targetWidth, 1, 4096), std::clamp(camera.targetHeight, 1, 4096)};
    return {std::max(width, 1), std::max(height, 1)};
}

void CountFrame(RenderScene& scene, DrawList& list, int width, int height, std::int64_t frame) {
    FrameRenderStats& stats = scene.Stats();
    stats.frame = frame;
    stats.cameras.clear();
    // Gather leaves the camera list alone, so it can be walked while the same DrawList is
    // refilled. The counts are stored before the next camera resets them.
    for (Camera* c : list.OrderedCameras(scene)) {
        list.Gather(scene, *c, CameraPicture(*c, width, height));
        stats.cameras.push_back({c->GetObject().Id(), list.Stats()});
    }
}

}  // namespace engine

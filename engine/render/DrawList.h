#pragma once
// What one camera draws this frame, gathered without OpenGL so that headless runs count it too:
// the mesh renderers in its view and on its layers, sorted into batches of one mesh each (drawn
// with one instanced call) from near to far, the terrain's tiles, the water, then the see-through
// renderers from back to front. Buffers are kept between frames: a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Mesh;
class MeshRenderer;
class Object;
class RenderScene;

// Per-instance data as the GPU reads it.
struct DrawInstance {
    float model[16];   // object to world, column-major
    float normal[12];  // normals to world: three columns of four (the fourth unused)
    Color color;       // multiplies the mesh's colours
};

enum class DrawPass : std::uint8_t { Opaque, SeeThrough };

// The pixels of the picture a camera draws.
struct PictureSize {
    int width = 1280;
    int height = 720;
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t first = 0;  // into Instances()
    std::uint32_t count = 0;
    DrawPass pass = DrawPass::Opaque;
    // A terrain tile: the terrain's object, its tiles' generation and the tile's level; 0 for
    // meshes of the library (and the water).
    std::uint64_t terrainId = 0;
    std::uint64_t generation = 0;
    std::uint32_t tileMesh = 0;  // tile index × levels + level
};

class DrawList {
public:
    DrawList();
    // Gathers `camera`'s view into a picture of `picture`'s size.
    void Gather(RenderScene& scene, const Camera& camera, PictureSize picture);

    const std::vector<DrawBatch>& Batches() const { return mBatches; }
    const std::vector<DrawInstance>& Instances() const { return mInstances; }
    const RenderStats& Stats() const { return mStats; }
    const Mat4& ViewProjection() const { return mViewProj; }
    // The scene's cameras in drawing order (OrderCameras), in a list kept for the next call.
    const std::vector<Camera*>& OrderedCameras(const RenderScene& scene);
    // The unit square the water tiles scale, one unit a side, facing up.
    static const Mesh& WaterPlane();
    // The quad far props are drawn as (Impostors.h): corners at x, y = ±1. Its instances carry the
    // object's transform moved to the mesh's centre, and in the fourth rows of their normals the
    // slot, the half width and the half height of its pictures.
    static const Mesh& ImpostorQuad();
    // The same for far props seen from high above (ImpostorViewFromAbove), in a batch of its own.
    static const Mesh& ImpostorAboveQuad();
    // The shares below are set for a picture this tall. A smaller one (a mini map's texture, a
    // small window) takes them larger, so that each level covers as many pixels in every picture.
    static constexpr float kDetailHeight = 720;
    // Below these shares of the picture's height a mesh is drawn at level 1, 2, then 3 (Mesh::Level).
    static constexpr float kLevelShares[3] = {0.25f, 0.06f, 0.025f};
    // Below this share of the picture's height a mesh is not drawn at all: about a pixel of 720,
    // where it costs its triangles and shows as a speck at most. Kept that small because the
    // parts of a far creature are meshes of their own, and larger ones would lose theirs.
    static constexpr float kCullShare = 0.0014f;
    // Below this share a still prop is drawn as its picture (Impostors.h) instead of its mesh:
    // about 86 pixels of 720 across its bounds, a tree some 65 tall (45 m away), which its
    // pictures' 64 texels still show as sharply as its faces. Larger shares spare a software
    // rasteriser's one vertex thread a mesh's corners but cost its few pixel threads more: a
    // picture's pixels each take two filtered lookups, a mesh's a colour.
    static constexpr float kImpostorShare = 0.12f;
    // Side pictures only for props seen at most this steeply (rise over run, about 31°), and the
    // pictures from above for props seen from at least kImpostorAbove above (50°: the whole of a
    // mini map looking down with a 60° view); props seen from between, or from below, keep their
    // meshes.
    static constexpr float kImpostorSteep = 0.6f;
    static constexpr float kImpostorAbove = 1.2f;
    // The level of detail for a mesh of bounding `radius` (units) at `distance` (units) from the
    // eye, seen with `focal` = 1 / tan(half the vertical field of view), times the picture's
    // height over kDetailHeight when it is less tall: by its size on screen.
    // -1 when it is too small to draw (kCullShare).
    static int LevelFor(float radius, float distance, float focal);

private:
    struct Item {
        const Mesh* mesh;
        float depth;             // along the view, units
        std::uint32_t instance;  // into mScratch
    };
    void GatherTerrains(RenderScene& scene, const Camera& camera, Vec3 eye);
    void GatherRenderers(RenderScene& scene, const Camera& camera, Vec3 eye, Vec3 forward, float focal);
    void AddBatches(std::vector<Item>& items, DrawPass pass);
    // Where a renderer's mesh stands in the world, worked out from its object's drawn transform.
    // Kept per renderer (by its place in the scene's list) for the frames after: a prop that has
    // not moved is not placed again. Objects with parents are placed in every frame.
    struct Placed {
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        int revision = 0;
        Vec3 position, scale;  // the local transform it was worked out from
        Quat rotation;
        Vec3 centre;  // of the bounding sphere, world
        float radius = 0;
        DrawInstance instance;  // white
    };
    static void Place(Placed& placed, const MeshRenderer& renderer, const Object& object, const Mesh& mesh);
    // Puts the (opaque) batches listed so far in the order of their nearest instances.
    void SortNearestFirst();

    Mat4 mViewProj;
    Frustum mFrustum;
    std::vector<DrawBatch> mBatches;
    std::vector<DrawInstance> mInstances;
    std::vector<DrawInstance> mScratch;
    std::vector<DrawInstance> mWater;
    std::vector<Placed> mPlaced;
    std::vector<Item> mOpaque, mSeeThrough;
    struct Nearest {
        float depth;
        std::uint32_t batch;
    };
    std::vector<Nearest> mNearest;
    std::vector<DrawBatch> mSorted;
    std::vector<Camera*> mCameras;
    RenderStats mStats;
};

// Puts the scene's cameras in drawing order: those drawing into textures first, then the screen's
// from low depth to high (equal depths in creation order).
void OrderCameras(const RenderScene& scene, std::vector<Camera*>& out);
// The picture a camera draws on a `width` × `height` screen: its texture's, or the screen's.
PictureSize CameraPicture(const Camera& camera, int width, int height);
// Counts a frame without drawing it, as the renderer would at `width` × `height`; into
// scene.Stats(), marked with `frame`.
void CountFrame(RenderScene& scene, DrawList& list, int width, int height, std::int64_t frame);

}  // namespace engine

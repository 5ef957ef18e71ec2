#pragma once
// The far props' atlases on the GPU (Impostors.h): colours and normals, a row of views per slot,
// painted when a slot is first used or its mesh changes (or read from the cache folder, where an
// earlier run left the same pictures), and kept for the run; and the program that draws the quads
// from them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/ImpostorCache.h"

namespace engine {
class Mesh;
}

namespace engine::gl {

class MeshCache;

struct ImpostorLight {
    Vec3 sunDir;
    Color sunColor, ambient, groundAmbient, fogColor;
    float fogDensity = 0;
};

class ImpostorAtlas {
public:
    // `cacheFolder` keeps the painted pictures between runs (empty: painted every run).
    bool Init(const std::filesystem::path& cacheFolder, std::string& error);
    // Makes room for `slots` rows at once (the props a run may show), so that the slots made
    // later fit without the textures being made again.
    void Reserve(int slots);
    // Paints the slots made or changed since the last call (none in a steady frame), keeping the
    // bound framebuffer and viewport. The meshes go through `meshes`.
    void Update(MeshCache& meshes);
    // Sets up the quads' program and textures for a pass (the cull state is the caller's).
    void Use(const Mat4& viewProj, Vec3 eye, const ImpostorLight& light);
    // Draws the quads of `count` instances (DrawList::ImpostorQuad, or ImpostorAboveQuad when
    // `fromAbove`) seen from `eye`, with the program in use, in one call that is not instanced:
    // the software rasteriser runs its whole vertex pipeline once per instance, which costs a far
    // prop more than its four corners do, so the corners are placed here.
    void Draw(const DrawInstance* instances, std::size_t count, Vec3 eye, bool fromAbove);
    void Release();

private:
    // Larger textures that keep the rows already painted.
    void Grow(int rows);
    void Paint(int slot, MeshCache& meshes);
    // A painted row, read back from the framebuffer into mPainted.
    void ReadRow(int slot);
    // The coarser levels of a slot's row from mPainted, and its full level too when `withTop`.
    void UploadLevels(int slot, bool withTop);

    Program mBake, mDraw;
    struct {
        GLint viewProj, eye, fogDensity, colors, normals, sunColor, ambient, groundAmbient, fogColor;
    } mU{};
    GLint mBakeProj = -1;
    Vec3 mToSun{0, 1, 0};  // world: toward the sun, from the last Use
    GLuint mColors = 0, mNormals = 0, mFbo = 0, mDepth = 0, mInstance = 0;
    int mRows = 0;                   // slots the textures hold
    std::vector<const Mesh*> mMesh;  // by slot: the mesh painted and its revision
    std::vector<int> mRevision;
    std::vector<std::uint8_t> mRow, mHalf;  // scratch of UploadLevels, let go after Update
    ImpostorRow mPainted;                   // the row painted or read from the cache, within Update
    std::filesystem::path mCacheFolder;
    std::string mBakeSource, mDriver;  // the painting program and the driver: in the cache key
    // Draw's corners: in the world, their place in the atlas, the prop's tint, and the light in its
    // own units (toward the sun, and up) for the lighting per texel.
    struct Corner {
        float position[3];
        float uv[2];
        std::uint32_t tint;
        float toSun[3];
        float up[3];
    };
    std::vector<Corner> mCorners;
    InstanceBuffer mStream;
    GLuint mQuadVao = 0, mQuadIndices = 0;
    std::size_t mIndexedQuads = 0;
};

}  // namespace engine::gl

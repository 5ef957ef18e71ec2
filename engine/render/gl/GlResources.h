#pragma once
// What the OpenGL backend keeps on the GPU between frames: meshes (library meshes by address,
// for they live for the run; terrain tiles by their terrain's object, remade when its tiles are),
// the instance buffer, and the render targets of cameras that draw into textures.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlCommon.h"

namespace engine {
class Camera;
class Mesh;
}  // namespace engine

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    int revision = -1;  // the mesh's revision when uploaded
};

// Uploads a mesh into a vertex array whose attributes 3 to 10 read instances (DrawInstance).
void Upload(GpuMesh& gpu, const Mesh& mesh);
void Release(GpuMesh& gpu);
// Points the bound vertex array's instance attributes at the bound array buffer, from the
// instance `first` on.
void PointInstances(std::size_t first);

// Each camera's instances, kept on the GPU in a ring of buffers that grow and never shrink: a
// buffer is written again only after the others, once the draws that read it are done.
class InstanceBuffer {
public:
    // Moves to the next buffer of the ring and fills it; leaves it bound to GL_ARRAY_BUFFER.
    void Fill(const void* data, std::size_t bytes);
    void Bind() const { glBindBuffer(GL_ARRAY_BUFFER, mIds[mAt]); }
    void Release();

private:
    static constexpr int kRing = 4;
    GLuint mIds[kRing] = {};
    std::size_t mBytes[kRing] = {};
    int mAt = 0;
};

class MeshCache {
public:
    const GpuMesh& For(const Mesh& mesh);
    // Mesh `index` of a terrain's tiles (`objectId`, their `generation`).
    const GpuMesh& ForTile(std::uint64_t objectId, std::uint64_t generation, std::uint32_t index, const Mesh& mesh);
    // Around a frame: terrains not kept in it give their buffers back at its end.
    void BeginFrame();
    void KeepTerrain(std::uint64_t objectId);
    void EndFrame();
    // Gives everything back (the context must still be current).
    void Release();

private:
    struct TerrainEntry {
        std::uint64_t objectId = 0;
        std::uint64_t generation = 0;
        std::vector<GpuMesh> tiles;
        bool seen = false;
    };
    std::unordered_map<const Mesh*, GpuMesh> mMeshes;
    std::vector<TerrainEntry> mTerrains;
};

// Gives the bound texture the storage and sampling of a camera's target: RGBA, `width` x
// `height`, filtered, one level, clamped. The UI's warm-up draws one too, since the driver builds
// a shader variant per kind of texture sampled.
void ShapeTargetTexture(int width, int height);

struct Target {
    // Drawn into `texture`; the UI samples `shown`, a copy made by TargetCache::Publish.
    GLuint fbo = 0, texture = 0, depth = 0, shown = 0;
    int width = 0, height = 0;
    bool failed = false;  // the driver refused this size; not tried again until it changes
};

class TargetCache {
public:
    // The camera's target at its size, made or remade as needed; nullptr when it cannot be had.
    Target* For(const Camera& camera);
    // The texture that shows a target's last published picture, by name, or 0.
    GLuint Texture(std::string_view name) const;
    // Copies what was drawn into `target` to the texture that shows it. On a software rasteriser
    // sampling a texture that was drawn into makes it finish the screen's drawing first, in the
    // middle of the frame; the copy, made on the processor, was never drawn into.
    void Publish(const Target& target);
    void Release();

private:
    std::map<std::string, Target, std::less<>> mTargets;
    std::vector<std::uint8_t> mPixels;  // Publish's scratch
};

}  // namespace engine::gl

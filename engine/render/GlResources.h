#pragma once
// What the OpenGL backend keeps on the GPU between frames: meshes (library meshes by address,
// for they live for the run; terrains by their object, rebuilt when their field is) and the
// render targets of cameras that draw into textures.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/GlCommon.h"

namespace engine {
class Camera;
class Mesh;
class Terrain;
}

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    int revision = -1;       // the mesh's revision when uploaded
};

void Upload(GpuMesh& gpu, const Mesh& mesh);
void Release(GpuMesh& gpu);

class MeshCache {
public:
    const GpuMesh& For(const Mesh& mesh);
    const GpuMesh& ForTerrain(const Terrain& terrain);
    // Around a frame: terrains not drawn in it give their buffers back at its end.
    void BeginFrame();
    void EndFrame();
    // Gives everything back (the context must still be current).
    void Release();

private:
    struct TerrainEntry {
        std::uint64_t objectId = 0;
        int revision = -1;
        GpuMesh mesh;
        bool seen = false;
    };
    std::unordered_map<const Mesh*, GpuMesh> mMeshes;
    std::vector<TerrainEntry> mTerrains;
};

struct Target {
    GLuint fbo = 0, texture = 0, depth = 0;
    int width = 0, height = 0;
    bool failed = false;     // the driver refused this size; not tried again until it changes
};

class TargetCache {
public:
    // The camera's target at its size, made or remade as needed; nullptr when it cannot be had.
    Target* For(const Camera& camera);
    // The colour texture of a target by name, or 0.
    GLuint Texture(std::string_view name) const;
    void Release();

private:
    std::map<std::string, Target, std::less<>> mTargets;
};

}  // namespace engine::gl

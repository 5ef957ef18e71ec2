/*
 * Puts meshes, instance data and camera pictures into OpenGL objects and keeps them so that later
 * frames reuse them. A library mesh is uploaded again when its revision changes, a terrain tile
 * when its generation does. Instance data goes through InstanceBuffer::Fill, and PointInstances
 * then aims the vertex array at it, so the mesh's vertex array and the instance buffer must both
 * be bound by then. A camera draws into one texture of its target, and Publish copies the result
 * into the second one, which Texture hands out.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// Works for a first upload and for a changed mesh alike: the GL names are made once, and
// glBufferData replaces what they hold.
void Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to happen while gpu.vao is bound; a draw
    // then finds its indices by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    if (mesh.flat) {
        // A faceted face takes its values from its leading corner (Mesh::flat), and OpenGL ES can
        // only take them from the last: each face's corners are turned once so that it comes last
        // (the winding stays), on every platform alike.
        std::vector<std::uint32_t> turned(mesh.indices.size());
        // Corners 4, 5, 6 become 5, 6, 4: the leading corner 4 now comes last and the face still
        // runs the same way round.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            turned[i] = mesh.indices[i + 1];
            turned[i + 1] = mesh.indices[i + 2];
            turned[i + 2] = mesh.indices[i];
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(turned.size() * sizeof(std::uint32_t)), turned.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // The instance attributes are enabled and set to advance once per instance, but get no
    // pointers yet: PointInstances must supply them before a draw.
    for (GLuint at = 3; at <= 10; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
    gpu.count = GLsizei(mesh.indices.size());
    gpu.revision = mesh.revision;
}

void Release(GpuMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    // Back to the defaults, so that a second call returns at once and the revision is -1 again.
    gpu = {};
}

// A new entry starts at revision -1, which differs from a mesh's revision counted from 0 and so
// triggers the first upload. The map does not move its values when it grows, so the reference
// holds until Release.
const GpuMesh& MeshCache::For(const Mesh& mesh) {
    GpuMesh& gpu = mMeshes[&mesh];
    if (gpu.revision != mesh.revision) Upload(gpu, mesh);
    return gpu;
}

// The starting instance is folded into the pointers' offsets: with `first` at 10, they begin 10 *
// sizeof(DrawInstance) bytes into the buffer, and the draw itself counts from 0.
void PointInstances(std::size_t first) {
    const std::size_t base = first * sizeof(DrawInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    // A matrix takes one attribute per column of 16 bytes: column 2 of the model goes to attribute
    // 5, 32 bytes into that matrix.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              at(offsetof(DrawInstance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              at(offsetof(DrawInstance, normal) + c * 16));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance), at(offsetof(DrawInstance, color)));
}

void InstanceBuffer::Fill(const void* data, std::size_t bytes) {
    mAt = (mAt + 1) % kRing;
    if (!mIds[mAt]) glGenBuffers(1, &mIds[mAt]);
    glBindBuffer(GL_ARRAY_BUFFER, mIds[mAt]);
    // Growth at least doubles: with 1000 bytes held, asking for 1100 gives 2000, and asking for
    // 5000 gives 5000.
    if (bytes > mBytes[mAt]) {
        // Every buffer of the ring at once: the next frames then find theirs large enough, and a
        // level's first frames (or the warm-up's) pay for the growth, not frames in play.
        const std::size_t size = std::max(bytes, mBytes[mAt] * 2);
        for (int i = 0; i < kRing; ++i) {
            if (!mIds[i]) glGenBuffers(1, &mIds[i]);
            glBindBuffer(GL_ARRAY_BUFFER, mIds[i]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), nullptr, GL_STREAM_DRAW);
            mBytes[i] = size;
        }
        // The loop left the ring's last buffer bound, and the data must go into the current one.
        glBindBuffer(GL_ARRAY_BUFFER, mIds[mAt]);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void InstanceBuffer::Release() {
    for (int i = 0; i < kRing; ++i) {
        if (mIds[i]) glDeleteBuffers(1, &mIds[i]);
        mIds[i] = 0;
        mBytes[i] = 0;
    }
}

// The reference points into a vector that a later call may grow, so use it before asking for
// another tile.
const GpuMesh& MeshCache::ForTile(std::uint64_t objectId, std::uint64_t generation, std::uint32_t index,
                                  const Mesh& mesh) {
    auto it = std::find_if(mTerrains.begin(), mTerrains.end(),
                           [&](const TerrainEntry& e) { return e.objectId == objectId; });
    if (it == mTerrains.end()) {
        mTerrains.push_back({objectId, generation, {}, false});
        it = mTerrains.end() - 1;
    }
    it->seen = true;
    // A new generation drops the terrain's tiles together, and they come back one by one as they
    // are asked for.
    if (it->generation != generation) {
        for (GpuMesh& g : it->tiles) gl::Release(g);
        it->tiles.clear();
        it->generation = generation;
    }
    // Tiles may be asked for in any order: index 5 on an empty list makes six slots, and the five
    // others stay without buffers until their turn.
    if (it->tiles.size() <= index) it->tiles.resize(index + 1);
    GpuMesh& gpu = it->tiles[index];
    if (!gpu.vao) Upload(gpu, mesh);
    return gpu;
}

void MeshCache::BeginFrame() {
    for (auto& t : mTerrains) t.seen = false;
}

void MeshCache::KeepTerrain(std::uint64_t objectId) {
    for (auto& t : mTerrains)
        if (t.objectId == objectId) t.seen = true;
}

void MeshCache::EndFrame() {
    for (std::size_t i = 0; i < mTerrains.size();) {
        if (mTerrains[i].seen) {
            // Advances past kept entries alone, since after an erase the next entry has moved into
            // place i.
            ++i;
            continue;
        }
        for (GpuMesh& g : mTerrains[i].tiles) gl::Release(g);
        mTerrains.erase(mTerrains.begin() + std::ptrdiff_t(i));
    }
}

void MeshCache::Release() {
    for (auto& [mesh, gpu] : mMeshes) gl::Release(gpu);
    for (auto& t : mTerrains)
        for (GpuMesh& g : t.tiles) gl::Release(g);
    mMeshes.clear();
    mTerrains.clear();
}

void ShapeTargetTexture(int width, int height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps, and with one level the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Target* TargetCache::For(const Camera& camera) {
    const int w = std::clamp(camera.targetWidth, 1, 4096), h = std::clamp(camera.targetHeight, 1, 4096);
    auto it = mTargets.find(camera.targetTexture);
    if (it == mTargets.end()) it = mTargets.emplace(camera.targetTexture, Target{}).first;
    Target& t = it->second;
    // Sizes are clamped to at least 1, so a new target, still 0 x 0, does not match here and gets
    // built. A size that failed matches too and gives nullptr without another try or log line.
    if (t.width == w && t.height == h) return t.failed ? nullptr : &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.texture);
        glGenTextures(1, &t.shown);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.shown);
    ShapeTargetTexture(w, h);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    ShapeTargetTexture(w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.failed = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (t.failed) {
        Log("render: cannot draw into texture \"" + camera.targetTexture + "\" of " + std::to_string(w) + "x" +
            std::to_string(h));
        return nullptr;
    }
    return &t;
}

GLuint TargetCache::Texture(std::string_view name) const {
    auto it = mTargets.find(name);
    return it == mTargets.end() || it->second.failed ? 0 : it->second.shown;
}

void TargetCache::Publish(const Target& target) {
    mPixels.resize(std::size_t(target.width) * std::size_t(target.height) * 4);
    // Publish may run while another framebuffer is bound for reading, so that binding is saved
    // here and put back after the read.
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindTexture(GL_TEXTURE_2D, target.shown);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TargetCache::Release() {
    for (auto& [name, t] : mTargets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
        glDeleteTextures(1, &t.shown);
        glDeleteRenderbuffers(1, &t.depth);
    }
    mTargets.clear();
}

}  // namespace engine::gl

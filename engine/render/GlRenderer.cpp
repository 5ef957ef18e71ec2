// The OpenGL 3.3 core backend: each camera's view of the scene, then the UI.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlCommon.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlUi.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/scene/Terrain.h"

namespace engine {

namespace {

using namespace gl;

// GL names and index count of one uploaded mesh. A zero vao means nothing has been made yet, which
// is what Upload and Release test. The revision starts at -1 so that a fresh entry differs from a
// mesh whose revision is 0 or more.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    int revision = -1;
};

// Found by object id, with a revision of its own that is compared with Terrain::Revision(). The
// one inside mesh comes from the temporary Mesh that was uploaded and says nothing about the
// terrain.
struct TerrainEntry {
    std::uint64_t objectId = 0;
    int revision = -1;
    GpuMesh mesh;
    bool seen = false;
};

// The size is stored only once the framebuffer has proved complete, so a matching size together
// with a non-zero fbo means the target is ready to draw into.
struct Target {
    GLuint fbo = 0, texture = 0, depth = 0;
    int width = 0, height = 0;
};

// The attribute pointers set in Init read this layout through offsetof and sizeof. A change of a
// member's type or component count must be matched there.
struct FxVertex {
    Vec3 position;
    float u, v;
    std::uint32_t color;
};

// The six planes of a view, each (a, b, c, d) with a point inside where a x + b y + c z + d >= 0.
struct Frustum {
    float p[6][4];
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So each plane
    // is row 3 plus or minus row i: for i = 0, slot 0 holds w + x >= 0 and slot 1 holds w - x >=
    // 0.
    static Frustum From(const Mat4& m) {
        Frustum f;
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float sign = s ? -1.0f : 1.0f;
                for (int k = 0; k < 4; ++k) f.p[i * 2 + s][k] = m.At(3, k) + sign * m.At(i, k);
            }
        // Unit normals make the plane equation a true distance, which Sees compares with a radius.
        // For example (0, 0, 2, 6) becomes (0, 0, 1, 3). A plane with a zero normal is left as it
        // is, to avoid dividing by zero.
        for (auto& plane : f.p) {
            float l = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (l > 0)
                for (float& v : plane) v /= l;
        }
        return f;
    }
    // Errs towards drawing: a sphere is dropped only when it lies wholly behind one plane, so one
    // near a corner of the view may pass though it is not visible. At distance -1 a radius of 2 is
    // kept and a radius of 0.5 is dropped.
    bool Sees(Vec3 c, float r) const {
        for (auto& plane : p)
            if (plane[0] * c.x + plane[1] * c.y + plane[2] * c.z + plane[3] < -r) return false;
        return true;
    }
};

// The light of the scene this frame: its sun and sky, or the defaults.
struct Environment {
    Vec3 sunDir;
    Color sunColor, ambient, groundAmbient, fogColor, top;
    float fogDensity = 0;
    bool night = false;
};

constexpr Color kWater{0.18f, 0.36f, 0.48f, 0.78f};

// Init must succeed before Draw, and a GL context must be current for both and for the destructor.
// The scratch vectors are members so that their capacity carries over from frame to frame, while
// their contents are rebuilt for each use.
class GlRenderer final : public Renderer, public TextureLookup {
public:
    bool Init(const RenderSettings& settings, std::string& error);
    ~GlRenderer() override;
    void Draw(World& world, int width, int height) override;
    bool ReadPixels(Picture& out) override;
    void Finish() override { glFinish(); }
    // The UI painter's way to a camera's picture, as Draw hands it this object. The transparent
    // std::less<> lets a string_view be looked up without building a string. The result is 0 when
    // no target has that name.
    GLuint TargetTexture(std::string_view name) const override {
        auto it = mTargets.find(name);
        return it == mTargets.end() ? 0 : it->second.texture;
    }

private:
    Environment Light(World& world) const;
    void DrawCamera(World& world, Camera& camera, int width, int height, const Environment& env);
    void DrawSky(const Camera& camera, float aspect, const Environment& env);
    void DrawMesh(const GpuMesh& mesh, const Mat4& model, Quat rotation, Vec3 scale, Color tint);
    void DrawEffects(World& world, const Camera& camera, const Mat4& viewProj, const Environment& env);
    GpuMesh& MeshFor(const Mesh& mesh);
    GpuMesh& TerrainMeshFor(const Terrain& terrain);
    Target* TargetFor(const Camera& camera);
    static void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Release(GpuMesh& gpu);

    Program mLit, mSky, mFxProgram;
    // Uniform locations of the lit program. Init fills this struct, and the two after it, by
    // position; the members are all GLint, so a changed order would compile and silently send
    // values to the wrong uniforms.
    struct {
        GLint model, viewProj, normal, tint, sunDir, sunColor, ambient, groundAmbient, eye, fogColor, fogDensity;
    } mL{};
    struct {
        GLint right, up, forward, tan, top, horizon, sunDir, sunColor, night;
    } mS{};
    struct {
        GLint viewProj, eye, fogColor, fogDensity;
    } mF{};
    // A core profile context draws nothing without a vertex array bound, so the sky, which has no
    // vertex attributes, uses mEmptyVao.
    GLuint mEmptyVao = 0, mFxVao = 0, mFxVbo = 0;
    // Bytes allocated for mFxVbo so far, not the bytes used by the last draw.
    std::size_t mFxBytes = 0;
    GpuMesh mWaterPlane;
    // Keyed by address, with entries kept until the destructor. References from MeshFor stay valid
    // as others are added, because unordered_map does not move its elements.
    std::unordered_map<const Mesh*, GpuMesh> mMeshes;
    // A vector, so adding or erasing an entry can invalidate a reference from TerrainMeshFor.
    // DrawCamera uses each one at once and does not keep it.
    std::vector<TerrainEntry> mTerrains;
    std::map<std::string, Target, std::less<>> mTargets;
    std::vector<FxVertex> mFxVertices;
    std::vector<Camera*> mScreenCameras;
    std::vector<MeshRenderer*> mSeeThrough;
    UiPainter mUi;
    // Size of the last Draw, at least 1 by 1 after it. Zero until then, which makes ReadPixels
    // refuse.
    int mWidth = 0, mHeight = 0;
};

bool GlRenderer::Init(const RenderSettings& settings, std::string& error) {
    // epoxy packs the version as major * 10 + minor, so 3.3 is 33, and a context of 21 is reported
    // as 2.1.
    if (epoxy_gl_version() < 33) {
        error = "render: OpenGL 3.3 is needed, this context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    // The chain stops at the first step that fails, before any of the buffers below are made.
    if (!mLit.Build(kLitVertex, kLitFragment, "lit", error) || !mSky.Build(kSkyVertex, kSkyFragment, "sky", error) ||
        !mFxProgram.Build(kFxVertex, kFxFragment, "effects", error) || !mUi.Init(settings.fontFile, error))
        return false;
    mL = {mLit.Uniform("uModel"), mLit.Uniform("uViewProj"), mLit.Uniform("uNormal"), mLit.Uniform("uTint"),
          mLit.Uniform("uSunDir"), mLit.Uniform("uSunColor"), mLit.Uniform("uAmbient"), mLit.Uniform("uGroundAmbient"),
          mLit.Uniform("uEye"), mLit.Uniform("uFogColor"), mLit.Uniform("uFogDensity")};
    mS = {mSky.Uniform("uRight"), mSky.Uniform("uUp"), mSky.Uniform("uForward"), mSky.Uniform("uTan"),
          mSky.Uniform("uTop"), mSky.Uniform("uHorizon"), mSky.Uniform("uSunDir"), mSky.Uniform("uSunColor"),
          mSky.Uniform("uNight")};
    mF = {mFxProgram.Uniform("uViewProj"), mFxProgram.Uniform("uEye"), mFxProgram.Uniform("uFogColor"),
          mFxProgram.Uniform("uFogDensity")};

    glGenVertexArrays(1, &mEmptyVao);
    glGenVertexArrays(1, &mFxVao);
    glGenBuffers(1, &mFxVbo);
    // The vertex array records which buffer each attribute reads at the moment
    // glVertexAttribPointer is called, so both must be bound first. Drawing later needs only
    // mFxVao.
    glBindVertexArray(mFxVao);
    glBindBuffer(GL_ARRAY_BUFFER, mFxVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalized bytes: the shader receives 0 to 255 as 0.0 to 1.0, which keeps a colour at four
    // bytes a vertex.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);

    // One plane serves every terrain; DrawCamera moves and stretches it to each one's water.
    MeshRecipe plane{"water", {MeshPart{Shape::Plane, {}, {}, {1, 1, 1}, {1, 1, 1, 1}}}};
    Upload(mWaterPlane, BuildMesh(plane));
    mFxVertices.reserve(8192);
    mScreenCameras.reserve(8);
    mSeeThrough.reserve(64);
    mTerrains.reserve(4);
    return true;
}

// Must run while the context is still current. GL ignores deletes of name 0, so the buffers and
// arrays that a failed Init did not reach do no harm here.
GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : mMeshes) Release(gpu);
    for (auto& t : mTerrains) Release(t.mesh);
    for (auto& [name, t] : mTargets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
        glDeleteRenderbuffers(1, &t.depth);
    }
    Release(mWaterPlane);
    glDeleteVertexArrays(1, &mEmptyVao);
    glDeleteVertexArrays(1, &mFxVao);
    glDeleteBuffers(1, &mFxVbo);
    mLit.Release();
    mSky.Release();
    mFxProgram.Release();
    mUi.Release();
}

// Makes the GL names on first use and afterwards refills the same ones, so a changed mesh keeps
// its vao. The vertex data is copied by glBufferData, so the Mesh may be a temporary, as it is for
// terrains.
void GlRenderer::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // Bound before the index buffer, because the element array binding is stored in the vertex
    // array. The unbinding at the end keeps later index buffer calls from altering this mesh.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    gpu.count = GLsizei(mesh.indices.size());
    gpu.revision = mesh.revision;
}

// Resetting to the defaults makes a second call a no-op and sets the revision back to -1, so that
// the entry would be uploaded again if reused.
void GlRenderer::Release(GpuMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    gpu = {};
}

GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = mMeshes[&mesh];
    if (gpu.revision != mesh.revision) Upload(gpu, mesh);
    return gpu;
}

// Finds or adds the entry and rebuilds the mesh only when the terrain's revision has moved.
// Calling it also marks the terrain as drawn this frame, without which Draw would free its
// buffers.
GpuMesh& GlRenderer::TerrainMeshFor(const Terrain& terrain) {
    const std::uint64_t id = terrain.GetObject().Id();
    auto it = std::find_if(mTerrains.begin(), mTerrains.end(), [&](const TerrainEntry& e) { return e.objectId == id; });
    if (it == mTerrains.end()) {
        mTerrains.push_back({id, -1, {}, false});
        it = mTerrains.end() - 1;
    }
    it->seen = true;
    if (it->revision != terrain.Revision()) {
        // Turns the world water level into a height above the terrain's own origin: level 12 with
        // the object at y = 10 gives 2.
        float water = terrain.waterLevel - terrain.GetObject().Position().y;
        Mesh m = BuildTerrainMesh(terrain.Field(), terrain.grass, terrain.rock, water);
        Upload(it->mesh, m);
        it->revision = terrain.Revision();
    }
    return it->mesh;
}

// Returns the target under the camera's texture name, remade when its clamped size differs, or
// nullptr when the framebuffer is incomplete. It may leave another framebuffer bound, so the
// caller binds the one it wants afterwards.
Target* GlRenderer::TargetFor(const Camera& camera) {
    const int w = std::clamp(camera.targetWidth, 1, 4096), h = std::clamp(camera.targetHeight, 1, 4096);
    auto it = mTargets.find(camera.targetTexture);
    if (it == mTargets.end()) it = mTargets.emplace(camera.targetTexture, Target{}).first;
    Target& t = it->second;
    if (t.fbo && t.width == w && t.height == h) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.texture);
        glGenRenderbuffers(1, &t.depth);
    }
    // A resize gives new storage to the same texture name, so the name that TargetTexture returns
    // does not change with the size.
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. This texture has only level 0 and would count
    // as incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Drops the whole entry, so the next call starts again from nothing and TargetTexture answers
    // 0 for this name. After the erase, t must not be touched.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log("render: cannot draw into texture \"" + camera.targetTexture + "\"");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
        glDeleteRenderbuffers(1, &t.depth);
        mTargets.erase(it);
        return nullptr;
    }
    t.width = w;
    t.height = h;
    return &t;
}

// Only the first sky and the first light count; others in the scene are ignored. Draw calls it
// once, so all cameras of a frame share the result.
Environment GlRenderer::Light(World& world) const {
    const RenderScene& scene = world.GetRenderScene();
    const Sky& sky = scene.Skies().empty() ? Sky::Default() : *scene.Skies().front();
    Environment env;
    if (!scene.Lights().empty()) {
        // Qualified because inside this class the plain name Light means the method.
        const engine::Light& sun = *scene.Lights().front();
        // Intensity is folded into the colour, which may therefore exceed 1: a red of 0.5 at
        // intensity 3 gives 1.5.
        float k = std::clamp(sun.intensity, 0.0f, 8.0f);
        env.sunDir = sun.Direction();
        env.sunColor = {sun.color.r * k, sun.color.g * k, sun.color.b * k, 1};
    } else {
        env.sunDir = Quat::Euler(50, 30, 0) * Vec3::Forward();
        env.sunColor = {1.0f, 0.96f, 0.86f, 1};
    }
    // A direction with almost no length cannot be normalized, so the light falls back to pointing
    // straight down.
    if (env.sunDir.SqrLength() < 1e-6f) env.sunDir = {0, -1, 0};
    env.ambient = sky.ambientColor;
    // Light from below is darker and slightly warmer than from above: an ambient of 0.4 grey gives
    // 0.22, 0.20, 0.18.
    env.groundAmbient = {sky.ambientColor.r * 0.55f, sky.ambientColor.g * 0.5f, sky.ambientColor.b * 0.45f, 1};
    // Fog takes the horizon colour, and DrawSky uses the same field for its horizon, so distant
    // things fade into the sky behind them.
    env.fogColor = sky.horizonColor;
    env.top = sky.topColor;
    env.fogDensity = sky.fog ? std::max(sky.fogDensity, 0.0f) : 0.0f;
    env.night = sky.night;
    return env;
}

void GlRenderer::Draw(World& world, int width, int height) {
    // At least 1, since DrawCamera divides the width by the height.
    mWidth = std::max(width, 1);
    mHeight = std::max(height, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, mWidth, mHeight);
    // glClear obeys the depth mask, so the depth buffer would keep its old values if the mask had
    // been left off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Environment env = Light(world);
    const RenderScene& scene = world.GetRenderScene();
    // Cleared before any camera draws and set by TerrainMeshFor. A terrain counts as seen if at
    // least one camera draws its layer, and is freed at the end of the frame otherwise.
    for (auto& t : mTerrains) t.seen = false;
    // Cameras that draw into textures go first, so that this frame's UI shows their pictures.
    mScreenCameras.clear();
    for (Camera* c : scene.Cameras()) {
        if (c->targetTexture.empty()) {
            mScreenCameras.push_back(c);
            continue;
        }
        if (Target* t = TargetFor(*c)) {
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
            DrawCamera(world, *c, t->width, t->height, env);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Low depth first; equal depths keep creation order.
    for (std::size_t i = 1; i < mScreenCameras.size(); ++i)
        for (std::size_t j = i; j > 0 && mScreenCameras[j]->depth < mScreenCameras[j - 1]->depth; --j)
            std::swap(mScreenCameras[j], mScreenCameras[j - 1]);
    for (Camera* c : mScreenCameras) DrawCamera(world, *c, mWidth, mHeight, env);

    // Terrains that left the scene give their buffers back.
    for (std::size_t i = 0; i < mTerrains.size();) {
        // The index does not advance after an erase, because the next entry has moved into this
        // place.
        if (mTerrains[i].seen) { ++i; continue; }
        Release(mTerrains[i].mesh);
        mTerrains.erase(mTerrains.begin() + std::ptrdiff_t(i));
    }
    mUi.Draw(world, mWidth, mHeight, *this);
}

void GlRenderer::DrawSky(const Camera& camera, float aspect, const Environment& env) {
    const Object& o = camera.GetObject();
    const Quat r = o.Rotation();
    // Half the height of the view at distance 1. A field of view of 60 gives tan 30 = 0.577, and
    // an aspect of 16:9 makes the half width 1.026. The clamp keeps the half angle below 90
    // degrees, where the tangent has no bound.
    const float t = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
    // At the far plane, behind everything drawn so far; writes no depth.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, the same as the far plane, so a strict less-than test would reject the
    // sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    mSky.Use();
    SetVec3(mS.right, r * Vec3::Right());
    SetVec3(mS.up, r * Vec3::Up());
    SetVec3(mS.forward, r * Vec3::Forward());
    glUniform2f(mS.tan, t * aspect, t);
    SetColor3(mS.top, env.top);
    SetColor3(mS.horizon, env.fogColor);
    SetVec3(mS.sunDir, env.sunDir);
    SetColor3(mS.sunColor, env.sunColor);
    glUniform1i(mS.night, env.night ? 1 : 0);
    glBindVertexArray(mEmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Expects the lit program in use with its per-camera uniforms set; sends only what differs for
// each mesh.
void GlRenderer::DrawMesh(const GpuMesh& mesh, const Mat4& model, Quat rotation, Vec3 scale, Color tint) {
    // Normals take the inverse scale, so that stretched shapes still light correctly.
    auto inv = [](float s) { return std::abs(s) > 1e-6f ? 1 / s : 0.0f; };
    // Columns of the rotation times the inverse scale. Stretching x by 2 turns the normal (1, 1,
    // 0) into (0.5, 1, 0), still at right angles to the slope, which went from (1, -1, 0) to (2,
    // -1, 0). An axis flattened to nearly zero gives 0 instead of a huge number.
    Vec3 cols[3] = {rotation * Vec3{inv(scale.x), 0, 0}, rotation * Vec3{0, inv(scale.y), 0}, rotation * Vec3{0, 0, inv(scale.z)}};
    float normal[9] = {cols[0].x, cols[0].y, cols[0].z, cols[1].x, cols[1].y, cols[1].z, cols[2].x, cols[2].y, cols[2].z};
    SetMat4(mL.model, model);
    glUniformMatrix3fv(mL.normal, 1, GL_FALSE, normal);
    SetColor4(mL.tint, tint);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

// Draws one camera's view into whichever framebuffer is bound. Solid things come first and fill
// the depth buffer; the sky and the blended things are then tested against it.
void GlRenderer::DrawCamera(World& world, Camera& camera, int width, int height, const Environment& env) {
    const float aspect = float(width) / float(height);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    // Skybox and Depth clear the same here; they part below, where only Skybox draws a sky over
    // the open pixels. Nothing keeps the depth of earlier cameras too, so their solid things can
    // still hide this camera's.
    switch (camera.clearFlags) {
        case CameraClear::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    const Vec3 eye = camera.GetObject().Position();
    // Applies the view first, then the projection. As the matrix starts from world space, the
    // frustum planes taken from it are in world space too, and can be tested against world
    // centres.
    const Mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Frustum frustum = Frustum::From(viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces are the clockwise ones, the opposite of GL's default.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    mLit.Use();
    SetMat4(mL.viewProj, viewProj);
    SetVec3(mL.sunDir, env.sunDir);
    SetColor3(mL.sunColor, env.sunColor);
    SetColor3(mL.ambient, env.ambient);
    SetColor3(mL.groundAmbient, env.groundAmbient);
    SetVec3(mL.eye, eye);
    SetColor3(mL.fogColor, env.fogColor);
    glUniform1f(mL.fogDensity, env.fogDensity);

    const RenderScene& scene = world.GetRenderScene();
    // Terrains are not tested against the frustum, and are drawn by position alone, without the
    // object's rotation or scale.
    for (Terrain* t : scene.Terrains()) {
        const Object& o = t->GetObject();
        if (!camera.DrawsLayer(o.layer)) continue;
        DrawMesh(TerrainMeshFor(*t), Mat4::FromTRS(o.Position(), Quat::Identity(), Vec3::One()), Quat::Identity(),
                 Vec3::One(), {1, 1, 1, 1});
    }
    mSeeThrough.clear();
    for (MeshRenderer* r : scene.MeshRenderers()) {
        const Object& o = r->GetObject();
        const Mesh* mesh = r->Resolved();
        if (!mesh || !camera.DrawsLayer(o.layer) || r->color.a <= 0.002f) continue;
        const Mat4 model = WorldMatrix(o);
        const Vec3 scale = WorldScale(o);
        // The bounding sphere grows by the largest axis so that it still encloses the mesh: radius
        // 0.5 under scale (1, 3, 2) becomes 1.5. Absolute values keep mirrored, negative scales
        // from shrinking it.
        const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        if (!frustum.Sees(model.TransformPoint(mesh->Center()), mesh->Radius() * grow)) continue;
        // Put off until after the sky, which would otherwise paint over it where nothing solid
        // lies behind, as blended things write no depth.
        if (r->color.a < 0.999f) { mSeeThrough.push_back(r); continue; }
        DrawMesh(MeshFor(*mesh), model, o.Rotation(), scale, r->color);
    }

    // The sky after the solid things, so that only the pixels they left open are shaded.
    if (camera.clearFlags == CameraClear::Skybox) {
        DrawSky(camera, aspect, env);
        // DrawSky switched programs. The lit uniforms set above are still there, since GL keeps
        // them with the program.
        mLit.Use();
    }

    // See-through things: water, faded meshes, then the effects, none writing depth.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a target texture stays opaque: alpha 0.5 over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Lets the flat water plane be seen from below as well as from above.
    glDisable(GL_CULL_FACE);
    for (Terrain* t : scene.Terrains()) {
        const Object& o = t->GetObject();
        // Water no higher than the lowest ground would be hidden under the terrain, so it is
        // skipped.
        if (!camera.DrawsLayer(o.layer) || t->waterLevel <= o.Position().y + t->Field().MinHeight()) continue;
        Vec3 at = o.Position();
        at.y = t->waterLevel;
        Vec3 size{t->size, 1, t->size};
        DrawMesh(mWaterPlane, Mat4::FromTRS(at, Quat::Identity(), size), Quat::Identity(), size, kWater);
    }
    for (MeshRenderer* r : mSeeThrough) {
        const Object& o = r->GetObject();
        DrawMesh(MeshFor(*r->Resolved()), WorldMatrix(o), o.Rotation(), WorldScale(o), r->color);
    }
    DrawEffects(world, camera, viewProj, env);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Gathers lines and particles as world-space triangles and sends them in one draw call. It relies
// on the blending, depth and culling state that DrawCamera has just set.
void GlRenderer::DrawEffects(World& world, const Camera& camera, const Mat4& viewProj, const Environment& env) {
    const RenderScene& scene = world.GetRenderScene();
    const Object& eyeObject = camera.GetObject();
    const Vec3 eye = eyeObject.Position();
    const Quat eyeRotation = eyeObject.Rotation();
    const Vec3 right = eyeRotation * Vec3::Right(), up = eyeRotation * Vec3::Up();
    mFxVertices.clear();
    // Two triangles a b c, a c d; round specks carry their corner's uv for the mask.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, std::uint32_t color, bool round) {
        auto uv = [&](float u, float v) { return round ? Vec2{u, v} : Vec2{0.5f, 0.5f}; };
        Vec2 ta = uv(0, 0), tb = uv(1, 0), tc = uv(1, 1), td = uv(0, 1);
        mFxVertices.push_back({a, ta.x, ta.y, color});
        mFxVertices.push_back({b, tb.x, tb.y, color});
        mFxVertices.push_back({c, tc.x, tc.y, color});
        mFxVertices.push_back({a, ta.x, ta.y, color});
        mFxVertices.push_back({c, tc.x, tc.y, color});
        mFxVertices.push_back({d, td.x, td.y, color});
    };
    auto mixColor = [](Color a, Color b, float t) {
        return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    };
    for (LineRenderer* line : scene.Lines()) {
        if (!camera.DrawsLayer(line->GetObject().layer) || line->positions.size() < 2) continue;
        const std::size_t n = line->positions.size();
        // The whole length is needed first, so that width and colour change by distance and not by
        // point number. Points at 0, 1 and 4 get fractions 0, 0.25 and 1; a width going from 2 to
        // 0 is then 1.5 at the middle point.
        float total = 0;
        for (std::size_t i = 1; i < n; ++i) total += Distance(line->WorldPoint(i - 1), line->WorldPoint(i));
        float along = 0;
        for (std::size_t i = 1; i < n; ++i) {
            Vec3 p0 = line->WorldPoint(i - 1), p1 = line->WorldPoint(i);
            float len = Distance(p0, p1);
            // When all points coincide there is no length to divide by, so each segment runs from
            // 0 to 1.
            float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + len) / total : 1;
            along += len;
            // Ribbons turn to face the eye.
            Vec3 side = Cross(p1 - p0, (p0 + p1) * 0.5f - eye).Normalized();
            Vec3 s0 = side * (Lerp(line->startWidth, line->endWidth, t0) * 0.5f);
            Vec3 s1 = side * (Lerp(line->startWidth, line->endWidth, t1) * 0.5f);
            auto c0 = PackColor(mixColor(line->startColor, line->endColor, t0));
            auto c1 = PackColor(mixColor(line->startColor, line->endColor, t1));
            mFxVertices.push_back({p0 - s0, 0.5f, 0.5f, c0});
            mFxVertices.push_back({p1 - s1, 0.5f, 0.5f, c1});
            mFxVertices.push_back({p1 + s1, 0.5f, 0.5f, c1});
            mFxVertices.push_back({p0 - s0, 0.5f, 0.5f, c0});
            mFxVertices.push_back({p1 + s1, 0.5f, 0.5f, c1});
            mFxVertices.push_back({p0 + s0, 0.5f, 0.5f, c0});
        }
    }
    for (ParticleEmitter* e : scene.Emitters()) {
        if (!camera.DrawsLayer(e->GetObject().layer)) continue;
        const bool round = e->shape == ParticleShape::Circle;
        for (const Particle& p : e->Particles()) {
            float t = Clamp01(p.age / p.lifetime);
            float half = Lerp(e->size, e->sizeEnd, t) * 0.5f;
            // Starts from white, so a new particle shows its own tint and an old one that tint
            // multiplied by endColor.
            Color fade = mixColor({1, 1, 1, 1}, e->endColor, t);
            auto c = PackColor({p.tint.r * fade.r, p.tint.g * fade.g, p.tint.b * fade.b, p.tint.a * fade.a});
            // Squares tumble (shells, confetti); round specks need no turn.
            float angle = round ? 0.0f : p.spin * 6.2832f + p.age * (2 + p.spin * 8);
            // spin sets both the starting angle, as a fraction of a full turn, and the speed: 0.5
            // starts half a turn round and adds 2 + 0.5 * 8 = 6 radians per unit of age.
            float cs = std::cos(angle), sn = std::sin(angle);
            // The camera's right and up axes, turned by the angle and scaled to half the size, so
            // the square always faces along the camera's view.
            Vec3 ax = (right * cs + up * sn) * half, ay = (up * cs - right * sn) * half;
            quad(p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay, c, round);
        }
    }
    if (mFxVertices.empty()) return;
    mFxProgram.Use();
    SetMat4(mF.viewProj, viewProj);
    SetVec3(mF.eye, eye);
    SetColor3(mF.fogColor, env.fogColor);
    glUniform1f(mF.fogDensity, env.fogDensity);
    glBindVertexArray(mFxVao);
    glBindBuffer(GL_ARRAY_BUFFER, mFxVbo);
    const std::size_t bytes = mFxVertices.size() * sizeof(FxVertex);
    // Grows to at least double, so a slowly rising count does not reallocate each frame: with 1000
    // bytes held, a need of 1100 allocates 2000 and a need of 5000 allocates 5000. The buffer
    // never shrinks.
    if (bytes > mFxBytes) {
        mFxBytes = std::max(bytes, mFxBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mFxBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), mFxVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(mFxVertices.size()));
}

// Copies the window's framebuffer at the size of the last Draw, not a camera's target texture.
bool GlRenderer::ReadPixels(Picture& out) {
    if (mWidth <= 0 || mHeight <= 0) return false;
    glFinish();
    out.width = mWidth;
    out.height = mHeight;
    std::vector<std::uint8_t> rows(std::size_t(mWidth) * mHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL gives the bottom row first; pictures go from the top, and opaque.
    out.rgba.resize(rows.size());
    const std::size_t stride = std::size_t(mWidth) * 4;
    // With a height of 3, picture row 0 is copied from GL row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < mHeight; ++y)
        std::copy_n(&rows[std::size_t(mHeight - 1 - y) * stride], stride, &out.rgba[std::size_t(y) * stride]);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace

// Needs a current GL context. When Init fails, the half-made renderer is destroyed on return and
// the caller gets nullptr.
std::unique_ptr<Renderer> CreateGlRenderer(const RenderSettings& settings, std::string& error) {
    auto r = std::make_unique<GlRenderer>();
    if (!r->Init(settings, error)) return nullptr;
    return r;
}

}  // namespace engine

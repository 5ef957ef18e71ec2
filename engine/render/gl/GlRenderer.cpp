// The OpenGL 3.3 core backend: each camera's view of the scene, then the UI.
#include <algorithm>
#include <cmath>

#include "engine/core/Drawn.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Effects.h"
#include "engine/render/FontCache.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlImpostors.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlUi.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/render/SkyGrid.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

using namespace gl;

// The light of the scene this frame: its sun and sky, or the defaults.
struct Environment {
    Vec3 sunDir;
    Color sunColor, ambient, groundAmbient, fogColor;
    float fogDensity = 0;
    bool night = false;
};


class GlRenderer final : public Renderer, public TextureLookup {
public:
    bool Init(const RenderSettings& settings, std::string& error);
    ~GlRenderer() override;
    void Draw(World& world, int width, int height) override;
    void SetUiPointer(Vec2 position) override { mUiPointer = position; }
    void WarmUpShaders(int width, int height) override;
    bool ReadPixels(Picture& out) override;
    void Finish() override { glFinish(); }
    void Prepare(World& world) override;
    GLuint TargetTexture(std::string_view name) const override { return mTargets.Texture(name); }

private:
    bool BuildLit(std::string& error);
    bool BuildSky(std::string& error);
    void UseLit(int variant, const Mat4& viewProj, Vec3 eye, const Environment& env);
    Environment Light(World& world) const;
    void DrawCamera(World& world, Camera& camera, int width, int height, const Environment& env);
    void DrawSky(const SkyView& sky, bool night);
    void Submit(const DrawBatch& batch);
    void DrawEffects(World& world, const Camera& camera, const Mat4& viewProj, const Environment& env);

    // Lit, by index: + 1 faceted meshes (Mesh::flat), + 2 both faces lit.
    Program mLit[4], mFxProgram;
    Program mSky[3];  // by day, by night, the sun's disc
    struct {
        GLint viewProj, sunDir, sunColor, ambient, groundAmbient, eye, fogColor, fogDensity;
    } mL[4]{};
    struct {
        GLint right, up, forward, tan, top, horizon, sunDir, sunColor, grid, centre, half;
    } mS[3]{};
    struct {
        GLint viewProj, eye, fogColor, fogDensity;
    } mF{};
    GLuint mEmptyVao = 0, mSkyVao = 0, mSkyIndices = 0, mFxVao = 0, mFxVbo = 0;
    std::size_t mFxBytes = 0;
    MeshCache mMeshes;
    ImpostorAtlas mImpostors;
    InstanceBuffer mInstances;
    DrawList mList;
    TargetCache mTargets;
    SkyGrid mSkyGrid;
    std::vector<FxVertex> mFxVertices;
    std::vector<Camera*> mCameras;
    UiPainter mUi;
    Vec2 mUiPointer;
    int mWidth = 0, mHeight = 0;
};

bool GlRenderer::Init(const RenderSettings& settings, std::string& error) {
    if (ContextVersion() < kNeededVersion) {
        error = "render: OpenGL 3.3 is needed, this context has " + std::to_string(ContextVersion() / 10) + "." +
                std::to_string(ContextVersion() % 10);
        return false;
    }
    if (!BuildLit(error) || !BuildSky(error) || !mFxProgram.Build(kFxVertex, kFxFragment, "effects", error) ||
        !mImpostors.Init(DefaultFontCacheFolder(), error) || !mUi.Init(settings.fontFile, error))
        return false;
    mF = {mFxProgram.Uniform("uViewProj"), mFxProgram.Uniform("uEye"), mFxProgram.Uniform("uFogColor"),
          mFxProgram.Uniform("uFogDensity")};

    glGenVertexArrays(1, &mEmptyVao);
    // The day sky's grid: its indices change with the view (SkyGrid), at most every fine cell.
    glGenVertexArrays(1, &mSkyVao);
    glGenBuffers(1, &mSkyIndices);
    glBindVertexArray(mSkyVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mSkyIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(std::size_t(SkyGrid::kColumns) * SkyGrid::kRows * 6 * sizeof(std::uint32_t)), nullptr,
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
    glGenVertexArrays(1, &mFxVao);
    glGenBuffers(1, &mFxVbo);
    glBindVertexArray(mFxVao);
    glBindBuffer(GL_ARRAY_BUFFER, mFxVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);

    mFxVertices.reserve(8192);
    mCameras.reserve(8);
    return true;
}

bool GlRenderer::BuildLit(std::string& error) {
    const char* names[4] = {"lit", "lit, faceted", "lit, two-sided", "lit, faceted, two-sided"};
    for (int i = 0; i < 4; ++i) {
        const std::string head = std::string("#version 330 core\n#define FLAT ") + (i & 1 ? "1" : "0") +
                                 "\n#define TWO_SIDED " + (i & 2 ? "1" : "0") + "\n";
        const std::string vertex = head + kLitVertex, fragment = head + kLitFragment;
        Program& p = mLit[i];
        if (!p.Build(vertex.c_str(), fragment.c_str(), names[i], error)) return false;
        mL[i] = {p.Uniform("uViewProj"),      p.Uniform("uSunDir"), p.Uniform("uSunColor"), p.Uniform("uAmbient"),
                 p.Uniform("uGroundAmbient"), p.Uniform("uEye"),    p.Uniform("uFogColor"), p.Uniform("uFogDensity")};
    }
    return true;
}

void GlRenderer::UseLit(int variant, const Mat4& viewProj, Vec3 eye, const Environment& env) {
    const auto& u = mL[variant];
    mLit[variant].Use();
    SetMat4(u.viewProj, viewProj);
    SetVec3(u.sunDir, env.sunDir);
    SetColor3(u.sunColor, env.sunColor);
    SetColor3(u.ambient, env.ambient);
    SetColor3(u.groundAmbient, env.groundAmbient);
    SetVec3(u.eye, eye);
    SetColor3(u.fogColor, env.fogColor);
    glUniform1f(u.fogDensity, env.fogDensity);
}

bool GlRenderer::BuildSky(std::string& error) {
    const char* vertex[3] = {kDaySkyVertex, kNightSkyVertex, kSunVertex};
    const char* fragment[3] = {kDaySkyFragment, kNightSkyFragment, kSunFragment};
    const char* names[3] = {"day sky", "night sky", "sun"};
    for (int i = 0; i < 3; ++i) {
        Program& p = mSky[i];
        if (!p.Build(vertex[i], fragment[i], names[i], error)) return false;
        mS[i] = {p.Uniform("uRight"), p.Uniform("uUp"),      p.Uniform("uForward"), p.Uniform("uTan"),
                 p.Uniform("uTop"),   p.Uniform("uHorizon"), p.Uniform("uSunDir"),  p.Uniform("uSunColor"),
                 p.Uniform("uGrid"),  p.Uniform("uCentre"),  p.Uniform("uHalf")};
    }
    return true;
}

GlRenderer::~GlRenderer() {
    mMeshes.Release();
    mImpostors.Release();
    mTargets.Release();
    mInstances.Release();
    glDeleteVertexArrays(1, &mEmptyVao);
    glDeleteVertexArrays(1, &mSkyVao);
    glDeleteBuffers(1, &mSkyIndices);
    glDeleteVertexArrays(1, &mFxVao);
    glDeleteBuffers(1, &mFxVbo);
    for (Program& p : mLit) p.Release();
    for (Program& p : mSky) p.Release();
    mFxProgram.Release();
    mUi.Release();
}

Environment GlRenderer::Light(World& world) const {
    const RenderScene& scene = world.Module<engine::RenderScene>();
    const Sky& sky = SceneSky(scene);
    Environment env;
    const Sunlight sun = SceneSun(scene);
    env.sunDir = sun.direction;
    env.sunColor = sun.color;
    env.ambient = sky.ambientColor;
    env.groundAmbient = {sky.ambientColor.r * 0.55f, sky.ambientColor.g * 0.5f, sky.ambientColor.b * 0.45f, 1};
    env.fogColor = sky.horizonColor;
    env.fogDensity = sky.fog ? std::max(sky.fogDensity, 0.0f) : 0.0f;
    env.night = sky.night;
    return env;
}

void GlRenderer::Draw(World& world, int width, int height) {
    mWidth = std::max(width, 1);
    mHeight = std::max(height, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, mWidth, mHeight);
    glDepthMask(GL_TRUE);
    RenderScene& scene = world.Module<engine::RenderScene>();
    // Cameras that draw into textures go first, so that this frame's UI shows their pictures.
    OrderCameras(scene, mCameras);
    // The screen's first camera clears it itself when it draws a sky over every pixel or clears
    // to a colour; a second clear would cost a pass over the screen for nothing.
    auto onScreen = std::find_if(mCameras.begin(), mCameras.end(), [](Camera* c) { return c->targetTexture.empty(); });
    const bool covered = onScreen != mCameras.end() && ((*onScreen)->clearFlags == CameraClear::Skybox ||
                                                        (*onScreen)->clearFlags == CameraClear::SolidColor);
    if (!covered) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    const Environment env = Light(world);
    FrameRenderStats& stats = scene.Stats();
    stats.frame = world.FrameCount();
    stats.cameras.clear();
    stats.cameras.reserve(8);
    mMeshes.BeginFrame();
    for (Terrain* t : scene.Terrains()) mMeshes.KeepTerrain(t->GetObject().Id());
    for (Camera* c : mCameras) {
        if (c->targetTexture.empty()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            DrawCamera(world, *c, mWidth, mHeight, env);
        } else if (!c->DueToDraw(world.FrameCount())) {
            continue;  // its texture keeps the last picture
        } else if (Target* t = mTargets.For(*c)) {
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
            DrawCamera(world, *c, t->width, t->height, env);
            mTargets.Publish(*t);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    mMeshes.EndFrame();
    mUi.Draw(world, mWidth, mHeight, mUiPointer, *this);
}

void GlRenderer::Prepare(World& world) {
    // Texture cameras' targets first: a raw image that shows one is then no picture to make.
    RenderScene& scene = world.Module<engine::RenderScene>();
    for (Camera* c : scene.Cameras())
        if (!c->targetTexture.empty()) mTargets.For(*c);
    // The ground's tiles at every resolution: which ones a frame draws depends on where the eye goes.
    for (Terrain* t : scene.Terrains()) {
        const TerrainTiles& tiles = scene.TileCache().For(*t);
        for (std::size_t i = 0; i < tiles.Tiles().size(); ++i)
            for (int level = 0; level < TerrainTile::kLevels; ++level)
                mMeshes.ForTile(t->GetObject().Id(), tiles.Generation(),
                                std::uint32_t(i * TerrainTile::kLevels + std::size_t(level)),
                                tiles.Tiles()[i].levels[level]);
    }
    mUi.Prepare(world, *this);
    // And a frame of it, unseen (the next frame draws over all of it): the driver builds here the
    // variants of its programs this scene's states need, which a small warm-up cannot foresee
    // them all, and the rasteriser's buffers grow to this scene's size.
    // Before any frame (a level loaded first), only while the main thread would wait anyway for
    // work the first frame needs (a navigation bake), at the window's size: the context's first
    // viewport.
    int width = mWidth, height = mHeight;
    if (width <= 0 && world.WorkingAhead()) {
        GLint viewport[4]{};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
    }
    if (width > 0 && height > 0) {
        Draw(world, width, height);
        glFinish();
        // The scene has not run yet: its cameras' pictures are drawn again once it has.
        for (Camera* c : scene.Cameras()) c->RedrawNext();
    }
}

void GlRenderer::WarmUpShaders(int width, int height) {
    // A small scene with every program and state a level uses, drawn by day and by night into the
    // back buffer (the next frame clears it), so that the driver builds its shader variants now,
    // under the splash, and not in a level's first frame.
    World warm;
    Object& eye = warm.Create("Eye");
    eye.tag = "MainCamera";
    eye.Add<Camera>();
    // The same scene into a texture as well: the driver builds its variants per kind of picture
    // drawn into, and a level's mini map draws into one.
    Camera& intoTexture = eye.Add<Camera>();
    intoTexture.targetTexture = "warm-up";
    intoTexture.targetWidth = intoTexture.targetHeight = 64;
    warm.Create("Sun").Add<engine::Light>().GetObject().localRotation = Quat::Euler(50, 30, 0);
    Sky& sky = warm.Create("Sky").Add<Sky>();
    Terrain& ground = warm.Create("Ground").Add<Terrain>();
    // A level's size of ground and a crowd of shapes in front of the eye: the rasteriser's buffers
    // grow to what a level needs now, not in its first frame.
    ground.resolution = 129;
    ground.size = 256;
    ground.waterLevel = 0;
    ground.Build();
    eye.localPosition = {0, 2, 0};
    // Only with the mesh there: each renderer would warn of a missing one.
    const int crowd = MeshLibrary::Get().Find("cube") ? 2000 : 0;
    for (int i = 0; i < crowd; ++i) {
        Object& shape = warm.Create("Crowd");
        shape.localPosition = {float(i % 40) - 20, 0, float(i / 40) + 6};
        shape.Add<MeshRenderer>().mesh = "cube";
    }
    // Every prop mesh far enough to be drawn as its picture: the pictures' programs and atlas are
    // made, and each prop painted, now, so that a level's first frame paints none.
    int props = 0, slots = 0;
    for (const std::string& name : MeshLibrary::Get().Names()) {
        const Mesh* mesh = MeshLibrary::Get().Find(name);
        if (!mesh->prop) continue;
        if (!mesh->lods.empty() && !mesh->vertices.empty()) ++slots;
        Object& prop = warm.Create("FarProp");
        prop.localPosition = {float(props % 8) * 6 - 21, 0, 200};
        prop.Add<MeshRenderer>().mesh = name;
        ++props;
    }
    // The atlas made once, with a row for each of them.
    mImpostors.Reserve(slots);
    for (float alpha : {1.0f, 0.5f}) {
        Object& shape = warm.Create("Shape");
        shape.localPosition = {alpha - 0.5f, 0, 4};
        MeshRenderer& r = shape.Add<MeshRenderer>();
        r.mesh = "cube";
        r.color.a = alpha;
    }
    warm.Create("Line").Add<LineRenderer>().positions = {{-1, 0, 4}, {1, 0, 4}};
    for (bool night : {false, true}) {
        sky.night = night;
        Draw(warm, width, height);
    }
    // The library's meshes live for the run: on the GPU now, not when a level first shows them.
    MeshLibrary& library = MeshLibrary::Get();
    for (const std::string& name : library.Names()) {
        const Mesh* mesh = library.Find(name);
        mMeshes.For(*mesh);
        for (const Mesh& lod : mesh->lods) mMeshes.For(lod);
    }
    glFinish();
}

void GlRenderer::DrawSky(const SkyView& sky, bool night) {
    // At the far plane, behind everything drawn so far; writes no depth.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    auto view = [&](int i) {
        const auto& u = mS[i];
        mSky[i].Use();
        SetVec3(u.right, sky.right);
        SetVec3(u.up, sky.up);
        SetVec3(u.forward, sky.forward);
        glUniform2f(u.tan, sky.tanX, sky.tanY);
        SetColor3(u.top, sky.top);
        SetColor3(u.horizon, sky.horizon);
        SetVec3(u.sunDir, sky.sunDir);
        SetColor3(u.sunColor, sky.sunColor);
        return u;
    };
    glBindVertexArray(mEmptyVao);
    SunSquare disc;
    const bool ahead = SunSquareIn(sky, disc);
    if (night) {
        const auto& moon = view(1);
        glUniform2f(moon.centre, disc.x, disc.y);
        glUniform2f(moon.half, ahead ? disc.halfX : 0.0f, ahead ? disc.halfY : 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        return;
    }
    glUniform2i(view(0).grid, SkyGrid::kColumns, SkyGrid::kRows);
    mSkyGrid.Build(sky);
    const std::vector<std::uint32_t>& grid = mSkyGrid.Indices();
    glBindVertexArray(mSkyVao);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(grid.size() * sizeof(std::uint32_t)), grid.data());
    glDrawElements(GL_TRIANGLES, GLsizei(grid.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(mEmptyVao);
    if (!ahead) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    const auto& sun = view(2);
    glUniform2f(sun.centre, disc.x, disc.y);
    glUniform2f(sun.half, disc.halfX, disc.halfY);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_BLEND);
}

void GlRenderer::Submit(const DrawBatch& batch) {
    const GpuMesh& gpu = batch.terrainId
                             ? mMeshes.ForTile(batch.terrainId, batch.generation, batch.tileMesh, *batch.mesh)
                             : mMeshes.For(*batch.mesh);
    glBindVertexArray(gpu.vao);
    mInstances.Bind();
    PointInstances(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
}

void GlRenderer::DrawCamera(World& world, Camera& camera, int width, int height, const Environment& sceneEnv) {
    Environment env = sceneEnv;
    if (camera.ignoreFog) env.fogDensity = 0;
    const float aspect = float(width) / float(height);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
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

    RenderScene& scene = world.Module<engine::RenderScene>();
    mList.Gather(scene, camera, {width, height});
    scene.Stats().cameras.push_back({camera.GetObject().Id(), mList.Stats()});
    // Far props seen for the first time are pictured before they are drawn.
    mImpostors.Update(mMeshes);
    const auto& instances = mList.Instances();
    mInstances.Fill(instances.data(), instances.size() * sizeof(DrawInstance));

    const Vec3 eye = DrawnPosition(camera.GetObject());
    const Mat4& viewProj = mList.ViewProjection();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const auto& batches = mList.Batches();
    int variant = -1;
    auto use = [&](const DrawBatch& b, int sides) {
        const int want = (b.mesh->flat ? 1 : 0) + sides;
        if (want == variant) return;
        variant = want;
        UseLit(want, viewProj, eye, env);
    };
    const Mesh* impostor = &DrawList::ImpostorQuad();
    const Mesh* fromAbove = &DrawList::ImpostorAboveQuad();
    std::size_t next = 0;
    for (; next < batches.size() && batches[next].pass == DrawPass::Opaque; ++next) {
        if (batches[next].mesh == impostor || batches[next].mesh == fromAbove) {
            // The quads turn to the eye whichever way their object faces: both sides drawn.
            mImpostors.Use(viewProj, eye,
                           {env.sunDir, env.sunColor, env.ambient, env.groundAmbient, env.fogColor, env.fogDensity});
            variant = -1;
            glDisable(GL_CULL_FACE);
            mImpostors.Draw(instances.data() + batches[next].first, batches[next].count, eye,
                            batches[next].mesh == fromAbove);
            glEnable(GL_CULL_FACE);
            continue;
        }
        use(batches[next], 0);
        Submit(batches[next]);
    }

    // The sky after the solid things, so that only the pixels they left open are shaded.
    if (camera.clearFlags == CameraClear::Skybox) DrawSky(DaySkyView(scene, camera, aspect), env.night);

    // See-through things: water, faded meshes, then the effects, none writing depth.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    variant = -1;
    for (; next < batches.size(); ++next) {
        use(batches[next], 2);
        Submit(batches[next]);
    }
    DrawEffects(world, camera, viewProj, env);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::DrawEffects(World& world, const Camera& camera, const Mat4& viewProj, const Environment& env) {
    BuildEffects(world.Module<engine::RenderScene>(), camera, mFxVertices);
    const Vec3 eye = DrawnPosition(camera.GetObject());
    if (mFxVertices.empty()) return;
    mFxProgram.Use();
    SetMat4(mF.viewProj, viewProj);
    SetVec3(mF.eye, eye);
    SetColor3(mF.fogColor, env.fogColor);
    glUniform1f(mF.fogDensity, env.fogDensity);
    glBindVertexArray(mFxVao);
    glBindBuffer(GL_ARRAY_BUFFER, mFxVbo);
    const std::size_t bytes = mFxVertices.size() * sizeof(FxVertex);
    if (bytes > mFxBytes) {
        mFxBytes = std::max(bytes, mFxBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mFxBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), mFxVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(mFxVertices.size()));
}

bool GlRenderer::ReadPixels(Picture& out) {
    if (mWidth <= 0 || mHeight <= 0) return false;
    glFinish();
    out.width = mWidth;
    out.height = mHeight;
    std::vector<std::uint8_t> rows(std::size_t(mWidth) * std::size_t(mHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL gives the bottom row first; pictures go from the top, and opaque.
    out.rgba.resize(rows.size());
    const std::size_t stride = std::size_t(mWidth) * 4;
    for (int y = 0; y < mHeight; ++y)
        std::copy_n(&rows[std::size_t(mHeight - 1 - y) * stride], stride, &out.rgba[std::size_t(y) * stride]);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(const RenderSettings& settings, std::string& error) {
    auto r = std::make_unique<GlRenderer>();
    if (!r->Init(settings, error)) return nullptr;
    return r;
}

}  // namespace engine

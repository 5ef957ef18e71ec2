// Drawing a level on the machine's OpenGL: frame time at two window sizes, beside a floor that
// draws the same calls and triangles with one plain shader (and both in turns, frame by frame:
// DrawLevelPaired); the level with 1,000 and 10,000 more trees, and what those trees add measured
// in frames with and without them (DrawLevelTreesPaired: steadier on a shared machine than two
// runs); the heap allocations a drawn frame makes. The mini map's camera draws every other frame,
// as in play. Needs a display or SDL's offscreen driver;
// skipped without. Mesa's llvmpipe reads LP_NUM_THREADS when the context is made, so a thread
// count takes a run of its own:
//   xvfb-run -a -s "-screen 0 1280x720x24" sauria_bench --benchmark_filter=Draw
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" sauria_bench --benchmark_filter=Draw
// Each result is labelled with its size and thread count.
#include <stdlib.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "BootWorld.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/render/SkyGrid.h"
#include "engine/render/UiBatch.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Ui.h"

namespace {

// The world stands still in these benchmarks, so its frame count does too: a camera that draws
// into a texture every few frames (the mini map) is drawn here on the frames it would be in play,
// by the benchmark's own count of frames.
bool TextureDue(const engine::Camera& camera, long frame) { return frame % std::max(camera.targetInterval, 1) == 0; }
void MakeTexturesDue(engine::World& world, long frame) {
    for (engine::Camera* c : world.Module<engine::RenderScene>().Cameras())
        if (!c->targetTexture.empty() && TextureDue(*c, frame)) c->RedrawNext();
}

// The least a frame of these draw lists can cost: each batch's instanced call with one plain
// shader lit at the corners (a pixel takes its blended colour), no fog or effects; the sky's
// triangles (its grid, the sun's square, or the night's one triangle) in their calls with the
// same shader and a colour; then the UI's quads and glyphs in their calls, blended where the
// renderer blends them, with their colours alone.
class Floor {
public:
    bool Init(const std::string& fontFile) {
        const char* vertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 c = aColor * iColor;
    vColor = vec4(c.rgb * (0.4 + 0.6 * max(normalize(mat3(model) * aNormal).y, 0.0)), c.a);
    gl_Position = uViewProj * model * vec4(aPos, 1.0);
})";
        const char* fragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";
        mProgram = Link(vertex, fragment);
        mViewProj = glGetUniformLocation(mProgram, "uViewProj");
        glGenBuffers(1, &mInstances);
        const char* uiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";
        const char* uiFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";
        mUiProgram = Link(uiVertex, uiFragment);
        mScreen = glGetUniformLocation(mUiProgram, "uScreen");
        glGenVertexArrays(1, &mUiVao);
        glGenBuffers(1, &mUiVbo);
        glBindVertexArray(mUiVao);
        glBindBuffer(GL_ARRAY_BUFFER, mUiVbo);
        using U = engine::UiVertex;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(U), reinterpret_cast<void*>(offsetof(U, x)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(U), reinterpret_cast<void*>(offsetof(U, color)));
        glBindVertexArray(0);
        std::string fontError;
        mFont.Load(fontFile, fontError);
        MakeSky();
        return mProgram && mUiProgram;
    }
    ~Floor() {
        for (auto& [mesh, vao] : mVaos) {
            glDeleteVertexArrays(1, &vao.vao);
            glDeleteBuffers(2, vao.buffers);
        }
        if (mInstances) glDeleteBuffers(1, &mInstances);
        if (mStill) glDeleteBuffers(1, &mStill);
        if (mProgram) glDeleteProgram(mProgram);
        if (mUiVao) glDeleteVertexArrays(1, &mUiVao);
        if (mUiVbo) glDeleteBuffers(1, &mUiVbo);
        if (mUiProgram) glDeleteProgram(mUiProgram);
    }
    void Draw(engine::World& world, int width, int height, long frame) {
        engine::RenderScene& scene = world.Module<engine::RenderScene>();
        engine::OrderCameras(scene, mCameras);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // No colour to clear under a sky, which covers every pixel (as the renderer does).
        auto screen = std::find_if(mCameras.begin(), mCameras.end(),
                                   [](engine::Camera* c) { return c->targetTexture.empty(); });
        const bool covered = screen != mCameras.end() && (*screen)->clearFlags == engine::CameraClear::Skybox;
        glClearColor(0.5f, 0.6f, 0.8f, 1);
        glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(mProgram);
        for (engine::Camera* c : mCameras) {
            const bool target = !c->targetTexture.empty();
            if (target && !TextureDue(*c, frame)) continue;
            mList.Gather(scene, *c, engine::CameraPicture(*c, width, height));
            glViewport(0, 0, target ? c->targetWidth : width, target ? c->targetHeight : height);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            glDisable(GL_BLEND);
            glUniformMatrix4fv(mViewProj, 1, GL_FALSE, mList.ViewProjection().m);
            const auto& instances = mList.Instances();
            glBindBuffer(GL_ARRAY_BUFFER, mInstances);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(engine::DrawInstance)), instances.data(),
                         GL_STREAM_DRAW);
            bool blending = false;
            const bool sky = c->clearFlags == engine::CameraClear::Skybox;
            const float aspect = target ? float(c->targetWidth) / float(std::max(c->targetHeight, 1))
                                        : float(width) / float(std::max(height, 1));
            for (const engine::DrawBatch& b : mList.Batches()) {
                if (b.pass == engine::DrawPass::SeeThrough && !blending) {
                    if (sky) DrawSky(scene, *c, aspect);
                    blending = true;
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                    glDisable(GL_CULL_FACE);
                }
                const Vao& vao = For(*b.mesh);
                glBindVertexArray(vao.vao);
                PointInstances(mInstances, b.first);
                glDrawElementsInstanced(GL_TRIANGLES, vao.count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
            }
            if (sky && !blending) DrawSky(scene, *c, aspect);
        }
        glDepthMask(GL_TRUE);
        DrawUi(world, width, height);
        glBindVertexArray(0);
    }

private:
    // The sky's corners at the far plane, in the view's units (the identity for a view and one
    // still instance), and a buffer for the sun's square or the night's triangle.
    void MakeSky() {
        using Grid = engine::SkyGrid;
        for (int y = 0; y <= Grid::kRows; ++y)
            for (int x = 0; x <= Grid::kColumns; ++x)
                mSkyMesh.vertices.push_back(
                    {{float(x) / Grid::kColumns * 2 - 1, float(y) / Grid::kRows * 2 - 1, 1}, {0, 1, 0}});
        mSkyMesh.indices.assign(std::size_t(Grid::kColumns) * Grid::kRows * 6, 0);
        mSunMesh.vertices.resize(6);
        mSunMesh.indices = {0, 1, 2, 3, 4, 5};
        engine::DrawInstance still{};
        for (int i = 0; i < 4; ++i) still.model[i * 5] = 1;
        still.color = {0.6f, 0.7f, 0.9f, 1};
        glGenBuffers(1, &mStill);
        glBindBuffer(GL_ARRAY_BUFFER, mStill);
        glBufferData(GL_ARRAY_BUFFER, sizeof still, &still, GL_STATIC_DRAW);
    }
    // The sky's calls as the renderer makes them: the grid's triangles for this view, then the
    // sun's square added over them; at night one triangle over the view.
    void DrawSky(engine::RenderScene& scene, const engine::Camera& camera, float aspect) {
        const engine::SkyView view = engine::DaySkyView(scene, camera, aspect);
        const bool night = engine::SceneSky(scene).night;
        glUniformMatrix4fv(mViewProj, 1, GL_FALSE, engine::Mat4{}.m);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        auto draw = [&](const engine::Mesh& mesh, GLsizei count) {
            glBindVertexArray(For(mesh).vao);
            PointInstances(mStill, 0);
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
        };
        auto corners = [&](std::initializer_list<std::pair<float, float>> at) {
            engine::MeshVertex v[6];
            GLsizei n = 0;
            for (auto [x, y] : at) v[n++] = {{x, y, 1}, {0, 1, 0}};
            glBindBuffer(GL_ARRAY_BUFFER, For(mSunMesh).buffers[0]);
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(std::size_t(n) * sizeof v[0]), v);
            return n;
        };
        engine::SunSquare sun;
        if (night) {
            draw(mSunMesh, corners({{-1, -1}, {3, -1}, {-1, 3}}));
        } else {
            mSkyGrid.Build(view);
            const auto& grid = mSkyGrid.Indices();
            // The vertex array first: binding an index buffer would give it to the one bound.
            glBindVertexArray(For(mSkyMesh).vao);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(grid.size() * 4), grid.data());
            draw(mSkyMesh, GLsizei(grid.size()));
            if (engine::SunSquareIn(view, sun)) {
                const float l = sun.x - sun.halfX, r = sun.x + sun.halfX, b = sun.y - sun.halfY, t = sun.y + sun.halfY;
                const GLsizei n = corners({{l, b}, {r, b}, {l, t}, {l, t}, {r, b}, {r, t}});
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE);
                draw(mSunMesh, n);
                glDisable(GL_BLEND);
            }
        }
        glUniformMatrix4fv(mViewProj, 1, GL_FALSE, mList.ViewProjection().m);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // The per-instance attributes the shader reads (transform and colour), from `buffer`'s
    // instance `first` on.
    static void PointInstances(GLuint buffer, std::size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const std::size_t base = first * sizeof(engine::DrawInstance);
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(engine::DrawInstance),
                                  reinterpret_cast<void*>(base + k * 16));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(engine::DrawInstance),
                              reinterpret_cast<void*>(base + offsetof(engine::DrawInstance, color)));
    }

    // Every texture a distinct id, so that the calls split as the renderer's do; none is bound.
    struct NoTextures : engine::UiTextureSource {
        engine::UiTexture Picture(std::string_view) override { return {1, false}; }
        engine::UiTexture Target(std::string_view) override { return {2, false}; }
        engine::UiTexture FontAtlas() override { return {3, false}; }
    };
    void DrawUi(engine::World& world, int width, int height) {
        mUi.Build(world, width, height, engine::Vec2{}, mNoTextures, mFont.Loaded() ? &mFont : nullptr);
        const auto& vertices = mUi.Vertices();
        if (vertices.empty()) return;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(mUiProgram);
        glUniform2f(mScreen, float(width), float(height));
        glBindVertexArray(mUiVao);
        glBindBuffer(GL_ARRAY_BUFFER, mUiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(engine::UiVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const engine::UiCall& c : mUi.Calls()) {
            if (c.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glDrawArrays(GL_TRIANGLES, c.first, c.count);
        }
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    struct Vao {
        GLuint vao = 0, buffers[2] = {};
        GLsizei count = 0;
    };
    // A linked program of the two sources, or 0.
    static GLuint Link(const char* vertex, const char* fragment) {
        GLuint program = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = glCreateShader(GLenum(kind));
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) return program;
        glDeleteProgram(program);
        return 0;
    }
    const Vao& For(const engine::Mesh& mesh) {
        Vao& v = mVaos[&mesh];
        if (v.vao) return v;
        glGenVertexArrays(1, &v.vao);
        glGenBuffers(2, v.buffers);
        glBindVertexArray(v.vao);
        glBindBuffer(GL_ARRAY_BUFFER, v.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(engine::MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, v.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
        using V = engine::MeshVertex;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
        for (GLuint k : {3u, 4u, 5u, 6u, 10u}) {
            glEnableVertexAttribArray(k);
            glVertexAttribDivisor(k, 1);
        }
        glBindVertexArray(0);
        v.count = GLsizei(mesh.indices.size());
        return v;
    }

    GLuint mProgram = 0, mInstances = 0, mStill = 0, mUiProgram = 0, mUiVao = 0, mUiVbo = 0;
    GLint mViewProj = -1, mScreen = -1;
    engine::UiBatch mUi;
    NoTextures mNoTextures;
    engine::Font mFont;
    engine::DrawList mList;
    engine::SkyGrid mSkyGrid;
    engine::Mesh mSkyMesh, mSunMesh;
    std::vector<engine::Camera*> mCameras;
    std::unordered_map<const engine::Mesh*, Vao> mVaos;
};

struct Stage {
    engine::Window window;
    // A fresh data folder: the levels read and write preferences and the player data file.
    std::optional<BootWorld> boot;
    engine::World* world = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<Floor> floor;
    std::string error;
    std::string threads;

    Stage() {
        const char* lp = getenv("LP_NUM_THREADS");
        threads = lp && *lp ? std::string(lp) + " threads" : "default threads";
        if (!window.Open({1280, 720, false, false, "Sauria benchmark"}, error)) return;
        if (!boot.emplace(BootOptions{.navCache = NavCache::Game}).Ready()) {
            error = boot->error;
            return;
        }
        world = boot->world.get();
        const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        renderer = engine::CreateGlRenderer({font}, error);
        floor = std::make_unique<Floor>();
        if (renderer && !floor->Init(font)) error = "the floor's shader did not link";
    }
    ~Stage() {
        window.MakeCurrent();  // the GL objects go with this window's context
        floor.reset();
        renderer.reset();
        boot.reset();
    }
    bool Load(const std::string& scene) {
        if (!renderer || !error.empty()) return false;
        // Other benchmarks of the binary open windows of their own, run in between when interleaved.
        window.MakeCurrent();
        if (!world->LoadSceneNow(scene, &error)) return false;
        for (int i = 0; i < 90; ++i) world->Frame(1.0 / 60.0);  // past the fades
        return true;
    }
    // `count` more trees over the level's ground, the same ones on every run, on `layer`.
    void PlantTrees(int count, int layer = 0) {
        const engine::RenderScene& scene = world->Module<engine::RenderScene>();
        if (scene.Terrains().empty()) return;
        const engine::Terrain& ground = *scene.Terrains().front();
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        const engine::Vec3 origin = ground.GetObject().Position();
        for (int i = 0; i < count; ++i) {
            engine::Vec3 at{origin.x + (next() - 0.5f) * ground.size * 0.95f, 0,
                            origin.z + (next() - 0.5f) * ground.size * 0.95f};
            at.y = ground.GroundHeight(at);
            engine::Object& o = world->Create("ExtraTree");
            o.SetPosition(at);
            o.layer = layer;
            o.Add<engine::MeshRenderer>().mesh = next() < 0.5f ? "tree" : "pine";
        }
        world->Frame(1.0 / 60.0);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

enum class Drawer { Renderer, Floor };

// Processor time of `clock` (the process's, or the calling thread's), milliseconds.
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void Measure(benchmark::State& state, Stage& s, int w, int h, Drawer drawer) {
    long frame = 0;
    auto draw = [&] {
        if (drawer == Drawer::Renderer) {
            MakeTexturesDue(*s.world, frame);
            s.renderer->Draw(*s.world, w, h);
        } else {
            s.floor->Draw(*s.world, w, h, frame);
        }
        s.renderer->Finish();
        ++frame;
    };
    for (int i = 0; i < 5; ++i) draw();  // uploads and warm-up
    long before = AllocationCount(), frames = 0;
    const double cpuBefore = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        draw();
        ++frames;
    }
    // All threads' processor time (ours and the rasteriser's): steadier than the clock on a
    // shared machine, and what the frame costs the machine whatever the thread count.
    state.counters["cpu_ms/frame"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / double(frames);
    // The renderer's own counts of the frame (the floor draws the same lists).
    engine::DrawList list;
    engine::CountFrame(s.world->Module<engine::RenderScene>(), list, w, h, s.world->FrameCount());
    const engine::RenderStats total = s.world->Module<engine::RenderScene>().Stats().Total();
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["calls"] = total.drawCalls;
    state.counters["triangles"] = double(total.triangles);
    state.counters["instances"] = total.instances;
    state.counters["culled"] = total.culled;
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + ", " + s.threads);
}

void DrawScene(benchmark::State& state, const std::string& scene, Drawer drawer, int trees = 0, bool hud = true) {
    Stage& s = TheStage();
    if (!s.Load(scene)) {
        state.SkipWithError(("no OpenGL here: " + s.error).c_str());
        return;
    }
    s.PlantTrees(trees);
    if (!hud) {
        for (engine::Object* o : s.world->AllObjects())
            if (o->Get<engine::Canvas>()) o->SetShown(false);
        s.world->Frame(1.0 / 60.0);
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    Measure(state, s, w, h, drawer);
}

// The trees' own cost, measured in pairs of frames: one with the trees, the next without them
// (their layer left out of every camera), so that a load on the machine that comes and goes weighs
// on both frames of a pair alike. Reports both medians and what the trees add.
void DrawLevelTreesPaired(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Load("Level01")) {
        state.SkipWithError(("no OpenGL here: " + s.error).c_str());
        return;
    }
    constexpr int kTreeLayer = 30;
    const int trees = int(state.range(2));
    s.PlantTrees(trees, kTreeLayer);
    const int w = int(state.range(0)), h = int(state.range(1));
    // Only the cameras that would draw trees planted on the ground's layer (not the weapon's).
    std::vector<engine::Camera*> cameras;
    for (engine::Camera* c : s.world->Module<engine::RenderScene>().Cameras())
        if (c->DrawsLayer(0)) cameras.push_back(c);
    auto show = [&](bool on) {
        for (engine::Camera* c : cameras)
            c->cullingMask = on ? (c->cullingMask | (1 << kTreeLayer)) : (c->cullingMask & ~(1 << kTreeLayer));
    };
    // The main thread's share of a frame (the rest is waiting for the rasteriser's threads).
    double lastMain = 0;
    auto frame = [&](long count) {
        MakeTexturesDue(*s.world, count);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        s.renderer->Draw(*s.world, w, h);
        lastMain = CpuMs(CLOCK_THREAD_CPUTIME_ID) - c0;
        s.renderer->Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int i = 0; i < 8; ++i) {
        show(i % 4 < 2);
        frame(i % 2);
    }
    // Two frames with the trees, then two without, each pair one frame with the mini map drawn
    // and one without: what a frame of play costs on average, either way.
    std::vector<double> with, without, mainExtra;
    auto twoFrames = [&](bool withTrees, double& main) {
        show(withTrees);
        double ms = frame(0);
        main = lastMain;
        ms += frame(1);
        main += lastMain;
        return ms / 2;
    };
    for (auto _ : state) {
        double mainWith = 0, mainWithout = 0;
        const double a = twoFrames(true, mainWith);
        const double b = twoFrames(false, mainWithout);
        with.push_back(a);
        without.push_back(b);
        mainExtra.push_back((mainWith - mainWithout) / 2);
        state.SetIterationTime((a + b) / 2e3);
    }
    // What the trees add to a counted frame that draws the textures too: calls, instances, triangles.
    show(true);
    frame(0);
    const engine::RenderStats on = s.world->Module<engine::RenderScene>().Stats().Total();
    show(false);
    frame(0);
    const engine::RenderStats off = s.world->Module<engine::RenderScene>().Stats().Total();
    show(true);
    state.counters["calls"] = on.drawCalls;
    state.counters["extra_calls"] = on.drawCalls - off.drawCalls;
    state.counters["extra_instances"] = on.instances - off.instances;
    state.counters["extra_triangles"] = double(on.triangles - off.triangles);
    std::vector<double> extra(with.size());
    for (std::size_t i = 0; i < with.size(); ++i) extra[i] = with[i] - without[i];
    state.counters["with_ms"] = Median(with);
    state.counters["without_ms"] = Median(without);
    state.counters["extra_ms"] = Median(extra);
    state.counters["extra_main_ms"] = Median(mainExtra);
    state.counters["extra_ms_per_1000"] = Median(extra) * 1000.0 / double(trees);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(trees) + " trees, " + s.threads);
}

// The level and its floor in turns, frame by frame: the medians of both and of their ratio,
// steadier on a shared machine than the two measured apart.
void DrawLevelPaired(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Load("Level01")) {
        state.SkipWithError(("no OpenGL here: " + s.error).c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    long frame = 0;
    auto timed = [&](auto&& draw) {
        const auto t0 = std::chrono::steady_clock::now();
        draw();
        s.renderer->Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    auto level = [&] {
        MakeTexturesDue(*s.world, frame);
        s.renderer->Draw(*s.world, w, h);
    };
    auto floor = [&] { s.floor->Draw(*s.world, w, h, frame); };
    for (int i = 0; i < 6; ++i, ++frame) {
        timed(level);
        timed(floor);
    }
    std::vector<double> levels, floors, ratios;
    for (auto _ : state) {
        const double a = timed(level), b = timed(floor);
        ++frame;
        levels.push_back(a);
        floors.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime((a + b) / 2e3);
    }
    state.counters["level_ms"] = Median(levels);
    state.counters["floor_ms"] = Median(floors);
    state.counters["ratio"] = Median(ratios);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + ", " + s.threads);
}

void DrawLevel(benchmark::State& state) { DrawScene(state, "Level01", Drawer::Renderer); }
void DrawLevelFloor(benchmark::State& state) { DrawScene(state, "Level01", Drawer::Floor); }
// The level without its HUD, whose drawing is the UI's (GlUi), apart from the scene's.
void DrawLevelNoHud(benchmark::State& state) { DrawScene(state, "Level01", Drawer::Renderer, 0, false); }
void DrawLevelTrees(benchmark::State& state) { DrawScene(state, "Level01", Drawer::Renderer, int(state.range(2))); }
void DrawLevelTreesFloor(benchmark::State& state) { DrawScene(state, "Level01", Drawer::Floor, int(state.range(2))); }
void DrawMainMenu(benchmark::State& state) { DrawScene(state, "MainMenu", Drawer::Renderer); }

// The draw lists alone, without OpenGL: what each object costs the processor before any drawing.
void GatherLevel(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Load("Level01")) {
        state.SkipWithError(("no OpenGL here: " + s.error).c_str());
        return;
    }
    s.PlantTrees(int(state.range(0)));
    engine::DrawList list;
    engine::RenderScene& scene = s.world->Module<engine::RenderScene>();
    engine::CountFrame(scene, list, 1280, 720, 0);
    long before = AllocationCount(), frames = 0;
    for (auto _ : state) {
        engine::CountFrame(scene, list, 1280, 720, frames);
        ++frames;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(frames);
    state.counters["renderers"] = double(scene.MeshRenderers().size());
    state.counters["instances"] = scene.Stats().Total().instances;
}

// --benchmark_enable_random_interleaving=true mixes the repetitions of the level and its floor, so
// that a load on the machine weighs on both alike.
// The least of the repetitions beside their median: on a shared machine a load only ever adds.
double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
#define LEVEL_SIZES ->Args({1280, 720})->Args({854, 480})->ComputeStatistics("min", Least)
BENCHMARK(DrawLevel)
LEVEL_SIZES->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawLevelPaired)
LEVEL_SIZES->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(DrawLevelNoHud)
LEVEL_SIZES->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawLevelFloor)
LEVEL_SIZES->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DrawLevelTrees)
    ->ComputeStatistics("min", Least)
    ->Args({1280, 720, 1000})
    ->Args({1280, 720, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawLevelTreesFloor)
    ->ComputeStatistics("min", Least)
    ->Args({1280, 720, 1000})
    ->Args({1280, 720, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawLevelTreesPaired)
    ->Args({1280, 720, 1000})
    ->Args({1280, 720, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(GatherLevel)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(DrawMainMenu)
    ->ComputeStatistics("min", Least)
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

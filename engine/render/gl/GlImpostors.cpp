#include "engine/render/gl/GlImpostors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/Impostors.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

namespace {

constexpr int kWidth = ImpostorSlots::kCells * ImpostorSlots::kCell;
// Coarser levels would blend a view with its neighbours.
constexpr int kMaxLevel = 4;

// Rows for `slots`: a power of two, so that a row's share of the atlas is exact and its pictures
// are sampled at the same places whatever the number of props.
int RowsFor(int slots) {
    int rows = 8;
    while (rows < slots) rows *= 2;
    return rows;
}

// Mesh units to the view's square: x along its right, y along its up, depth toward the eye
// (nearer is less).
Mat4 ViewProjection(const ImpostorBox& box, const ImpostorView& view) {
    Mat4 m;
    const Vec3 c = box.centre, r = view.right, u = view.up, e = view.toEye;
    const float w = 1 / box.halfWidth, h = 1 / ImpostorHalfUp(box.halfWidth, box.halfHeight, u), d = 1 / box.depth;
    m.m[0] = r.x * w, m.m[4] = r.y * w, m.m[8] = r.z * w, m.m[12] = -Dot(c, r) * w;
    m.m[1] = u.x * h, m.m[5] = u.y * h, m.m[9] = u.z * h, m.m[13] = -Dot(c, u) * h;
    m.m[2] = -e.x * d, m.m[6] = -e.y * d, m.m[10] = -e.z * d, m.m[14] = Dot(c, e) * d;
    m.m[3] = 0, m.m[7] = 0, m.m[11] = 0, m.m[15] = 1;
    return m;
}

}  // namespace

bool ImpostorAtlas::Init(const std::filesystem::path& cacheFolder, std::string& error) {
    if (!mBake.Build(kImpostorBakeVertex, kImpostorBakeFragment, "far props' pictures", error) ||
        !mDraw.Build(kImpostorVertex, kImpostorFragment, "far props", error))
        return false;
    mCacheFolder = cacheFolder;
    // Another driver may rasterise the same meshes a texel apart: its pictures are its own.
    mBakeSource = std::string(kImpostorBakeVertex) + kImpostorBakeFragment;
    mDriver.clear();
    for (GLenum name : {GLenum(GL_VENDOR), GLenum(GL_RENDERER), GLenum(GL_VERSION)})
        if (const auto* text = glGetString(name)) mDriver += reinterpret_cast<const char*>(text) + std::string("\n");
    mBakeProj = mBake.Uniform("uProj");
    const Program& p = mDraw;
    mU = {p.Uniform("uViewProj"), p.Uniform("uEye"),           p.Uniform("uFogDensity"),
          p.Uniform("uColors"),   p.Uniform("uNormals"),       p.Uniform("uSunColor"),
          p.Uniform("uAmbient"),  p.Uniform("uGroundAmbient"), p.Uniform("uFogColor")};
    // The meshes' vertex arrays read instances: one that leaves them where they are.
    DrawInstance still{};
    for (int i = 0; i < 4; ++i) still.model[i * 5] = 1;
    for (int i = 0; i < 3; ++i) still.normal[i * 5] = 1;
    still.color = {1, 1, 1, 1};
    glGenBuffers(1, &mInstance);
    glBindBuffer(GL_ARRAY_BUFFER, mInstance);
    glBufferData(GL_ARRAY_BUFFER, sizeof still, &still, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void ImpostorAtlas::Reserve(int slots) {
    if (slots <= mRows || slots <= 0) return;
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Grow(RowsFor(std::min(slots, ImpostorSlots::kMaxSlots)));
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ImpostorAtlas::Grow(int rows) {
    // The rows painted so far are read back whole, every level, and put in the larger textures.
    const int kept = mRows;
    std::vector<std::uint8_t> old[2][kMaxLevel + 1];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (kept > 0) {
        const GLuint textures[2] = {mColors, mNormals};
        for (int t = 0; t < 2; ++t) {
            for (int level = 0; level <= kMaxLevel; ++level) {
                const int w = kWidth >> level, h = (kept * ImpostorSlots::kCell) >> level;
                old[t][level].resize(std::size_t(w) * std::size_t(h) * 4);
                ReadTextureLevel(textures[t], level, w, h, old[t][level].data());
            }
        }
    }
    mRows = rows;
    mMesh.resize(std::size_t(rows), nullptr);
    mRevision.resize(std::size_t(rows), -1);
    if (!mFbo) {
        glGenFramebuffers(1, &mFbo);
        glGenTextures(1, &mColors);
        glGenTextures(1, &mNormals);
    }
    const int height = rows * ImpostorSlots::kCell;
    const GLuint textures[2] = {mColors, mNormals};
    for (int t = 0; t < 2; ++t) {
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        // One level, one lookup: a far prop is a few dozen pixels. Set before the levels are given, so
        // that the driver makes the five levels once (set after, it kept a spare level 0: 3 MB).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMaxLevel);
        for (int level = 0; level <= kMaxLevel; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, kWidth >> level, height >> level, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            if (kept > 0)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, kWidth >> level, (kept * ImpostorSlots::kCell) >> level,
                                GL_RGBA, GL_UNSIGNED_BYTE, old[t][level].data());
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColors, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, mNormals, 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    glViewport(0, 0, kWidth, height);
    // The rows kept stay; each row is cleared again when it is painted.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kept * ImpostorSlots::kCell, kWidth, height - kept * ImpostorSlots::kCell);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void ImpostorAtlas::Update(MeshCache& meshes) {
    const std::vector<ImpostorSlot>& slots = ImpostorSlots::Get().Slots();
    bool stale = int(slots.size()) > mRows;
    for (std::size_t i = 0; !stale && i < slots.size(); ++i)
        stale = mMesh[i] != slots[i].mesh || mRevision[i] != slots[i].revision;
    if (!stale) return;

    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Sized by Reserve for the props of a run; past them, larger textures keep what is painted.
    if (int(slots.size()) > mRows) Grow(RowsFor(int(slots.size())));
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (mMesh[i] == slots[i].mesh && mRevision[i] == slots[i].revision) continue;
        const int slot = int(i);
        const std::uint64_t key = ImpostorCacheKey(*slots[i].mesh, slots[i].box, mBakeSource, mDriver);
        const std::filesystem::path file = mCacheFolder.empty() ? std::filesystem::path()
                                                                : ImpostorCacheFile(mCacheFolder, key);
        std::string why;
        if (!file.empty() && ReadImpostorCache(file, key, kWidth, ImpostorSlots::kCell, mPainted, why)) {
            UploadLevels(slot, true);
        } else {
            if (!why.empty()) Log("far props' pictures: " + why + "; painted again");
            mBake.Use();
            // A depth buffer only while painting: the driver keeps it in memory (3 MB for 8 rows).
            if (!mDepth) {
                glGenRenderbuffers(1, &mDepth);
                glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, mRows * ImpostorSlots::kCell);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
            }
            Paint(slot, meshes);
            ReadRow(slot);
            UploadLevels(slot, false);
            if (!file.empty() && !WriteImpostorCache(file, key, mPainted, why)) Log("far props' pictures: " + why);
        }
        mMesh[i] = slots[i].mesh;
        mRevision[i] = slots[i].revision;
    }
    if (mDepth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &mDepth);
        mDepth = 0;
    }
    // The textures hold the pictures now: the row and its scratch are not read again until a prop
    // changes, which is rare, so their megabyte goes back.
    mPainted = ImpostorRow{};
    mRow = {};
    mHalf = {};
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ImpostorAtlas::Paint(int slot, MeshCache& meshes) {
    const ImpostorSlot& s = ImpostorSlots::Get().Slots()[std::size_t(slot)];
    const GpuMesh& gpu = meshes.For(*s.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mInstance);
    PointInstances(0);
    // One clear for the slot's row (a clear is a pass of its own for the rasteriser); each view's
    // mesh fits its square, so the viewport alone keeps it there.
    const int cell = ImpostorSlots::kCell;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, slot * cell, kWidth, cell);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    for (int v = 0; v < ImpostorSlots::kCells; ++v) {
        glViewport(v * cell, slot * cell, cell, cell);
        SetMat4(mBakeProj, ViewProjection(s.box, ImpostorViewAt(v)));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, 1);
    }
}

void ImpostorAtlas::ReadRow(int slot) {
    const int cell = ImpostorSlots::kCell;
    const std::size_t bytes = std::size_t(kWidth) * cell * 4;
    mPainted.width = kWidth;
    mPainted.height = cell;
    mPainted.colors.resize(bytes);
    mPainted.normals.resize(bytes);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, slot * cell, kWidth, cell, GL_RGBA, GL_UNSIGNED_BYTE, mPainted.colors.data());
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(0, slot * cell, kWidth, cell, GL_RGBA, GL_UNSIGNED_BYTE, mPainted.normals.data());
}

void ImpostorAtlas::UploadLevels(int slot, bool withTop) {
    // Averaged on the processor, the slot's row alone: the driver's own mipmapping redoes the whole
    // texture and, the first time, builds its programs for it (about 0.1 s).
    const int cell = ImpostorSlots::kCell;
    const std::size_t bytes = std::size_t(kWidth) * cell * 4;
    mRow.resize(bytes);
    mHalf.resize(bytes / 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t>* rows[2] = {&mPainted.colors, &mPainted.normals};
    const GLuint textures[2] = {mColors, mNormals};
    for (int t = 0; t < 2; ++t) {
        std::copy_n(rows[t]->begin(), bytes, mRow.begin());
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        if (withTop)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, slot * cell, kWidth, cell, GL_RGBA, GL_UNSIGNED_BYTE, mRow.data());
        int w = kWidth, h = cell;
        for (int level = 1; level <= kMaxLevel; ++level) {
            const int hw = w / 2, hh = h / 2;
            for (int y = 0; y < hh; ++y)
                for (int x = 0; x < hw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        auto at = [&](int px, int py) {
                            return unsigned(
                                mRow[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4 + std::size_t(c)]);
                        };
                        const unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                             at(2 * x + 1, 2 * y + 1);
                        mHalf[(std::size_t(y) * std::size_t(hw) + std::size_t(x)) * 4 + std::size_t(c)] = std::uint8_t(
                            (sum + 2) / 4);
                    }
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, slot * hh, hw, hh, GL_RGBA, GL_UNSIGNED_BYTE, mHalf.data());
            std::copy_n(mHalf.begin(), std::size_t(hw) * std::size_t(hh) * 4, mRow.begin());
            w = hw;
            h = hh;
        }
    }
}

void ImpostorAtlas::Use(const Mat4& viewProj, Vec3 eye, const ImpostorLight& light) {
    mDraw.Use();
    SetMat4(mU.viewProj, viewProj);
    SetVec3(mU.eye, eye);
    glUniform1f(mU.fogDensity, light.fogDensity);
    mToSun = -light.sunDir;
    SetColor3(mU.sunColor, light.sunColor);
    SetColor3(mU.ambient, light.ambient);
    SetColor3(mU.groundAmbient, light.groundAmbient);
    SetColor3(mU.fogColor, light.fogColor);
    glUniform1i(mU.colors, 0);
    glUniform1i(mU.normals, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mNormals);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mColors);
}

void ImpostorAtlas::Draw(const DrawInstance* instances, std::size_t count, Vec3 eye, bool fromAbove) {
    if (!count) return;
    mCorners.clear();
    const float rowShare = 1.0f / float(std::max(mRows, 1));
    for (std::size_t i = 0; i < count; ++i) {
        const DrawInstance& d = instances[i];
        const float* m = d.model;
        const float* n = d.normal;
        const Vec3 centre{m[12], m[13], m[14]};
        // The normals' matrix is the inverse of the model's turn and scale, transposed: its
        // transpose takes the eye into the prop's units.
        const Vec3 toEye = eye - centre;
        const Vec3 local{n[0] * toEye.x + n[1] * toEye.y + n[2] * toEye.z,
                         n[4] * toEye.x + n[5] * toEye.y + n[6] * toEye.z,
                         n[8] * toEye.x + n[9] * toEye.y + n[10] * toEye.z};
        const float across = std::sqrt(local.x * local.x + local.z * local.z);
        const float dx = across > 1e-6f ? local.x / across : 0, dz = across > 1e-6f ? local.z / across : 1;
        const float slot = n[3], halfWidth = n[7], halfHeight = n[11];
        // The quad in the prop's units: across the eye's heading (dz, 0, -dx), and upright; seen
        // from above, tilted as its view is, or flat and turned as the view from straight above.
        int view = ImpostorViewFor({dx, 0, dz});
        Vec3 right{dz, 0, -dx}, up{0, 1, 0};
        if (fromAbove) {
            view = ImpostorViewFromAbove(local);
            const ImpostorView v = ImpostorViewAt(view);
            if (view == ImpostorSlots::kTopView) {
                right = v.right;
                up = v.up;
            } else {
                const float tilt = ImpostorSlots::kAboveElevation * kDegToRad;
                up = Cross(Vec3{dx * std::cos(tilt), std::sin(tilt), dz * std::cos(tilt)}, right);
            }
        }
        const float halfUp = ImpostorHalfUp(halfWidth, halfHeight, up);
        const std::uint32_t tint = PackColor({d.color.r, d.color.g, d.color.b, 1});
        // The light in the prop's units: the normals' matrix transposed takes a world direction
        // there (exactly for a prop scaled evenly, which only turns its normals).
        auto inProp = [n](Vec3 v) {
            return Vec3{n[0] * v.x + n[1] * v.y + n[2] * v.z, n[4] * v.x + n[5] * v.y + n[6] * v.z,
                        n[8] * v.x + n[9] * v.y + n[10] * v.z}
                .Normalized();
        };
        const Vec3 toSun = inProp(mToSun), sky = inProp({0, 1, 0});
        constexpr float kAt[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& at : kAt) {
            const Vec3 p = right * (at[0] * halfWidth) + up * (at[1] * halfUp);
            Corner c;
            c.position[0] = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            c.position[1] = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            c.position[2] = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
            c.uv[0] = (float(view) + at[0] * 0.5f + 0.5f) / float(ImpostorSlots::kCells);
            c.uv[1] = (slot + at[1] * 0.5f + 0.5f) * rowShare;
            c.tint = tint;
            c.toSun[0] = toSun.x;
            c.toSun[1] = toSun.y;
            c.toSun[2] = toSun.z;
            c.up[0] = sky.x;
            c.up[1] = sky.y;
            c.up[2] = sky.z;
            mCorners.push_back(c);
        }
    }
    if (!mQuadVao) {
        glGenVertexArrays(1, &mQuadVao);
        glGenBuffers(1, &mQuadIndices);
        glBindVertexArray(mQuadVao);
        for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    }
    glBindVertexArray(mQuadVao);
    if (count > mIndexedQuads) {
        // A forest's worth at first, so that a level's first frames do not grow it.
        mIndexedQuads = std::max({count, mIndexedQuads * 2, std::size_t(1024)});
        std::vector<std::uint32_t> indices;
        indices.reserve(mIndexedQuads * 6);
        for (std::uint32_t q = 0; q < mIndexedQuads; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mQuadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    }
    mStream.Fill(mCorners.data(), mCorners.size() * sizeof(Corner));
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    constexpr GLsizei stride = sizeof(Corner);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Corner, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Corner, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Corner, tint)));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Corner, toSun)));
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Corner, up)));
    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void ImpostorAtlas::Release() {
    if (mFbo) glDeleteFramebuffers(1, &mFbo);
    if (mColors) glDeleteTextures(1, &mColors);
    if (mNormals) glDeleteTextures(1, &mNormals);
    if (mDepth) glDeleteRenderbuffers(1, &mDepth);
    if (mInstance) glDeleteBuffers(1, &mInstance);
    if (mQuadVao) glDeleteVertexArrays(1, &mQuadVao);
    if (mQuadIndices) glDeleteBuffers(1, &mQuadIndices);
    mStream.Release();
    mFbo = mColors = mNormals = mDepth = mInstance = mQuadVao = mQuadIndices = 0;
    mIndexedQuads = 0;
    mRows = 0;
    mMesh.clear();
    mRevision.clear();
    mBake.Release();
    mDraw.Release();
}

}  // namespace engine::gl

/*
 * Draws the UI by building a batch of quads from the world, uploading its vertices into one buffer
 * and playing back its calls in order. Init has to succeed first, as it makes the programs, the
 * vertex array and the font's texture. Draw and Prepare then note the world and the target lookup,
 * which Picture and Target read when names are turned into textures. Pictures made at run time go
 * before the cached procedural ones and are uploaded again when their revision changes. Flush does
 * the actual drawing, for the frame's batch and for WarmUp's alike.
 */
#include "engine/render/gl/GlUi.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace engine::gl {

namespace {

// Looks at the alpha byte of each RGBA pixel, bytes 3, 7, 11 and so on; one value below 255
// settles it.
bool AllOpaque(const Picture& p) {
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != 255) return false;
    return true;
}

}  // namespace

// Fails only when a program does not build. A missing or unreadable font is logged and leaves the
// font's texture at id 0, so the rest of the UI still works.
bool UiPainter::Init(const std::string& fontFile, std::string& error) {
    if (!mSolid.program.Build(kUiVertex, kUiSolidFragment, "ui colour", error)) return false;
    if (!mPicture.program.Build(kUiVertex, kUiPictureFragment, "ui pictures", error)) return false;
    if (!mText.program.Build(kUiVertex, kUiTextFragment, "ui text", error)) return false;
    for (Pass* p : {&mSolid, &mPicture, &mText}) {
        p->proj = p->program.Uniform("uProj");
        p->tex = p->program.Uniform("uTex");
    }
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glBindVertexArray(mVao);
    // The attribute pointers below remember this buffer by name, so Flush can give it larger
    // storage later without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), at(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    std::string why;
    if (fontFile.empty()) {
        Log("render: no font file; texts are not drawn");
    } else if (!mFont.Load(fontFile, why, DefaultFontCacheFolder())) {
        Log("render: " + why + "; texts are not drawn");
    } else {
        glGenTextures(1, &mFontTexture.id);
        glBindTexture(GL_TEXTURE_2D, mFontTexture.id);
        // The atlas has one byte per texel and its rows follow each other without padding; at the
        // default alignment of 4, a row 510 wide would be read as 512 bytes and the picture would
        // slant.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, mFont.AtlasWidth(), mFont.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     mFont.Atlas().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mFontTexture.width = mFont.AtlasWidth();
        mFontTexture.height = mFont.AtlasHeight();
    }
    return true;
}

void UiPainter::Release() {
    for (Pass* p : {&mSolid, &mPicture, &mText}) p->program.Release();
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    mVbo = mVao = 0;
    gl::Release(mFontTexture);
    gl::Release(mWarmTarget);
    for (Texture& t : mOwned) gl::Release(t);
    mOwned.clear();
    // These entries hold bare texture ids owned by mOwned, so they must go together with it.
    mPictures.clear();
    for (auto& [name, r] : mRuntime) gl::Release(r.texture);
    mRuntime.clear();
}

UiTexture UiPainter::Picture(std::string_view name) {
    // The run-time pictures are asked first, so one of them hides a procedural picture of the same
    // name, even one cached already.
    if (mWorld)
        if (const auto* made = mWorld->FindModule<RuntimePictures>()) {
            int revision = 0;
            if (const engine::Picture* pic = made->Find(name, revision)) return Runtime(name, *pic, revision);
        }
    if (auto it = mPictures.find(name); it != mPictures.end()) return it->second;
    engine::Picture pic = MakeProceduralPicture(name);
    if (pic.width == 0) {
        // An unknown name is not cached and comes back here at every request; mWarned keeps the
        // log to one line per name.
        if (std::find(mWarned.begin(), mWarned.end(), name) == mWarned.end()) {
            mWarned.emplace_back(name);
            Log("render: no picture named \"" + std::string(name) + "\"; drawn plain");
        }
        return {};
    }
    Texture t = UploadPicture(pic, name == "compass");
    mOwned.push_back(t);
    // The pixels are scanned once, at upload, and the answer is cached with the id.
    const UiTexture ui{t.id, AllOpaque(pic)};
    mPictures.emplace(std::string(name), ui);
    return ui;
}

UiTexture UiPainter::Runtime(std::string_view name, const engine::Picture& pic, int revision) {
    auto it = mRuntime.find(name);
    if (it != mRuntime.end() && it->second.revision == revision) return it->second.ui;
    if (it == mRuntime.end()) it = mRuntime.emplace(std::string(name), RuntimeTexture{}).first;
    // The old texture goes before the new one is made, so an id handed out for an earlier revision
    // must not be kept; ask by name again instead.
    gl::Release(it->second.texture);
    it->second.texture = UploadPicture(pic, false);
    it->second.ui = {it->second.texture.id, AllOpaque(pic)};
    it->second.revision = revision;
    return it->second.ui;
}

UiTexture UiPainter::Target(std::string_view name) {
    // A camera's picture may carry alpha: it is blended as before.
    return {mTargets ? mTargets->TargetTexture(name) : 0, false};
}

// Both arguments are kept as pointers, set before Build because it is given this painter. The
// first call brings mFramesDrawn to 1, the second to 2, which runs WarmUp; after that the count
// stands still.
void UiPainter::Draw(World& world, int width, int height, Vec2 pointer, const TextureLookup& targets) {
    mTargets = &targets;
    mWorld = &world;
    mBatch.Build(world, width, height, pointer, *this, &mFont);
    Flush(mBatch, width, height);
    // After the first frame is on the screen, not before it: the start stays short, and the
    // splash that shows next hides the compiling.
    if (mFramesDrawn < 2 && ++mFramesDrawn == 2) WarmUp(width, height);
}

// Walks the components ahead of drawing, so that their pictures are made and uploaded now and Draw
// finds them cached.
void UiPainter::Prepare(World& world, const TextureLookup& targets) {
    mTargets = &targets;
    mWorld = &world;
    world.EachComponent([&](Component& c) {
        if (auto* image = dynamic_cast<Image*>(&c)) {
            if (!image->sprite.empty()) Picture(image->sprite);
        } else if (auto* raw = dynamic_cast<RawImage*>(&c)) {
            // A name that belongs to a camera's target is left out: Picture would find nothing
            // under it and log a warning.
            if (!raw->texture.empty() && !(mTargets && mTargets->TargetTexture(raw->texture))) Picture(raw->texture);
        }
    });
}

void UiPainter::WarmUp(int width, int height) {
    // Quads outside the window: clipped away, but each one makes the driver build its variant.
    mWarmBatch.Clear();
    const Rect r{-8, -8, 4, 4};
    const UiTexture atlas = FontAtlas();
    UiTexture picture = Picture("white");
    // Without that picture the font's atlas stands in, as the picture program needs some texture
    // to sample.
    if (!picture.id) picture = atlas;
    const Color opaque{1, 1, 1, 1}, seeThrough{1, 1, 1, 0.5f};
    // Colour and pictures are queued both opaque and see-through, because Flush turns blending on
    // or off per call.
    mWarmBatch.Quad(r, {0, 0}, {1, 1}, opaque, {}, UiMode::Solid);
    mWarmBatch.Quad(r, {0, 0}, {1, 1}, seeThrough, {}, UiMode::Solid);
    mWarmBatch.Quad(r, {0, 0}, {1, 1}, opaque, {picture.id, true}, UiMode::Picture);
    mWarmBatch.Quad(r, {0, 0}, {1, 1}, seeThrough, picture, UiMode::Picture);
    // A camera's picture, as a mini map shows one: a texture of another kind than the pictures'.
    if (!mWarmTarget.id) {
        glGenTextures(1, &mWarmTarget.id);
        glBindTexture(GL_TEXTURE_2D, mWarmTarget.id);
        ShapeTargetTexture(4, 4);
        mWarmTarget.width = mWarmTarget.height = 4;
    }
    mWarmBatch.Quad(r, {0, 0}, {1, 1}, opaque, {mWarmTarget.id, true}, UiMode::Picture);
    mWarmBatch.Quad(r, {0, 0}, {1, 1}, seeThrough, {mWarmTarget.id, false}, UiMode::Picture);
    if (atlas.id) mWarmBatch.Quad(r, {0, 0}, {1, 1}, opaque, atlas, UiMode::Text);
    Flush(mWarmBatch, width, height);
}

void UiPainter::Flush(const UiBatch& batch, int width, int height) {
    const std::vector<UiVertex>& vertices = batch.Vertices();
    // Returns before any GL state is touched, so an empty batch changes nothing for the passes
    // around it.
    if (vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    const Mat4 proj = Mat4::Ortho2D(float(width), float(height));
    // Uniforms belong to their program, so each has to be in use while its own are set.
    for (Pass* p : {&mSolid, &mPicture, &mText}) {
        p->program.Use();
        SetMat4(p->proj, proj);
        if (p->tex >= 0) glUniform1i(p->tex, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    // The buffer grows to at least double and does not shrink: holding 4000 bytes and needing
    // 4500, it goes to 8000.
    if (bytes > mVboBytes) {
        mVboBytes = std::max(bytes, mVboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    // None yet as far as the calls go: the uniforms' loop above left its last program in use.
    const Program* bound = nullptr;
    bool blending = false;
    // Brings GL in line with `blending`, which from here on mirrors the real state so that only
    // changes reach the driver.
    glDisable(GL_BLEND);
    for (const UiCall& c : batch.Calls()) {
        const Program* want = c.mode == UiMode::Text      ? &mText.program
                              : c.mode == UiMode::Picture ? &mPicture.program
                                                          : &mSolid.program;
        if (want != bound) {
            want->Use();
            bound = want;
        }
        if (c.blend != blending) {
            if (c.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            blending = c.blend;
        }
        if (c.texture) glBindTexture(GL_TEXTURE_2D, c.texture);
        // Calls are ranges of vertices in the one shared buffer, drawn in batch order; with no
        // depth test, later ones cover earlier ones.
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
    }
    glBindVertexArray(0);
    // The 3D pass of the next frame expects blending as the UI found it.
    glEnable(GL_BLEND);
}

}  // namespace engine::gl

/*
 * Turns the tree of UI objects into one list of coloured, textured triangles each frame and draws
 * it over what the framebuffer holds. Draw gathers the outermost canvases in sort order, Walk goes
 * down each one handing fading and dimming to the children, DrawElement turns components into
 * quads, and Quad appends them to mVertices and mBatches. Flush then uploads the list and issues
 * one draw call a batch. There is no depth test, so the order of appending is the order of
 * painting. Init must have succeeded before Draw.
 */
#include "engine/render/GlUi.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Ui.h"

namespace engine::gl {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Mode 0: a picture times the colour. Mode 1: text from the signed-distance atlas.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uMode == 1) {
        float d = t.r;
        float w = max(fwidth(d) * 0.7, 0.01);
        oColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        oColor = t * vColor;
    }
}
)";

constexpr int kPictureMode = 0, kTextMode = 1;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How a button looks in each state; a locked one dims, together with its label.
constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kHovered{0.96f, 0.96f, 0.96f, 1};
constexpr Color kPressed{0.78f, 0.78f, 0.78f, 1};
constexpr Color kLocked{0.78f, 0.78f, 0.78f, 0.5f};

}  // namespace

bool UiPainter::Init(const std::string& fontFile, std::string& error) {
    if (!mProgram.Build(kVertex, kFragment, "ui", error)) return false;
    mProj = mProgram.Uniform("uProj");
    mTex = mProgram.Uniform("uTex");
    mMode = mProgram.Uniform("uMode");
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);

    // The fallback of PictureTexture, and the texture of elements that name no picture, whose
    // colour then comes through unchanged. mPictures owns it; mWhite is a copy of the id.
    mWhite = PictureTexture("white");
    std::string why;
    if (fontFile.empty()) {
        Log("render: no font file; texts are not drawn");
    } else if (!mFont.Load(fontFile, why)) {
        Log("render: " + why + "; texts are not drawn");
    } else {
        glGenTextures(1, &mFontTexture.id);
        glBindTexture(GL_TEXTURE_2D, mFontTexture.id);
        // Atlas rows are one byte a texel with no padding. With GL's default alignment of 4, a
        // width that is not a multiple of 4 would be read with skewed rows.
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
    mVertices.reserve(8192);
    mBatches.reserve(256);
    mGlyphs.reserve(1024);
    mCanvases.reserve(8);
    return true;
}

void UiPainter::Release() {
    mProgram.Release();
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    mVbo = mVao = 0;
    gl::Release(mFontTexture);
    for (auto& [name, t] : mPictures) gl::Release(t);
    mPictures.clear();
}

// Makes each picture on its first use and keeps it in mPictures. An unknown name is not kept, so
// it is tried again on every call; mWarned limits the log to one line a name.
GLuint UiPainter::PictureTexture(std::string_view name) {
    if (auto it = mPictures.find(name); it != mPictures.end()) return it->second.id;
    engine::Picture pic = MakeProceduralPicture(name);
    if (pic.width == 0) {
        if (std::find(mWarned.begin(), mWarned.end(), name) == mWarned.end()) {
            mWarned.emplace_back(name);
            Log("render: no picture named \"" + std::string(name) + "\"; drawn plain");
        }
        return mWhite;
    }
    Texture t = UploadPicture(pic, name == "compass");
    mPictures.emplace(std::string(name), t);
    return t.id;
}

void UiPainter::Quad(const Rect& r, Vec2 a, Vec2 b, Color c, GLuint texture, int mode) {
    if (c.a <= 0.002f || r.width <= 0 || r.height <= 0) return;
    // Only the last batch can be extended, since joining an earlier one would change what covers
    // what: picture A, text, picture A makes three batches, while twenty glyphs in a row make one.
    if (mBatches.empty() || mBatches.back().texture != texture || mBatches.back().mode != mode)
        mBatches.push_back({texture, mode, GLsizei(mVertices.size()), 0});
    const std::uint32_t col = PackColor(c);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vertex v[6] = {{x0, y0, a.x, a.y, col}, {x1, y0, b.x, a.y, col}, {x1, y1, b.x, b.y, col},
                         {x0, y0, a.x, a.y, col}, {x1, y1, b.x, b.y, col}, {x0, y1, a.x, b.y, col}};
    mVertices.insert(mVertices.end(), std::begin(v), std::end(v));
    mBatches.back().count += 6;
}

// Needs a UiRect on the object, which Walk checks. Image, raw image and text are appended in that
// order, so a text lies over a picture on the same object.
void UiPainter::DrawElement(Object& o, const Look& look, Color ownTint) {
    const Rect reference = o.Get<UiRect>()->ScreenRect();
    const Rect r = mFit.ToWindow(reference);
    Color tint = Times(ownTint, look.childTint);
    tint.a *= look.alpha;
    if (auto* image = o.Get<engine::Image>()) {
        float fill = Clamp01(image->fillAmount);
        GLuint tex = image->sprite.empty() ? mWhite : PictureTexture(image->sprite);
        Rect filled{r.x, r.y, r.width * fill, r.height};
        // fillAmount cuts the picture rather than squeezing it: at 0.25 an image 200 pixels wide
        // becomes 50 wide and samples u from 0 to 0.25. v is 1 at the top edge and 0 at the
        // bottom.
        Quad(filled, {0, 1}, {fill, 0}, Times(image->color, tint), tex, kPictureMode);
    }
    if (auto* raw = o.Get<RawImage>()) {
        GLuint tex = raw->texture.empty() ? mWhite : mTargets->TargetTexture(raw->texture);
        if (!tex && !raw->texture.empty()) tex = PictureTexture(raw->texture);
        Vec2 p = raw->uvPosition, s = raw->uvSize;
        Quad(r, {p.x, p.y + s.y}, {p.x + s.x, p.y}, Times(raw->color, tint), tex, kPictureMode);
    }
    if (auto* text = o.Get<Text>(); text && mFont.Loaded() && !text->text.empty()) {
        mGlyphs.clear();
        mFont.Layout(text->text, text->fontSize, reference, text->alignment, mGlyphs);
        const Color c = Times(text->color, tint);
        for (const Font::Quad& g : mGlyphs) {
            Vec2 a = mFit.ToWindow(Vec2{g.rect.x, g.rect.y});
            Rect w{a.x, a.y, g.rect.width * mFit.scale, g.rect.height * mFit.scale};
            Quad(w, g.uv0, g.uv1, c, mFontTexture.id, kTextMode);
        }
    }
}

// look is a copy, so what this object changes reaches its descendants but not its siblings. A
// hidden object ends the descent for its whole subtree, and children are painted over their
// parent.
void UiPainter::Walk(Object& o, Look look, Vec2 mouse) {
    if (!o.Shown()) return;
    if (auto* g = o.Get<Group>()) look.alpha *= Clamp01(g->alpha);
    Color own = kNormal;
    if (auto* b = o.Get<Button>()) {
        auto* rect = o.Get<UiRect>();
        if (!b->interactable) own = kLocked;
        else if (b->pressed) own = kPressed;
        else if (rect && rect->ScreenRect().Contains(mouse)) own = kHovered;
    }
    if (o.Get<UiRect>()) DrawElement(o, look, own);
    // Only locking passes to the children; hovering and pressing tint the button's own graphics
    // alone. kPressed has the same red, green and blue, so alpha is what tells the two apart here.
    if (own == kLocked) look.childTint = Times(look.childTint, kLocked);
    for (Object* child : o.Children()) Walk(*child, look, mouse);
}

void UiPainter::Draw(World& world, int width, int height, const TextureLookup& targets) {
    mWorld = &world;
    mTargets = &targets;
    mFit = ScreenFit::For(float(width), float(height));
    mVertices.clear();
    mBatches.clear();
    mCanvases.clear();
    world.EachObject([&](Object& o) {
        // A canvas inside another is skipped because Walk reaches it through its parent; listing
        // it too would paint it twice. Its own sortOrder therefore has no effect.
        if (o.Shown() && o.Get<Canvas>() && !(o.Parent() && o.Parent()->GetInParent<Canvas>())) mCanvases.push_back(&o);
    });
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    auto order = [](Object* o) { return o->Get<Canvas>()->sortOrder; };
    for (std::size_t i = 1; i < mCanvases.size(); ++i)
        for (std::size_t j = i; j > 0 && order(mCanvases[j]) < order(mCanvases[j - 1]); --j)
            std::swap(mCanvases[j], mCanvases[j - 1]);
    const Vec2 mouse = world.GetInput().MousePosition();
    for (Object* canvas : mCanvases) Walk(*canvas, {1, kNormal}, mouse);
    Flush(width, height);
}

// Leaves the depth test and culling off and blending on, so a later 3D pass must set its own
// state. With nothing to draw, no state is touched.
void UiPainter::Flush(int width, int height) {
    if (mVertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of 1 to keep an opaque target opaque: a 0.5 quad over alpha
    // 1 gives 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    mProgram.Use();
    SetMat4(mProj, Mat4::Ortho2D(float(width), float(height)));
    glUniform1i(mTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    const std::size_t bytes = mVertices.size() * sizeof(Vertex);
    // Grows at least twofold, so a slowly growing UI does not reallocate every frame: 24,000 bytes
    // against a buffer of 20,000 make it 40,000. The buffer's name stays, so the pointers Init
    // recorded in mVao still hold.
    if (bytes > mVboBytes) {
        mVboBytes = std::max(bytes, mVboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), mVertices.data());
    for (const Batch& b : mBatches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1i(mMode, b.mode);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glBindVertexArray(0);
}

}  // namespace engine::gl

/*
 * Turns the shown canvases of a world into vertices and draw calls, afresh at each Build. Build
 * stores the texture source, font and window fit that Walk and DrawElement read, then sorts the
 * outermost canvases and walks each tree, parents before children. Walk hands alpha and tint down
 * by value, DrawElement makes an element's quads (image, raw image, then text), and Quad finds
 * each one a call. The calls' vertex ranges lie end to end in mVertices in the order of mCalls,
 * which Quad keeps true at every insertion.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How a button looks in each state; a locked one dims, together with its label.
constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kHovered{0.96f, 0.96f, 0.96f, 1};
constexpr Color kPressed{0.78f, 0.78f, 0.78f, 1};
constexpr Color kLocked{0.78f, 0.78f, 0.78f, 0.5f};
// The ring around the button that the keys and the pad have focused.
constexpr Color kFocusRing{1.0f, 0.82f, 0.18f, 1};
constexpr float kFocusRingWidth = 4;  // reference pixels, outside the button

}  // namespace

UiBatch::UiBatch() {
    mVertices.reserve(8192);
    mCalls.reserve(256);
    mGlyphs.reserve(1024);
    mCanvases.reserve(8);
}

// The three vectors keep their capacity for the next frame; only the recorded texts' own `ink`
// lists are freed.
void UiBatch::Clear() {
    mVertices.clear();
    mCalls.clear();
    mTexts.clear();
}

namespace {

// The comparisons are strict, so rectangles that merely share an edge (x from 0 to 10 and from 10
// to 20) do not overlap and neighbours can share a call.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void UiBatch::Quad(const Rect& r, Vec2 a, Vec2 b, Color c, UiTexture texture, UiMode mode) {
    if (c.a <= 0.002f || r.width <= 0 || r.height <= 0) return;
    // Settled before `opaque` is worked out: a missing picture at full alpha then counts as an
    // opaque plain quad and needs no blending.
    if (mode != UiMode::Solid && texture.id == 0) mode = UiMode::Solid;
    const bool textured = mode != UiMode::Solid;
    const bool opaque = mode != UiMode::Text && c.a >= 1.0f && (!textured || texture.opaque);
    const std::uint32_t id = textured ? texture.id : 0;
    // The latest call this quad may join: of its kind and texture, and blending if the quad
    // needs it (an opaque quad may join a blending call, never the other way), with no later
    // call overlapping the quad, since those are drawn after it.
    std::size_t at = mCalls.size();
    // A call is tested for a match before it is tested for overlap: a quad may cover others in the
    // call it joins, as it goes at that call's end. `bounds` also spans the gaps between quads, so
    // the search may stop early; that costs an extra call but never the drawing order.
    for (std::size_t i = mCalls.size(); i-- > 0;) {
        const UiCall& k = mCalls[i];
        if (k.mode == mode && k.texture == id && (k.blend || opaque)) {
            at = i;
            break;
        }
        if (Overlap(k.bounds, r)) break;
    }
    if (at == mCalls.size()) mCalls.push_back({id, !opaque, int(mVertices.size()), 0, mode, r});
    UiCall& call = mCalls[at];
    const std::uint32_t col = PackColor(c);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const UiVertex v[6] = {{x0, y0, a.x, a.y, col}, {x1, y0, b.x, a.y, col}, {x1, y1, b.x, b.y, col},
                           {x0, y0, a.x, a.y, col}, {x1, y1, b.x, b.y, col}, {x0, y1, a.x, b.y, col}};
    // At the end of its call: the calls after it move along.
    mVertices.insert(mVertices.begin() + (call.first + call.count), std::begin(v), std::end(v));
    // With calls at 0 (6 vertices) and 6 (12 vertices), a quad joining the first goes in at vertex
    // 6 and the second call then starts at 12.
    for (std::size_t i = at + 1; i < mCalls.size(); ++i) mCalls[i].first += 6;
    call.count += 6;
    call.bounds = Union(call.bounds, r);
}

// The element must have a UiRect, which Walk checks. `look.alpha` is already the product of the
// groups above, so it is applied once here.
void UiBatch::DrawElement(Object& o, const Look& look, Color ownTint) {
    const Rect reference = o.Get<UiRect>()->ScreenRect();
    const Rect r = mFit.ToWindow(reference);
    Color tint = Times(ownTint, look.childTint);
    tint.a *= look.alpha;
    if (auto* image = o.Get<engine::Image>()) {
        // The picture is cropped from the right, not squeezed: a fill of 0.25 on a width of 200
        // draws 50 pixels with u from 0 to 0.25. At 0 the quad has no width and Quad drops it.
        float fill = Clamp01(image->fillAmount);
        UiTexture tex = image->sprite.empty() ? UiTexture{} : mTextures->Picture(image->sprite);
        Rect filled{r.x, r.y, r.width * fill, r.height};
        Quad(filled, {0, 1}, {fill, 0}, Times(image->color, tint), tex, UiMode::Picture);
    }
    if (auto* raw = o.Get<RawImage>()) {
        UiTexture tex;
        if (!raw->texture.empty()) {
            // A camera's target wins over a picture of the same name.
            tex = mTextures->Target(raw->texture);
            if (!tex.id) tex = mTextures->Picture(raw->texture);
        }
        Vec2 p = raw->uvPosition, s = raw->uvSize;
        // `uvPosition` is the lower left corner, since v grows upward: position (0, 0) and size
        // (1, 1) give (0, 1) at the top left and (1, 0) at the bottom right.
        Quad(r, {p.x, p.y + s.y}, {p.x + s.x, p.y}, Times(raw->color, tint), tex, UiMode::Picture);
    }
    if (auto* text = o.Get<Text>(); text && mFont && mFont->Loaded() && !text->text.empty()) {
        mGlyphs.clear();
        mFont->Layout(text->text, text->fontSize, reference, text->alignment, mGlyphs, mFit.scale);
        const Color c = Times(text->color, tint);
        const UiTexture atlas = mTextures->FontAtlas();
        for (const Font::Quad& g : mGlyphs) {
            Vec2 a = mFit.ToWindow(Vec2{g.rect.x, g.rect.y});
            Rect w{a.x, a.y, g.rect.width * mFit.scale, g.rect.height * mFit.scale};
            Quad(w, g.uv0, g.uv1, c, atlas, UiMode::Text);
        }
        // The same limit as in Quad, so a text too faint to draw is not recorded either.
        if (mRecordTexts && c.a > 0.002f) {
            UiTextBox& t = mTexts.emplace_back();
            t.object = &o;
            t.box = r;
            mFont->InkLines(text->text, text->fontSize, reference, text->alignment, t.ink);
            for (Rect& line : t.ink) {
                const Vec2 a = mFit.ToWindow(Vec2{line.x, line.y});
                line = {a.x, a.y, line.width * mFit.scale, line.height * mFit.scale};
            }
        }
    }
}

// A hidden object hides its whole subtree. `look` is a copy, so changes to it reach the children
// but not the siblings.
void UiBatch::Walk(Object& o, Look look, Vec2 mouse) {
    if (!o.Shown()) return;
    if (auto* g = o.Get<Group>()) look.alpha *= Clamp01(g->alpha);
    Color own = kNormal;
    if (auto* b = o.Get<Button>()) {
        auto* rect = o.Get<UiRect>();
        // Locked wins over pressed, and pressed over hovered. The pointer and ScreenRect are both
        // in reference pixels, so neither goes through mFit.
        if (!b->interactable) own = kLocked;
        else if (b->pressed) own = kPressed;
        else if (rect && rect->ScreenRect().Contains(mouse)) own = kHovered;
    }
    if (o.Get<UiRect>()) DrawElement(o, look, own);
    // Only the locked look passes to the children, after the button itself is drawn, so that it is
    // not dimmed twice. A locked button inside another ends at alpha 0.5 × 0.5 = 0.25.
    if (own == kLocked) look.childTint = Times(look.childTint, kLocked);
    for (Object* child : o.Children()) Walk(*child, look, mouse);
    auto* b = o.Get<Button>();
    if (!b || !b->focused || !o.Get<UiRect>()) return;
    const Rect r = mFit.ToWindow(o.Get<UiRect>()->ScreenRect());
    const float w = kFocusRingWidth * mFit.scale;
    const Color c{kFocusRing.r, kFocusRing.g, kFocusRing.b, kFocusRing.a * look.alpha};
    // Drawn after the children, so the ring lies over them. The top and bottom strips include the
    // corners and the side strips stop short of them, so no corner blends twice when the ring is
    // faded.
    Quad({r.x - w, r.y - w, r.width + 2 * w, w}, {0, 0}, {1, 1}, c, {}, UiMode::Solid);
    Quad({r.x - w, r.y + r.height, r.width + 2 * w, w}, {0, 0}, {1, 1}, c, {}, UiMode::Solid);
    Quad({r.x - w, r.y, w, r.height}, {0, 0}, {1, 1}, c, {}, UiMode::Solid);
    Quad({r.x + r.width, r.y, w, r.height}, {0, 0}, {1, 1}, c, {}, UiMode::Solid);
}

void UiBatch::Build(World& world, int width, int height, Vec2 pointer, UiTextureSource& textures, const Font* font) {
    mTextures = &textures;
    mFont = font;
    mFit = ScreenFit::For(float(width), float(height));
    Clear();
    mCanvases.clear();
    world.EachObject([&](Object& o) {
        // A canvas inside another is reached by the outer one's Walk; listed here as well, it
        // would be drawn twice.
        if (o.Shown() && o.Get<Canvas>() && !(o.Parent() && o.Parent()->GetInParent<Canvas>())) mCanvases.push_back(&o);
    });
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    auto order = [](Object* o) { return o->Get<Canvas>()->sortOrder; };
    for (std::size_t i = 1; i < mCanvases.size(); ++i)
        for (std::size_t j = i; j > 0 && order(mCanvases[j]) < order(mCanvases[j - 1]); --j)
            std::swap(mCanvases[j], mCanvases[j - 1]);
    for (Object* canvas : mCanvases) Walk(*canvas, {1, kNormal}, pointer);
}

}  // namespace engine

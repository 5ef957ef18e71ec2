#pragma once
// The UI of a frame as one vertex array and a short list of draw calls, built without OpenGL. A
// call draws quads of one kind (plain colour, picture or text) and texture, so that each kind's
// pixels cost only what that kind needs (a software rasteriser runs every branch of a shader for
// every pixel); opaque quads need no blending. A quad joins the latest call of its kind that no
// call after it overlaps, so the buttons of a screen and their labels still take a call or two
// each, and where quads overlap they are drawn in the order of the elements.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenFit.h"

namespace engine {

class Object;
class World;

// A texture the UI can draw: its backend id (0: none) and whether every texel is opaque.
struct UiTexture {
    std::uint32_t id = 0;
    bool opaque = false;
};

// Where the UI's textures come from: named pictures, the cameras' render targets, the font atlas.
class UiTextureSource {
public:
    virtual ~UiTextureSource() = default;
    // A named picture; id 0 when there is none (it is drawn plain).
    virtual UiTexture Picture(std::string_view name) = 0;
    // A camera's render target; id 0 when no camera has that name.
    virtual UiTexture Target(std::string_view name) = 0;
    virtual UiTexture FontAtlas() = 0;
};

enum class UiMode : std::uint8_t { Solid = 0, Picture = 1, Text = 2 };

struct UiVertex {
    float x, y;  // window pixels, y down
    float u, v;
    std::uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
};

// One draw call: `count` vertices from `first`, quads of one `mode`, with `texture` bound (0 for
// plain colour); `bounds` holds all its quads (window pixels).
struct UiCall {
    std::uint32_t texture = 0;
    bool blend = false;
    int first = 0, count = 0;
    UiMode mode = UiMode::Solid;
    Rect bounds;
};

// A text as the last Build laid it out, kept while texts are recorded (checks of a screen's layout).
struct UiTextBox {
    Object* object = nullptr;
    Rect box;               // the element's rectangle, window pixels
    std::vector<Rect> ink;  // one a line: its glyphs' outlines, window pixels
};

class UiBatch {
public:
    UiBatch();
    // Walks the shown canvases of `world` in sort order into vertices and calls for a window of
    // `width` × `height` pixels. `pointer` is where the mouse is (reference pixels, as the input
    // gives it): a button under it looks hovered. `font` may be null or not loaded: texts are then
    // left out.
    void Build(World& world, int width, int height, Vec2 pointer, UiTextureSource& textures, const Font* font);
    // Adds one quad (window pixels; uv of its top-left and bottom-right corners).
    void Quad(const Rect& r, Vec2 uvTopLeft, Vec2 uvBottomRight, Color c, UiTexture texture, UiMode mode);
    void Clear();
    // Whether Build keeps the texts it lays out (off in the game: it costs allocations).
    void RecordTexts(bool on) { mRecordTexts = on; }
    // The texts drawn by the last Build, in drawing order, when recorded.
    const std::vector<UiTextBox>& Texts() const { return mTexts; }

    const std::vector<UiVertex>& Vertices() const { return mVertices; }
    const std::vector<UiCall>& Calls() const { return mCalls; }

private:
    struct Look {
        float alpha;
        Color childTint;
    };
    void Walk(Object& o, Look look, Vec2 mouse);
    void DrawElement(Object& o, const Look& look, Color ownTint);

    std::vector<UiVertex> mVertices;
    std::vector<UiCall> mCalls;
    std::vector<Font::Quad> mGlyphs;
    std::vector<Object*> mCanvases;
    // Per-build state.
    UiTextureSource* mTextures = nullptr;
    const Font* mFont = nullptr;
    ScreenFit mFit;
    bool mRecordTexts = false;
    std::vector<UiTextBox> mTexts;
};

}  // namespace engine

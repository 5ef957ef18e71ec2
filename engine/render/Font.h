#pragma once
// A TrueType font turned into a signed-distance atlas (one channel), so that text stays sharp at
// every size, and the layout of a text in a box: wrapped at the box's width, aligned left, centre
// or right, centred up and down. Latin-1 (U+0020..U+00FF); other characters show as '?'.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Ui.h"

namespace engine {

class Font {
public:
    struct Quad {
        Rect rect;          // pixels of the layout's space (y down)
        Vec2 uv0, uv1;      // atlas window, 0..1
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file and builds the atlas; false and why when the file is not a usable font.
    bool Load(const std::string& path, std::string& error);
    bool Loaded() const { return mLoaded; }

    int AtlasWidth() const { return mAtlasWidth; }
    int AtlasHeight() const { return mAtlasHeight; }
    const std::vector<std::uint8_t>& Atlas() const { return mAtlas; }
    // Atlas values: 128 on a glyph's outline, one unit per this many atlas pixels inward.
    static constexpr int kPadding = 6;        // atlas pixels of distance around each glyph
    static constexpr float kBaseSize = 48;    // pixels per em in the atlas

    // Width of one line of text at `size` pixels per em.
    float Measure(std::string_view utf8, float size) const;
    float LineHeight(float size) const { return mLineHeight * size; }
    // Appends the glyphs of `utf8` laid out in `box` to `out` (`out` is not cleared).
    void Layout(std::string_view utf8, float size, const Rect& box, TextAlign align, std::vector<Quad>& out) const;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, per em
        Vec2 uv0, uv1;
        float advance = 0;                     // per em
        bool drawn = false;
    };
    static constexpr int kFirst = 32, kCount = 224;
    static int Slot(std::uint32_t codepoint);
    float Kern(int a, int b) const;
    struct Line { std::size_t begin, end; float width; };
    void BreakLines(std::string_view utf8, float size, float maxWidth) const;

    bool mLoaded = false;
    std::vector<std::uint8_t> mAtlas;
    int mAtlasWidth = 0, mAtlasHeight = 0;
    std::array<Glyph, kCount> mGlyphs{};
    std::vector<float> mKerning;   // printable ASCII pairs, per em
    float mAscent = 0, mLineHeight = 1;
    mutable std::vector<Line> mLines;  // scratch of Layout, kept to spare allocations
};

// The next code point of UTF-8 text at `i` (advanced past it); malformed bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine

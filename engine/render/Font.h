#pragma once
// A TrueType font turned into a signed-distance atlas (one channel), so that text stays sharp at
// every size, and the layout of a text in a box: wrapped at the box's width, aligned left, centre
// or right, centred up and down. Latin-1 (U+0020..U+00FF); other characters show as '?'.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Ui.h"

namespace engine {

// One glyph of the atlas: its quad from the pen on the baseline and its advance, per em.
struct FontGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Vec2 uv0, uv1;
    float advance = 0;
    bool drawn = false;
};

// Everything a font's layout and drawing read: what the font cache stores.
struct FontTables {
    static constexpr int kFirst = 32, kCount = 224;  // the code points of the atlas, from kFirst
    static constexpr int kAscii = 95;                // kerning covers printable ASCII pairs
    std::vector<std::uint8_t> atlas;                 // one channel, rows from the top
    int atlasWidth = 0, atlasHeight = 0;             // pixels
    std::array<FontGlyph, kCount> glyphs{};
    std::vector<float> kerning;        // kAscii × kAscii, per em
    float ascent = 0, lineHeight = 1;  // per em
};

class Font {
public:
    struct Quad {
        Rect rect;      // pixels of the layout's space (y down)
        Vec2 uv0, uv1;  // atlas window, 0..1
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file and builds the atlas; false and why when the file is not a usable font.
    // With a cache folder, an atlas built before from the same font bytes is read from there
    // instead, and a fresh build is stored there (a damaged or stale cache file is rebuilt).
    bool Load(const std::string& path, std::string& error, const std::filesystem::path& cacheFolder = {});
    bool Loaded() const { return mLoaded; }
    // Whether the last Load read its atlas from the cache rather than building it.
    bool FromCache() const { return mFromCache; }

    int AtlasWidth() const { return mT.atlasWidth; }
    int AtlasHeight() const { return mT.atlasHeight; }
    const std::vector<std::uint8_t>& Atlas() const { return mT.atlas; }
    // Atlas values: 128 on a glyph's outline, one unit per this many atlas pixels inward.
    static constexpr int kPadding = 6;      // atlas pixels of distance around each glyph
    static constexpr float kBaseSize = 48;  // pixels per em in the atlas

    // Width of one line of text at `size` pixels per em.
    float Measure(std::string_view utf8, float size) const;
    float LineHeight(float size) const { return mT.lineHeight * size; }
    // Appends the glyphs of `utf8` laid out in `box` to `out` (`out` is not cleared), drawn at
    // `screenScale` window pixels per layout pixel: each quad keeps of its glyph's padding only the
    // margin that can show at that scale (GlyphMargin), for the rest is shaded to nothing.
    void Layout(std::string_view utf8, float size, const Rect& box, TextAlign align, std::vector<Quad>& out,
                float screenScale = 1) const;
    // Appends one rectangle a line of `utf8` laid out in `box` as Layout lays it out: the union of its
    // glyphs' outlines (the ink, without the atlas padding), in layout pixels. Blank lines add none.
    void InkLines(std::string_view utf8, float size, const Rect& box, TextAlign align, std::vector<Rect>& out) const;
    // Atlas pixels beyond a glyph's outline that the text shader can still tint, seen at
    // `pixelsPerTexel` window pixels per atlas pixel: its edge fades over about a window pixel, and
    // the filtering reaches one texel further. At most kPadding.
    static float GlyphMargin(float pixelsPerTexel);

private:
    static constexpr int kFirst = FontTables::kFirst, kCount = FontTables::kCount;
    static bool Build(const std::vector<unsigned char>& data, const std::string& path, FontTables& out,
                      std::string& error);
    static int Slot(std::uint32_t codepoint);
    float Kern(int a, int b) const;
    struct Line {
        std::size_t begin, end;
        float width;
    };
    void BreakLines(std::string_view utf8, float size, float maxWidth) const;
    // Calls fn(line, glyph, pen, baseline) for every drawn glyph of the laid-out text.
    template <class Fn>
    void EachGlyph(std::string_view utf8, float size, const Rect& box, TextAlign align, Fn&& fn) const;

    bool mLoaded = false, mFromCache = false;
    FontTables mT;
    mutable std::vector<Line> mLines;  // scratch of Layout, kept to spare allocations
};

// The next code point of UTF-8 text at `i` (advanced past it); malformed bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine

/*
 * Builds a signed-distance glyph atlas with its metrics and kerning from font bytes, or takes the
 * same tables from a cache, and lays text out with them. Load fills mT; measuring and layout only
 * read it, turning bytes into glyph indices through NextCodepoint and Slot. EachGlyph is the walk
 * shared by Layout and InkLines: it has BreakLines fill mLines, then runs a pen along each line.
 * Those const calls rewrite mLines, so one Font must not lay out text on two threads at once.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/render/FontCache.h"

namespace engine {

// Needs i < s.size(), since the first byte is read unchecked. A broken or cut-off sequence gives
// '?' and leaves i on the byte that did not fit, which then starts the next character. i moves by
// at least one, so callers' loops end.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload bits. For C3 A9, 0x1F leaves 3, and 3 << 6 | 0x29 is
    // 0xE9, the letter é.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = cp << 6 | (byte(i++) & 0x3F);
    }
    return cp;
}

Font::Font() = default;
Font::~Font() = default;

int Font::Slot(std::uint32_t cp) {
    // Whatever comes in, the result is a valid index into glyphs: control codes and anything past
    // U+00FF become '?', slot 31.
    if (cp < std::uint32_t(kFirst) || cp >= std::uint32_t(kFirst + kCount) || (cp >= 127 && cp < 160)) cp = '?';
    return int(cp) - kFirst;
}

float Font::Kern(int a, int b) const {
    constexpr int kAscii = FontTables::kAscii;
    // A negative a means no glyph precedes on this line. Slots past '~' (94) have no kerning row
    // or column.
    if (a < 0 || a >= kAscii || b >= kAscii || mT.kerning.empty()) return 0;
    return mT.kerning[std::size_t(a) * kAscii + std::size_t(b)];
}

bool Font::Load(const std::string& path, std::string& error, const std::filesystem::path& cacheFolder) {
    // Cleared first, so a failed load leaves Loaded() false even if mT still holds an earlier
    // font.
    mLoaded = mFromCache = false;
    constexpr std::size_t kMaxFontBytes = 32u << 20;
    ReadFileResult file = ReadWholeFile(path, kMaxFontBytes + 1);
    if (!file.ok) {
        error = file.error;
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
    std::vector<unsigned char> data(bytes, bytes + file.bytes.size());
    if (data.size() < 64 || data.size() > kMaxFontBytes) {
        error = path + ": not a font file of a usable size";
        return false;
    }

    // The key comes from the font's bytes, not its path: a renamed file finds its old entry, an
    // edited one does not.
    const std::uint64_t key = FontCacheKey(data);
    if (!cacheFolder.empty()) {
        std::string why;
        if (ReadFontCache(FontCacheFile(cacheFolder, key), key, mT, why)) {
            mLoaded = mFromCache = true;
            mLines.reserve(16);
            return true;
        }
        // An empty why means there was no cache file, which is normal on a first run and not
        // logged.
        if (!why.empty()) Log("font cache: " + why + "; building the atlas again");
    }
    if (!Build(data, path, mT, error)) return false;
    if (!cacheFolder.empty()) {
        std::string why;
        // A failed write costs only a rebuild next time; the tables are already in mT, so the load
        // still succeeds.
        if (!WriteFontCache(FontCacheFile(cacheFolder, key), key, mT, why)) Log("font cache: " + why);
    }
    mLines.reserve(16);
    mLoaded = true;
    return true;
}

// Fails only when stb_truetype cannot open the bytes. A glyph without a shape or without room in
// the atlas keeps drawn false but still has its advance, so the text after it stays in place.
bool Font::Build(const std::vector<unsigned char>& data, const std::string& path, FontTables& t, std::string& error) {
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        error = path + ": not a TrueType font";
        return false;
    }

    // perEm turns font units into ems, scale turns them into atlas pixels. In a font of 1000 units
    // per em, an advance of 500 is stored as 0.5 and becomes 10 pixels at size 20.
    const float perEm = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBaseSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    t.ascent = float(ascent) * perEm;
    // stb_truetype gives descent as a negative number below the baseline, so subtracting it adds:
    // 1900, -500 and no gap over 2000 units make 1.2.
    t.lineHeight = float(ascent - descent + gap) * perEm;
    t.glyphs = {};

    // Shelves of glyphs in a 1024-wide atlas, cut to the height used.
    constexpr int kWidth = 1024, kMaxHeight = 2048;
    std::vector<std::uint8_t> atlas(std::size_t(kWidth) * kMaxHeight, 0);
    // One empty texel at the border and between glyphs keeps filtering from picking up a
    // neighbour.
    int x = 1, y = 1, rowHeight = 0;
    struct Placed {
        int slot, x, y, w, h;
    };
    std::vector<Placed> placed;
    // The glyphs' distance fields are the build's cost: made on every core, placed in order after.
    struct Made {
        unsigned char* sdf = nullptr;
        int w = 0, h = 0, xoff = 0, yoff = 0;
    };
    std::vector<Made> made(kCount);
    // The counter hands each slot to exactly one thread, and a thread writes only that slot's
    // entry in made while info is only read, so no lock is needed.
    std::atomic<int> next{0};
    auto makeSome = [&] {
        for (int slot = next++; slot < kCount; slot = next++) {
            const int cp = kFirst + slot;
            if (cp >= 127 && cp < 160) continue;
            Made& m = made[std::size_t(slot)];
            // Values fall from 128 by about 21 per atlas pixel outward and reach 0 at the edge of
            // the padding. The result is null for a glyph with no outline, such as a space.
            m.sdf = stbtt_GetCodepointSDF(&info, scale, cp, kPadding, 128, 128.0f / kPadding, &m.w, &m.h, &m.xoff,
                                          &m.yoff);
        }
    };
    {
        // hardware_concurrency may return 0, hence the floor of 1. The calling thread does a share
        // too, so the loop below starts at 1.
        const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        std::vector<std::thread> workers;  // none where there is one core (a browser)
        for (unsigned i = 1; i < cores; ++i) workers.emplace_back(makeSome);
        makeSome();
        for (std::thread& w : workers) w.join();
    }
    // Placing in slot order makes the atlas the same however the threads were scheduled.
    for (int slot = 0; slot < kCount; ++slot) {
        const int cp = kFirst + slot;
        FontGlyph& g = t.glyphs[std::size_t(slot)];
        if (cp >= 127 && cp < 160) continue;
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &lsb);
        g.advance = float(advance) * perEm;
        const Made& m = made[std::size_t(slot)];
        unsigned char* sdf = m.sdf;
        const int w = m.w, h = m.h, xoff = m.xoff, yoff = m.yoff;
        if (!sdf) continue;
        // Starts a new shelf below the tallest glyph of this one: a width of 40 at x = 990 would
        // need 1031 texels.
        if (x + w + 1 > kWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        if (y + h + 1 > kMaxHeight || w + 2 > kWidth) {
            stbtt_FreeSDF(sdf, nullptr);
            continue;
        }
        for (int r = 0; r < h; ++r) std::copy_n(sdf + r * w, w, atlas.begin() + std::ptrdiff_t((y + r) * kWidth + x));
        stbtt_FreeSDF(sdf, nullptr);
        g.x0 = float(xoff) / kBaseSize;
        g.y0 = float(yoff) / kBaseSize;
        g.x1 = float(xoff + w) / kBaseSize;
        g.y1 = float(yoff + h) / kBaseSize;
        g.drawn = true;
        placed.push_back({slot, x, y, w, h});
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    // The atlas keeps its row width, so changing the height moves no row. The UVs wait for this
    // final height; 300 used rows give 512.
    int height = 64;
    while (height < y + rowHeight + 1) height *= 2;
    atlas.resize(std::size_t(kWidth) * std::size_t(height));
    for (auto& p : placed) {
        FontGlyph& g = t.glyphs[std::size_t(p.slot)];
        g.uv0 = {float(p.x) / kWidth, float(p.y) / float(height)};
        g.uv1 = {float(p.x + p.w) / kWidth, float(p.y + p.h) / float(height)};
    }
    t.atlas = std::move(atlas);
    t.atlasWidth = kWidth;
    t.atlasHeight = height;

    constexpr int kAscii = FontTables::kAscii;
    t.kerning.assign(std::size_t(kAscii) * kAscii, 0);
    for (int a = 0; a < kAscii; ++a)
        for (int b = 0; b < kAscii; ++b)
            t.kerning[std::size_t(a) * kAscii + std::size_t(b)] = float(stbtt_GetCodepointKernAdvance(&info, a + kFirst,
                                                                                                      b + kFirst)) *
                                                                  perEm;
    return true;
}

float Font::Measure(std::string_view text, float size) const {
    float width = 0;
    int prev = -1;
    for (std::size_t i = 0; i < text.size();) {
        int s = Slot(NextCodepoint(text, i));
        width += (mT.glyphs[std::size_t(s)].advance + Kern(prev, s)) * size;
        prev = s;
    }
    return width;
}

// Greedy wrapping into half-open byte ranges. A maxWidth of 0 or less turns wrapping off, and a
// word with no space before it on its line overflows instead of being split. At least one line
// results, even for empty text.
void Font::BreakLines(std::string_view text, float size, float maxWidth) const {
    mLines.clear();
    constexpr auto kNone = std::string_view::npos;
    std::size_t lineStart = 0, lastSpace = kNone, i = 0;
    float width = 0, widthAtSpace = 0;
    int prev = -1;
    while (i < text.size()) {
        // NextCodepoint moves i past the character, so its start is kept to leave the newline or
        // space out of the line.
        std::size_t at = i;
        std::uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            mLines.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            lastSpace = kNone;
            prev = -1;
            continue;
        }
        int s = Slot(cp);
        float advance = (mT.glyphs[std::size_t(s)].advance + Kern(prev, s)) * size;
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (maxWidth > 0 && width + advance > maxWidth && lastSpace != kNone) {
            // Break at the last space and measure the rest of the word again on the new line.
            mLines.push_back({lineStart, lastSpace, widthAtSpace});
            // With every advance 10 and maxWidth 45, "aa bb" reaches 50 at the last b: the line
            // becomes bytes 0 to 2, width 20, and reading resumes at 3. Clearing lastSpace
            // prevents a second break at the same space.
            lineStart = i = lastSpace + 1;
            width = 0;
            lastSpace = kNone;
            prev = -1;
            continue;
        }
        width += advance;
        prev = s;
    }
    mLines.push_back({lineStart, text.size(), width});
}

float Font::GlyphMargin(float pixelsPerTexel) {
    // The shader's edge is 0.7 × fwidth of the distance wide, at most √2 × 0.7 of a texel's step
    // per window pixel: under one window pixel of reach, plus a texel of filtering and some slack.
    if (!(pixelsPerTexel > 0)) return float(kPadding);
    // At one window pixel per texel this gives 2.5 texels, at 0.25 it gives 5.5, and below about
    // 0.22 the full padding stays.
    return std::min(float(kPadding), 1.5f + 1 / pixelsPerTexel);
}

template <class Fn>
void Font::EachGlyph(std::string_view text, float size, const Rect& box, TextAlign align, Fn&& fn) const {
    BreakLines(text, size, box.width);
    const float lineHeight = mT.lineHeight * size;
    // Text taller than the box overflows equally above and below. Two lines of 24 in a height of
    // 100 start 26 down.
    const float top = box.y + (box.height - lineHeight * float(mLines.size())) / 2;
    for (std::size_t k = 0; k < mLines.size(); ++k) {
        const Line& line = mLines[k];
        float pen = box.x;
        if (align == TextAlign::Center) pen += (box.width - line.width) / 2;
        else if (align == TextAlign::Right) pen += box.width - line.width;
        const float baseline = top + lineHeight * float(k) + mT.ascent * size;
        // Restarting the kerning on each line matches BreakLines, so the pen covers the width used
        // for alignment.
        int prev = -1;
        for (std::size_t i = line.begin; i < line.end;) {
            int s = Slot(NextCodepoint(text, i));
            const FontGlyph& g = mT.glyphs[std::size_t(s)];
            pen += Kern(prev, s) * size;
            if (g.drawn) fn(k, g, pen, baseline);
            pen += g.advance * size;
            prev = s;
        }
    }
}

void Font::Layout(std::string_view text, float size, const Rect& box, TextAlign align, std::vector<Quad>& out,
                  float screenScale) const {
    if (!mLoaded || text.empty() || size <= 0) return;
    // The padding no pixel shows, trimmed off every side of each quad and its atlas window.
    const float inset = float(kPadding) - GlyphMargin(size * screenScale / kBaseSize);
    // The same trim in layout pixels here and in atlas fractions below; they must agree or the
    // glyph would stretch. Size 24 at screenScale 2 has a margin of 2.5 texels, so 3.5 texels go,
    // or 1.75 layout pixels.
    const float in = inset * size / kBaseSize;
    const Vec2 inUv{inset / float(std::max(mT.atlasWidth, 1)), inset / float(std::max(mT.atlasHeight, 1))};
    EachGlyph(text, size, box, align, [&](std::size_t, const FontGlyph& g, float pen, float baseline) {
        out.push_back({{pen + g.x0 * size + in, baseline + g.y0 * size + in, (g.x1 - g.x0) * size - 2 * in,
                        (g.y1 - g.y0) * size - 2 * in},
                       g.uv0 + inUv,
                       g.uv1 - inUv});
    });
}

void Font::InkLines(std::string_view text, float size, const Rect& box, TextAlign align, std::vector<Rect>& out) const {
    if (!mLoaded || text.empty() || size <= 0) return;
    // A glyph's atlas box holds kPadding pixels of distance around its outline.
    const float pad = float(kPadding) * size / kBaseSize;
    std::size_t lines = 0;
    EachGlyph(text, size, box, align, [&](std::size_t k, const FontGlyph& g, float pen, float baseline) {
        const float x0 = pen + g.x0 * size + pad, y0 = baseline + g.y0 * size + pad;
        const float x1 = pen + g.x1 * size - pad, y1 = baseline + g.y1 * size - pad;
        if (x1 <= x0 || y1 <= y0) return;  // a space
        // lines is one past the last line given a rectangle, so the first ink on a later line
        // opens a new one and out.back() belongs to the current line.
        if (k + 1 > lines) {
            out.push_back({x0, y0, x1 - x0, y1 - y0});
            lines = k + 1;
            return;
        }
        Rect& r = out.back();
        // The far edges are taken before r.x and r.y move, since they are computed from the old
        // corner.
        const float rx1 = std::max(r.x + r.width, x1), ry1 = std::max(r.y + r.height, y1);
        r.x = std::min(r.x, x0);
        r.y = std::min(r.y, y0);
        r.width = rx1 - r.x;
        r.height = ry1 - r.y;
    });
}

}  // namespace engine

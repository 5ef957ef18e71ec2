#include <cmath>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing (fonts-dejavu-core)";
        std::string error;
        ASSERT_TRUE(font.Load(kFontFile, error)) << error;
    }
    // The box around all glyphs of a layout.
    engine::Rect Extent(const std::vector<engine::Font::Quad>& quads) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& q : quads) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.x + q.rect.width);
            y1 = std::max(y1, q.rect.y + q.rect.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    engine::Font font;
};

}  // namespace

TEST_F(FontTest, AlignsWithinItsBoxAndCentresUpAndDown) {
    const engine::Rect box{100, 200, 400, 80};
    struct Case {
        engine::TextAlign align;
        const char* what;
    };
    for (auto c : {Case{engine::TextAlign::Left, "left"}, Case{engine::TextAlign::Center, "centre"},
                   Case{engine::TextAlign::Right, "right"}}) {
        std::vector<engine::Font::Quad> quads;
        font.Layout("PLAY", 32, box, c.align, quads);
        ASSERT_EQ(quads.size(), 4u) << c.what;
        engine::Rect e = Extent(quads);
        const float slack = engine::Font::kPadding * 32 / engine::Font::kBaseSize + 3;
        if (c.align == engine::TextAlign::Left) {
            EXPECT_NEAR(e.x, box.x, slack) << c.what;
        } else if (c.align == engine::TextAlign::Right) {
            EXPECT_NEAR(e.x + e.width, box.x + box.width, slack) << c.what;
        } else {
            EXPECT_NEAR(e.Center().x, box.Center().x, 3) << c.what;
        }
        EXPECT_NEAR(e.Center().y, box.Center().y, 6) << c.what;
    }
}

TEST_F(FontTest, WrapsAtSpacesWithinTheWidthAndAtNewLines) {
    std::vector<engine::Font::Quad> one, wrapped, broken;
    const engine::Rect wide{0, 0, 2000, 300}, narrow{0, 0, 260, 300};
    font.Layout("Move with W, A, S and D", 30, wide, engine::TextAlign::Left, one);
    font.Layout("Move with W, A, S and D", 30, narrow, engine::TextAlign::Left, wrapped);
    font.Layout("MONEY  : $\n120", 30, wide, engine::TextAlign::Left, broken);
    EXPECT_EQ(one.size(), wrapped.size());  // the same glyphs, on more lines
    // Glyph quads carry the atlas's padding: one line is taller than a line's pitch, two are more.
    const float line = font.LineHeight(30) * 1.5f;
    EXPECT_LT(Extent(one).height, line);
    EXPECT_GT(Extent(wrapped).height, line);
    for (auto& q : wrapped) EXPECT_LE(q.rect.x + q.rect.width, narrow.width + 6);
    EXPECT_GT(Extent(broken).height, line);
    // One word wider than the box stays whole on its line.
    std::vector<engine::Font::Quad> word;
    font.Layout("Tyrannosaurus", 30, {0, 0, 50, 100}, engine::TextAlign::Left, word);
    EXPECT_LT(Extent(word).height, line);
}

TEST_F(FontTest, GlyphQuadsKeepOnlyThePaddingThatCanShow) {
    // Window pixels per atlas texel: small print keeps all its padding, large titles little of it.
    struct Case {
        float pixelsPerTexel, margin;
    };
    for (auto c :
         {Case{0, 6}, Case{-1, 6}, Case{0.1f, 6}, Case{0.25f, 5.5f}, Case{1, 2.5f}, Case{2, 2}, Case{8, 1.625f}})
        EXPECT_FLOAT_EQ(engine::Font::GlyphMargin(c.pixelsPerTexel), c.margin) << c.pixelsPerTexel;

    const float size = 60, scale = 1.5f;  // a title on a large window: 1.875 pixels a texel
    const float perTexel = size * scale / engine::Font::kBaseSize;
    const engine::Rect box{0, 0, 2000, 200};
    std::vector<engine::Font::Quad> whole, trimmed;
    font.Layout("LEVEL 1: gq@%", size, box, engine::TextAlign::Center, whole, 1e-3f);
    font.Layout("LEVEL 1: gq@%", size, box, engine::TextAlign::Center, trimmed, scale);
    ASSERT_EQ(whole.size(), trimmed.size());
    const int w = font.AtlasWidth(), h = font.AtlasHeight();
    // The shader's alpha is nought below this distance value at that scale (see GlyphMargin).
    const float step = 128.0f / engine::Font::kPadding / 255;
    const float threshold = 0.5f - 0.7f * std::sqrt(2.0f) * step / perTexel;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto& a = whole[i];
        const auto& b = trimmed[i];
        // The same texels land on the same pixels: the trimmed quad is a window of the whole one.
        auto uvAt = [](const engine::Font::Quad& q, float x, float y) {
            return engine::Vec2{q.uv0.x + (x - q.rect.x) / q.rect.width * (q.uv1.x - q.uv0.x),
                                q.uv0.y + (y - q.rect.y) / q.rect.height * (q.uv1.y - q.uv0.y)};
        };
        for (auto [x, y] :
             {std::pair{b.rect.x, b.rect.y}, std::pair{b.rect.x + b.rect.width, b.rect.y + b.rect.height}}) {
            const engine::Vec2 want = uvAt(a, x, y), got = uvAt(b, x, y);
            EXPECT_NEAR(got.x, want.x, 1e-5f) << i;
            EXPECT_NEAR(got.y, want.y, 1e-5f) << i;
        }
        EXPECT_LT(b.rect.width * b.rect.height, a.rect.width * a.rect.height * 0.8f) << i;
        // Any point of the trimmed band blends texels within one of it: all of those are below
        // what the shader shows, so the band was drawn as nothing before too.
        const int x0 = int(std::lround(a.uv0.x * float(w))), y0 = int(std::lround(a.uv0.y * float(h)));
        const int x1 = int(std::lround(a.uv1.x * float(w))), y1 = int(std::lround(a.uv1.y * float(h)));
        const float kept = b.uv0.x * float(w) - float(x0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const bool inside = float(x) >= float(x0) + kept + 0.5f && float(x) < float(x1) - kept - 0.5f &&
                                    float(y) >= float(y0) + kept + 0.5f && float(y) < float(y1) - kept - 0.5f;
                if (inside) continue;
                EXPECT_LT(font.Atlas()[std::size_t(y) * std::size_t(w) + std::size_t(x)] / 255.0f, threshold)
                    << "glyph " << i << " texel " << x - x0 << ", " << y - y0;
            }
    }
}

TEST(Utf8, DecodesCodePointsAndReadsBadBytesAsQuestionMarks) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> points;
        const char* what;
    };
    for (const auto& c : {Case{"A\xC3\xA9", {'A', 0xE9}, "two-byte e acute"},
                          Case{"\xE2\x82\xAC", {0x20AC}, "three-byte euro"}, Case{"\xC3", {'?'}, "cut short"},
                          Case{"\xFF"
                               "A",
                               {'?', 'A'},
                               "not a lead byte"},
                          Case{"\xC3"
                               "A",
                               {'?', 'A'},
                               "lead byte without its follower"}}) {
        std::string_view s = c.text;
        std::vector<std::uint32_t> got;
        for (std::size_t i = 0; i < s.size();) got.push_back(engine::NextCodepoint(s, i));
        EXPECT_EQ(got, c.points) << c.what;
    }
}

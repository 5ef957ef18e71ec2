/*
 * Checks that a font loaded through the cache on disk lays out text exactly like one built from
 * the font file alone. The fixture loads a reference font without a cache folder and derives the
 * cache file's path from the font's bytes; its tests then load the same font with that folder,
 * look at FromCache and compare atlas and glyph quads. One of them overwrites the cache with
 * damaged bytes between loads. The last test calls DecodeFontCache itself to see the reason for
 * each refusal. All of them are skipped when the DejaVu font is not installed.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/render/Font.h"
#include "engine/render/FontCache.h"
#include "engine/storage/AtomicFile.h"

using namespace engine;

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kOtherFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text is centred and has a line break, so a wrong glyph width would shift its neighbours'
// quads too.
std::vector<Font::Quad> LayOut(const Font& f) {
    std::vector<Font::Quad> q;
    f.Layout("MONEY : $120\nDay Hunt", 30, {0, 0, 400, 100}, TextAlign::Center, q);
    return q;
}

// Compares without a tolerance, as cached tables must give the same values and not just near ones.
// The ASSERT on the sizes keeps the loop inside both lists; it leaves only this function, and the
// calling test goes on.
void ExpectSameText(const Font& a, const Font& b, const char* what) {
    EXPECT_EQ(a.Atlas(), b.Atlas()) << what;
    const auto qa = LayOut(a), qb = LayOut(b);
    ASSERT_EQ(qa.size(), qb.size()) << what;
    for (std::size_t i = 0; i < qa.size(); ++i) {
        EXPECT_EQ(qa[i].rect, qb[i].rect) << what << ", glyph " << i;
        EXPECT_EQ(qa[i].uv0, qb[i].uv0) << what << ", glyph " << i;
        EXPECT_EQ(qa[i].uv1, qb[i].uv1) << what << ", glyph " << i;
    }
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<unsigned char> FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FontCacheTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests can count on a
    // loaded reference and a set cacheFile.
    void SetUp() override {
        if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing (fonts-dejavu-core)";
        std::string error;
        ASSERT_TRUE(reference.Load(kFontFile, error)) << error;
        cacheFile = FontCacheFile(dir.Path(), FontCacheKey(FileBytes(kFontFile)));
    }
    // GoogleTest makes a new fixture object for each test, so no test is handed another's folder
    // object.
    TempDir dir;
    Font reference;  // built without a cache
    std::filesystem::path cacheFile;
};

}  // namespace

TEST_F(FontCacheTest, TheSecondStartReadsTheCacheAndDrawsTheSame) {
    std::string error;
    Font first, second;
    ASSERT_TRUE(first.Load(kFontFile, error, dir.Path())) << error;
    EXPECT_FALSE(first.FromCache());
    // Also shows that cacheFile is the path Load writes to, which the damage test relies on when
    // it overwrites that file.
    ASSERT_TRUE(std::filesystem::exists(cacheFile));
    ASSERT_TRUE(second.Load(kFontFile, error, dir.Path())) << error;
    EXPECT_TRUE(second.FromCache());
    ExpectSameText(reference, second, "from the cache");
    EXPECT_EQ(second.Measure("Highscore", 24), reference.Measure("Highscore", 24));
}

TEST_F(FontCacheTest, ADamagedOrStaleCacheIsRebuiltAndTheTextDrawsTheSame) {
    std::string error;
    {
        // Loaded only for the good cache file it leaves behind.
        Font seed;
        ASSERT_TRUE(seed.Load(kFontFile, error, dir.Path())) << error;
    }
    ReadFileResult good = ReadWholeFile(cacheFile, kFontCacheMaxBytes);
    ASSERT_TRUE(good.ok);
    using Bytes = std::vector<std::byte>;
    // A well-formed cache of another font, under this font's name.
    ASSERT_TRUE(std::filesystem::exists(kOtherFont)) << kOtherFont;
    Bytes otherFont;
    {
        // Kept apart from dir, so that only the first font's cache is there. The bytes are copied
        // out because they are needed after this folder's object is gone.
        TempDir otherDir;
        Font other;
        ASSERT_TRUE(other.Load(kOtherFont, error, otherDir.Path())) << error;
        otherFont = ReadWholeFile(FontCacheFile(otherDir.Path(), FontCacheKey(FileBytes(kOtherFont))),
                                  kFontCacheMaxBytes)
                        .bytes;
        ASSERT_FALSE(otherFont.empty());
    }
    struct Case {
        const char* what;
        // std::function and not a function pointer, because the stale key case captures otherFont.
        std::function<void(Bytes&)> damage;
    };
    // The checksum case flips one bit in the middle and keeps the length, so a size check cannot
    // catch it.
    const std::vector<Case> cases = {
        {"truncated inside the atlas", [](Bytes& b) { b.resize(b.size() - 100); }},
        {"truncated inside the header", [](Bytes& b) { b.resize(20); }},
        {"bad magic", [](Bytes& b) { b[0] = std::byte{'X'}; }},
        {"checksum", [](Bytes& b) { b[b.size() / 2] ^= std::byte{0x40}; }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"stale key", [&](Bytes& b) { b = otherFont; }},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so that one case's damage does not add to the next.
        Bytes bytes = good.bytes;
        c.damage(bytes);
        ASSERT_TRUE(WriteFileAtomically(cacheFile, bytes).ok) << c.what;
        Font font;
        // A bad cache must not fail the load: the font file is still there to build from.
        ASSERT_TRUE(font.Load(kFontFile, error, dir.Path())) << c.what << ": " << error;
        EXPECT_FALSE(font.FromCache()) << c.what;
        ExpectSameText(reference, font, c.what);
        Font again;
        ASSERT_TRUE(again.Load(kFontFile, error, dir.Path())) << c.what;
        EXPECT_TRUE(again.FromCache()) << c.what << ": the rebuild is stored";
    }
}

TEST(FontCacheDecode, RefusesBytesWithAReason) {
    if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing";
    TempDir dir;
    Font font;
    std::string error;
    ASSERT_TRUE(font.Load(kFontFile, error, dir.Path())) << error;
    const std::uint64_t key = FontCacheKey(FileBytes(kFontFile));
    ReadFileResult file = ReadWholeFile(FontCacheFile(dir.Path(), key), kFontCacheMaxBytes);
    ASSERT_TRUE(file.ok);
    FontTables out;
    std::string why;
    // The untouched bytes must decode first, or the refusals below would prove nothing.
    EXPECT_TRUE(DecodeFontCache(file.bytes, key, out, why)) << why;
    // Nothing is damaged here; only the expected key differs, as it would after the font file
    // changed.
    EXPECT_FALSE(DecodeFontCache(file.bytes, key + 1, out, why));
    EXPECT_NE(why.find("stale"), std::string::npos) << why;
    std::vector<std::byte> bad = file.bytes;
    bad[4] = std::byte{9};
    EXPECT_FALSE(DecodeFontCache(bad, key, out, why));
    EXPECT_NE(why.find("version"), std::string::npos) << why;
    // Back to the good bytes, or the changed byte 4 would still be there to be refused. One
    // missing byte at the end must be enough.
    bad = file.bytes;
    bad.resize(bad.size() - 1);
    EXPECT_FALSE(DecodeFontCache(bad, key, out, why));
    EXPECT_NE(why.find("payload"), std::string::npos) << why;
}

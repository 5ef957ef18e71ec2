#include <filesystem>
#include <string>

#include "SceneFixture.h"
#include "engine/render/UiBatch.h"

using namespace engine;

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::uint32_t kBackground = 10, kIcon = 11, kAtlas = 99;

// An opaque background picture, a see-through icon and the font atlas.
class FakeTextures : public UiTextureSource {
public:
    UiTexture Picture(std::string_view name) override {
        if (name == "bg") return {kBackground, true};
        if (name == "icon") return {kIcon, false};
        return {};
    }
    UiTexture Target(std::string_view) override { return {}; }
    UiTexture FontAtlas() override { return {kAtlas, false}; }
};

std::string Element(const std::string& name, const std::string& components) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "size": [200, 60]}, )" + components + "]}";
}
std::string CanvasOf(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]}";
}
const std::string kSolid = R"({"type": "Image", "color": [0.2, 0.4, 0.2, 1]})";
const std::string kSeeThrough = R"({"type": "Image", "color": [0, 0, 0, 0.5]})";
const std::string kBg = R"({"type": "Image", "sprite": "bg"})";
const std::string kIconImage = R"({"type": "Image", "sprite": "icon"})";
const std::string kLabel = R"({"type": "Text", "text": "PLAY"})";
const std::string kMissing = R"({"type": "Image", "sprite": "no-such-picture"})";

struct Call { std::uint32_t texture; bool blend; int quads; };

}  // namespace

TEST(UiBatch, MakesOneCallPerTextureChangeAndBlendsOnlySeeThroughQuads) {
    if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing (fonts-dejavu-core)";
    Font font;
    std::string error;
    ASSERT_TRUE(font.Load(kFontFile, error)) << error;
    struct Case { std::string scene; std::vector<Call> calls; const char* what; };
    const std::string menu = Element("Bg", kBg) + "," + Element("Play", kSolid) + "," + Element("PlayLabel", kLabel) +
                             "," + Element("Exit", kSolid) + "," + Element("ExitLabel", kLabel) + "," +
                             Element("Panel", kSeeThrough) + "," + Element("Icon", kIconImage) + "," +
                             Element("IconLabel", kLabel);
    const std::vector<Case> cases = {
        {Element("A", kSolid) + "," + Element("B", kSolid) + "," + Element("C", kMissing), {{0, false, 3}},
         "opaque solid rectangles and a missing picture: one call, no texture, no blending"},
        {Element("A", kSeeThrough) + "," + Element("B", kSolid), {{0, true, 2}},
         "an opaque quad joins a blending call"},
        {Element("A", kSolid) + "," + Element("B", kSeeThrough), {{0, false, 1}, {0, true, 1}},
         "a see-through quad after an opaque call starts a blending one"},
        {Element("A", kIconImage) + "," + Element("B", kSolid) + "," + Element("C", kIconImage), {{kIcon, true, 3}},
         "solid quads join a textured call"},
        {menu, {{kBackground, false, 2}, {kAtlas, true, 4 + 1 + 4 + 1}, {kIcon, true, 1}, {kAtlas, true, 4}},
         "a menu: background, buttons and labels"},
    };
    FakeTextures textures;
    for (const Case& c : cases) {
        SceneFixture s;
        s.Build(CanvasOf(c.scene));
        UiBatch batch;
        batch.Build(s.world, 1280, 720, textures, &font);
        ASSERT_EQ(batch.Calls().size(), c.calls.size()) << c.what;
        int vertices = 0;
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            const UiCall& got = batch.Calls()[i];
            EXPECT_EQ(got.texture, c.calls[i].texture) << c.what << ", call " << i;
            EXPECT_EQ(got.blend, c.calls[i].blend) << c.what << ", call " << i;
            EXPECT_EQ(got.count, c.calls[i].quads * 6) << c.what << ", call " << i;
            EXPECT_EQ(got.first, vertices) << c.what << ", call " << i;
            vertices += got.count;
        }
        EXPECT_EQ(int(batch.Vertices().size()), vertices) << c.what;
    }
}

TEST(UiBatch, SolidQuadsAreMarkedToSampleNothingAndABuildReusesItsStorage) {
    SceneFixture s;
    s.Build(CanvasOf(Element("Bg", kBg) + "," + Element("A", kSolid) + "," + Element("B", kMissing)));
    FakeTextures textures;
    UiBatch batch;
    batch.Build(s.world, 1280, 720, textures, nullptr);
    ASSERT_EQ(batch.Vertices().size(), 18u);
    EXPECT_EQ(batch.Vertices()[0].mode, float(UiMode::Picture));
    EXPECT_EQ(batch.Vertices()[6].mode, float(UiMode::Solid));
    EXPECT_EQ(batch.Vertices()[12].mode, float(UiMode::Solid)) << "a missing picture draws plain";
    const UiVertex* storage = batch.Vertices().data();
    batch.Build(s.world, 1280, 720, textures, nullptr);
    EXPECT_EQ(batch.Vertices().data(), storage);
    EXPECT_EQ(batch.Vertices().size(), 18u);
}

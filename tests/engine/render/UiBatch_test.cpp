/*
 * Checks how a canvas of UI elements becomes a short list of draw calls over one shared vertex
 * array. Scenes are assembled from JSON pieces, built in the fixture's world and handed to the
 * batch with a fake texture source, so no real pictures are needed. The tests compare texture,
 * blending, mode and vertex range of the calls, then the reuse of storage between builds and the
 * look of a button under a given pointer.
 */
#include <filesystem>
#include <string>

#include "SceneFixture.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The ids differ from one another and from 0, which the expected calls use for quads without a
// texture.
constexpr std::uint32_t kBackground = 10, kIcon = 11, kAtlas = 99;

// An opaque background picture, a see-through icon and the font atlas.
class FakeTextures : public UiTextureSource {
public:
    // The second value says whether the picture is opaque, and so whether its call can do without
    // blending. An unknown name gives an empty texture, which the batch must draw as a plain
    // rectangle.
    UiTexture Picture(std::string_view name) override {
        if (name == "bg") return {kBackground, true};
        if (name == "icon") return {kIcon, false};
        return {};
    }
    UiTexture Target(std::string_view) override { return {}; }
    UiTexture FontAtlas() override { return {kAtlas, false}; }
};

// The components text follows the UiRect and a comma, so it must hold at least one JSON object;
// several are separated by commas.
std::string Element(const std::string& name, const std::string& components) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "size": [200, 60]}, )" + components + "]}";
}
// The same, moved `x` pixels right of the centre: apart from the others.
std::string ElementAt(const std::string& name, int x, const std::string& components) {
    // Elements are 200 wide and the tests place them 400 apart, which leaves a gap of 200, so
    // neighbours do not overlap.
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "size": [200, 60], "position": [)" +
           std::to_string(x) + R"(, 0]}, )" + components + "]}";
}
// The order of the children is the drawing order, later ones on top; the caller puts the commas
// between them.
std::string CanvasOf(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]}";
}
const std::string kSolid = R"({"type": "Image", "color": [0.2, 0.4, 0.2, 1]})";
const std::string kSeeThrough = R"({"type": "Image", "color": [0, 0, 0, 0.5]})";
const std::string kBg = R"({"type": "Image", "sprite": "bg"})";
const std::string kIconImage = R"({"type": "Image", "sprite": "icon"})";
const std::string kLabel = R"({"type": "Text", "text": "PLAY"})";
const std::string kMissing = R"({"type": "Image", "sprite": "no-such-picture"})";

// What is expected of one draw call. It counts quads, while the batch counts vertices, six to a
// quad.
struct Call {
    std::uint32_t texture;
    bool blend;
    int quads;
    UiMode mode;
};
constexpr UiMode kPlain = UiMode::Solid, kPicture = UiMode::Picture, kText = UiMode::Text;

}  // namespace

TEST(UiBatch, MakesOneCallPerKindAndTextureAndKeepsTheOrderWhereQuadsOverlap) {
    // The label cases need real glyphs, so a machine without this font skips the test instead of
    // failing it.
    if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing (fonts-dejavu-core)";
    Font font;
    std::string error;
    ASSERT_TRUE(font.Load(kFontFile, error)) << error;
    struct Case {
        std::string scene;
        std::vector<Call> calls;
        const char* what;
    };
    // Elements without a position lie on one another at the centre.
    const std::string menu = Element("Bg", kBg) + "," + Element("Play", kSolid) + "," + Element("PlayLabel", kLabel) +
                             "," + Element("Icon", kIconImage) + "," + Element("IconLabel", kLabel);
    // Buttons side by side, each a plain rectangle with its label: one call for the rectangles,
    // one for the labels.
    const std::string buttons = ElementAt("Play", -400, kSolid) + "," + ElementAt("PlayLabel", -400, kLabel) + "," +
                                ElementAt("Exit", 0, kSolid) + "," + ElementAt("ExitLabel", 0, kLabel) + "," +
                                ElementAt("Help", 400, kSolid) + "," + ElementAt("HelpLabel", 400, kLabel);
    // A quad may join an earlier call only if it overlaps nothing drawn in between. In the menu
    // the second label lies over the icon, so it cannot go back into the first label's call and
    // text appears twice. Among the separate buttons nothing is in the way: three labels of four
    // letters make 12 quads in one call. An opaque quad may join a blending call, but a
    // see-through one cannot join a call without blending.
    const std::vector<Case> cases = {
        {Element("A", kSolid) + "," + Element("B", kSolid) + "," + Element("C", kMissing),
         {{0, false, 3, kPlain}},
         "opaque solid rectangles and a missing picture: one call, no texture, no blending"},
        {Element("A", kSeeThrough) + "," + Element("B", kSolid),
         {{0, true, 2, kPlain}},
         "an opaque quad joins a blending call"},
        {Element("A", kSolid) + "," + Element("B", kSeeThrough),
         {{0, false, 1, kPlain}, {0, true, 1, kPlain}},
         "a see-through quad after an opaque call starts a blending one"},
        {Element("A", kIconImage) + "," + Element("B", kSolid) + "," + Element("C", kIconImage),
         {{kIcon, true, 1, kPicture}, {0, false, 1, kPlain}, {kIcon, true, 1, kPicture}},
         "a rectangle over a picture stays between it and the picture over it"},
        {ElementAt("A", -400, kIconImage) + "," + ElementAt("B", 0, kSolid) + "," + ElementAt("C", 400, kIconImage),
         {{kIcon, true, 2, kPicture}, {0, false, 1, kPlain}},
         "pictures apart from the rectangle between them share a call"},
        {buttons, {{0, false, 3, kPlain}, {kAtlas, true, 4 * 3, kText}}, "buttons with their labels"},
        {menu,
         {{kBackground, false, 1, kPicture},
          {0, false, 1, kPlain},
          {kAtlas, true, 4, kText},
          {kIcon, true, 1, kPicture},
          {kAtlas, true, 4, kText}},
         "a background, a button, an icon over them and their labels"},
    };
    FakeTextures textures;
    for (const Case& c : cases) {
        SceneFixture s;
        s.Build(CanvasOf(c.scene));
        UiBatch batch;
        batch.Build(s.world, 1280, 720, Vec2{}, textures, &font);
        // Stops here on a wrong number of calls, since the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(batch.Calls().size(), c.calls.size()) << c.what;
        int vertices = 0;
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            const UiCall& got = batch.Calls()[i];
            EXPECT_EQ(got.texture, c.calls[i].texture) << c.what << ", call " << i;
            EXPECT_EQ(got.blend, c.calls[i].blend) << c.what << ", call " << i;
            EXPECT_EQ(got.count, c.calls[i].quads * 6) << c.what << ", call " << i;
            EXPECT_EQ(got.mode, c.calls[i].mode) << c.what << ", call " << i;
            // Calls lie back to back in the vertex array, so each starts where the counts before
            // it end: for the buttons, rectangles take 0 to 17 and the 72 text vertices start at
            // 18.
            EXPECT_EQ(got.first, vertices) << c.what << ", call " << i;
            vertices += got.count;
        }
        EXPECT_EQ(int(batch.Vertices().size()), vertices) << c.what;
    }
}

TEST(UiBatch, AMissingPictureDrawsPlainAndABuildReusesItsStorage) {
    SceneFixture s;
    s.Build(CanvasOf(Element("Bg", kBg) + "," + Element("A", kSolid) + "," + Element("B", kMissing)));
    FakeTextures textures;
    UiBatch batch;
    // A null font is accepted here, as the scene has no text.
    batch.Build(s.world, 1280, 720, Vec2{}, textures, nullptr);
    ASSERT_EQ(batch.Calls().size(), 2u);
    EXPECT_EQ(batch.Calls()[0].mode, UiMode::Picture);
    EXPECT_EQ(batch.Calls()[1].mode, UiMode::Solid);
    EXPECT_EQ(batch.Calls()[1].count, 12) << "a missing picture draws plain, with the rectangle";
    // One quad for the background and two for the plain call: 3 * 6 = 18 vertices.
    ASSERT_EQ(batch.Vertices().size(), 18u);
    const UiVertex* storage = batch.Vertices().data();
    batch.Build(s.world, 1280, 720, Vec2{}, textures, nullptr);
    // The same address means the second build refilled the vector within its capacity instead of
    // allocating again.
    EXPECT_EQ(batch.Vertices().data(), storage);
    EXPECT_EQ(batch.Vertices().size(), 18u);
}

TEST(UiBatch, AButtonUnderThePointerGivenLooksHovered) {
    SceneFixture s;
    s.Build(CanvasOf(Element("Play", R"({"type": "Button"}, )" + kSolid)));
    const Rect r = s.world.Find("Play")->Get<UiRect>()->ScreenRect();
    FakeTextures textures;
    UiBatch batch;
    auto colour = [&](Vec2 pointer) {
        batch.Build(s.world, 1280, 720, pointer, textures, nullptr);
        // 0 stands for a build that drew nothing.
        return batch.Vertices().empty() ? 0u : batch.Vertices()[0].color;
    };
    // The pointer goes to the middle of the button, then 10 pixels outside its top left corner.
    const std::uint32_t over = colour({r.x + r.width / 2, r.y + r.height / 2});
    const std::uint32_t away = colour({r.x - 10, r.y - 10});
    // Without this, a hovered button that drew nothing would still differ from the other colour
    // and pass.
    EXPECT_NE(over, 0u);
    EXPECT_NE(over, away);
    // The input's own mouse plays no part: only the pointer handed in does.
    s.world.Module<engine::Input>().SetMousePosition({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(colour({r.x - 10, r.y - 10}), away);
}

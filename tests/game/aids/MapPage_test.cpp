// The map page: M (the pad's Back, the MAP button) opens and closes it; it draws the land from
// above with the way the player walked, the places he marked and the need zones he discovered.
#include <cmath>
#include <string>

#include "SceneFixture.h"
#include "engine/input/Input.h"
#include "engine/render/RuntimePictures.h"
#include "game/aids/MapPage.h"
#include "game/common/NeedZones.h"

using engine::Vec2;
using engine::Vec3;
using game::MapPage;

namespace {

// A flat square of land 200 m across, the player at its middle.
constexpr const char* kLand = R"({"objects": [
  {"name": "Ground",
   "components": [{"type": "Terrain", "resolution": 33, "size": 200, "height": 0, "grass": "#40a030"}]},
  {"name": "PLAYER", "tag": "Player"},
  {"name": "Map", "components": [{"type": "MapPage", "pictureSize": 256}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"template": "templates/ui/MapButton.json"}]}
]})";

engine::Color PixelAt(const MapPage& map, Vec3 world) {
    const Vec2 p = map.Frame().ToPixel(world);
    return map.Composed().At(int(p.x), int(p.y));
}

bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
}

// Whether a pixel within one of the place has the colour (lines and discs are smoothed).
bool ShowsAt(const MapPage& map, Vec3 world, engine::Color c) {
    const Vec2 p = map.Frame().ToPixel(world);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Near(map.Composed().At(int(p.x) + dx, int(p.y) + dy), c)) return true;
    return false;
}

}  // namespace

TEST(MapPage, OpensAndClosesOnTheMapActionAndItsButton) {
    SceneFixture s;
    s.Build(kLand);
    s.Frames(1);
    MapPage& map = *s.world.FindComponent<MapPage>();
    const engine::Object* page = map.Page();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->Shown());
    s.Tap(engine::Key::M);
    EXPECT_TRUE(map.open);
    EXPECT_TRUE(page->Shown());
    int revision = 0;
    ASSERT_TRUE(s.world.Module<engine::RuntimePictures>().Find(MapPage::kPicture, revision));
    EXPECT_EQ(map.Composed().width, 256);
    s.Tap(engine::Key::M);
    EXPECT_FALSE(map.open);
    EXPECT_FALSE(page->Shown());
    // The touch setups' MAP button.
    map.button = s.world.Find("MapButton")->Get<game::FixedButton>();
    map.button->Pressed = true;
    s.Frames(1);
    EXPECT_TRUE(map.open);
}

TEST(MapPage, ShowsTheTrackTheMarksAndTheDiscoveredZones) {
    SceneFixture s;
    s.Build(kLand);
    auto& zones = s.world.Module<game::NeedZones>();
    zones.Add({"Spring", {-60, 0, 60}, 8, game::NeedKind::DRINK, true});
    zones.Add({"Hidden meadow", {60, 0, -60}, 8, game::NeedKind::FEED, false});
    s.Frames(1);
    MapPage& map = *s.world.FindComponent<MapPage>();
    engine::Object& player = *s.world.FindWithTag("Player");
    // He walks 60 m east, marks the place, and walks on 30 m north.
    for (int i = 1; i <= 60; ++i) {
        player.SetPosition({float(i), 0, 0});
        s.Frames(1);
    }
    s.Tap(engine::Key::M);
    ASSERT_TRUE(map.open);
    s.Tap(engine::Key::E);  // interact marks while the page is open
    ASSERT_EQ(map.marks.size(), 1u);
    EXPECT_NEAR(map.marks[0].x, 60, 1e-3f);
    for (int i = 1; i <= 30; ++i) {
        player.SetPosition({60, 0, float(i)});
        s.Frames(1);
    }
    s.Seconds(1);  // the open page draws him again
    EXPECT_GE(map.trackPoints, 20) << "a point every 4 m of 90";
    const engine::Color relief = PixelAt(map, {-30, 0, -30});
    EXPECT_TRUE(ShowsAt(map, {30, 0, 0}, {1.0f, 0.78f, 0.2f, 1})) << "the track east";
    EXPECT_TRUE(ShowsAt(map, {60, 0, 0}, {1, 1, 1, 1})) << "the mark";
    EXPECT_TRUE(ShowsAt(map, {60, 0, 30}, {0.95f, 0.15f, 0.12f, 1})) << "the player where he stands";
    EXPECT_TRUE(ShowsAt(map, {-60, 0, 60}, {0.3f, 0.7f, 1.0f, 1})) << "the discovered spring";
    EXPECT_TRUE(Near(PixelAt(map, {60, 0, -60}), relief)) << "an undiscovered zone shows nothing";
    EXPECT_EQ(map.zonesShown, 1);
    EXPECT_GT(relief.g, relief.r) << "green lowland";
    EXPECT_NEAR(map.Frame().minX, -100, 1e-3f) << "the whole land: the terrain is centred on its object";
    EXPECT_NEAR(map.Frame().span, 200, 1e-3f);
    // North is up: the walk north went up the picture.
    EXPECT_LT(map.Frame().ToPixel({60, 0, 30}).y, map.Frame().ToPixel({60, 0, 0}).y);
    // Discovered later: it shows the next time the page is drawn.
    zones.Discover(1);
    s.Seconds(1);
    EXPECT_TRUE(ShowsAt(map, {60, 0, -60}, {0.35f, 0.85f, 0.3f, 1}));
}

TEST(MapPage, ALongWalkKeepsItsWholeTrackInItsBuffer) {
    SceneFixture s;
    s.Build(kLand);
    s.Frames(1);
    MapPage& map = *s.world.FindComponent<MapPage>();
    const std::size_t capacity = map.Track().capacity();
    engine::Object& player = *s.world.FindWithTag("Player");
    for (int i = 0; i < 6000; ++i) {
        const float a = float(i) * 0.01f;
        player.SetPosition({80 * engine::Cos(a), 0, 80 * engine::Sin(a)});
        s.Frames(1);
    }
    EXPECT_LE(map.trackPoints, map.maxCrumbs);
    EXPECT_GT(map.trackPoints, map.maxCrumbs / 4);
    EXPECT_EQ(map.Track().capacity(), capacity) << "no new buffer";
    EXPECT_NEAR(map.Track().front().x, 0, 1e-3f) << "the start is kept";
}

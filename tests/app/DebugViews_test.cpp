// The debug keys as the program wires them: F3 turns the frame-time overlay over, F4 the
// navigation mesh's view and F5 the creatures' senses, whose lines reach the drawing in the frame
// they are made.
#include "SceneFixture.h"
#include "app/DebugViews.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/RenderScene.h"
#include "game/common/SenseDebug.h"
#include "game/flow/FrameTimeOverlay.h"
#include "game/flow/Settings.h"

namespace {

// One flat terrain with a single navigation tile as wide as the ground, and one agent near a
// corner with nowhere to go until the test sends it off.
constexpr const char* kGroundAndAgent = R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 25, "size": 48, "height": 0},
                                    {"type": "NavSurface", "tileSize": 48}]},
  {"name": "A", "position": [-10, 0, -10], "components": [{"type": "NavAgent", "speed": 4}]}
]})";

// Compares end points exactly and in order; nothing else about a line counts. The size check comes
// first because the loop indexes both lists by the length of `a`. Two empty lists are the same, so
// the callers also check that there are lines at all.
bool Same(const std::vector<engine::DebugLine>& a, const std::vector<engine::DebugLine>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].from == b[i].from) || !(a[i].to == b[i].to)) return false;
    return true;
}

}  // namespace

TEST(DebugViews, F4HandsTheNavigationLinesToTheDrawingWhileTheViewIsOn) {
    SceneFixture s;
    // The result is dropped: the module is asked for so that this world has it when the keys are
    // pressed.
    s.world.Module<DebugViews>();
    s.Build(kGroundAndAgent);
    s.Frames(1);
    // From (-10, -10) to (10, 10) is about 28 units, some 7 seconds at speed 4, so the agent is
    // still under way after the second that the test waits below.
    s.world.Find("A")->Get<engine::NavAgent>()->SetDestination({10, 0, 10});
    engine::NavWorld& nav = s.world.Module<engine::NavWorld>();
    // A reference, so each later check reads the list as it stands at that moment.
    const auto& drawn = s.world.Module<engine::RenderScene>().DebugLines();
    std::size_t atDraw = 0;
    // Counts the lines when the world draws, not after the frame: lines added after the draw would
    // show in `drawn` but not here.
    s.world.draw = [&] { atDraw = drawn.size(); };

    s.Tap(engine::Key::F4);
    EXPECT_TRUE(nav.DebugView());
    EXPECT_GT(atDraw, 4u) << "the frame of the press draws them";
    EXPECT_TRUE(Same(drawn, nav.DebugLines()));
    // A copy, unlike `drawn`; without it the check after the walk would compare the list with
    // itself.
    const auto first = drawn;
    s.Seconds(1);
    EXPECT_FALSE(Same(drawn, first)) << "the agent walked";
    EXPECT_TRUE(Same(drawn, nav.DebugLines()));

    s.Tap(engine::Key::F4);
    EXPECT_FALSE(nav.DebugView());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(atDraw, 0u);

    // Switched from elsewhere (a script's navdebug): the next frame follows.
    nav.SetDebugView(true);
    s.Frames(1);
    EXPECT_TRUE(Same(drawn, nav.DebugLines()));
    EXPECT_FALSE(drawn.empty());
    nav.SetDebugView(false);
    s.Frames(1);
    EXPECT_TRUE(drawn.empty());
}

TEST(DebugViews, F3TurnsTheFrameTimeOverlayOver) {
    SceneFixture s;
    s.world.Module<DebugViews>();
    // The first press must give 1 and the second 0, so the test relies on the setting being 0 at
    // the start, with the fixture's fresh preferences.
    game::Settings& settings = game::Settings::Of(s.world);
    s.Tap(engine::Key::F3);
    EXPECT_EQ(settings.Get(game::Setting::ShowFrameTime), 1);
    // The same pointer is read after the second press, so the overlay has to be hidden then, not
    // removed.
    auto* overlay = s.world.FindComponent<game::FrameTimeOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShown());
    s.Tap(engine::Key::F3);
    EXPECT_EQ(settings.Get(game::Setting::ShowFrameTime), 0);
    EXPECT_FALSE(overlay->IsShown());
}

TEST(DebugViews, F5HandsTheSensesLinesToTheDrawingBesideTheNavigationsOwn) {
    SceneFixture s;
    s.world.Module<DebugViews>();
    s.Build(R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 25, "size": 48, "height": 0},
                                    {"type": "NavSurface", "tileSize": 48}]},
  {"name": "Hunt", "components": [{"type": "HuntRules"}, {"type": "Wind"}]},
  {"name": "PLAYER", "tag": "Player", "position": [0, 0, -10], "components": [{"type": "PlayerNoise"}]},
  {"template": "templates/creatures/stalk/Deer.json"}
]})");
    s.Frames(2);
    const auto& drawn = s.world.Module<engine::RenderScene>().DebugLines();
    // With no view on the list is empty, so the lines found after F5 come from that key alone.
    EXPECT_TRUE(drawn.empty());
    s.Tap(engine::Key::F5);
    const game::SenseDebug& senses = s.world.Module<game::SenseDebug>();
    ASSERT_TRUE(senses.on);
    EXPECT_GT(drawn.size(), 10u) << "the deer's cone, ring and state, the player's scent cone";
    EXPECT_TRUE(Same(drawn, senses.lines));

    s.Tap(engine::Key::F4);
    // Both sources are counted after the same frame. If the navigation made 30 lines and the
    // senses 20, the drawing must hold 50, so neither view may replace the other's lines.
    const std::size_t nav = s.world.Module<engine::NavWorld>().DebugLines().size();
    EXPECT_EQ(drawn.size(), nav + senses.lines.size()) << "both views at once";
    // The views go off one at a time; the list is empty only when neither adds lines.
    s.Tap(engine::Key::F4);
    s.Tap(engine::Key::F5);
    EXPECT_FALSE(senses.on);
    EXPECT_TRUE(drawn.empty());
}

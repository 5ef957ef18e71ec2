/*
 * Drives the pause menu of a level through the Escape key and through direct calls, and checks
 * panels, time scale, player control and click sounds after each change. Pausing and resuming turn
 * on one static flag, GameIsPaused, which decides what the next Escape does and is kept when
 * another level is loaded. Leaving a level goes through a short wait, so those tests count frames
 * before they look at the scene. Each test loads a scene first and then builds the menu's objects
 * into it.
 */
#include "SceneFixture.h"
#include "engine/core/Calls.h"
#include "engine/anim/ClipPlayer.h"
#include "game/flow/MenuController.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerFreeze.h"

namespace {

// Joined by the compiler from two adjacent literals, so the macro has to expand to a string
// literal.
const std::filesystem::path kFlow = SAURIA_TEST_DATA_DIR "/flow";

constexpr const char* kLevel = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MenuController", "fadeOut": "Canvas/FadeOut", "fpsplayer": "PLAYER",
     "guiPanel": "Canvas/HUD", "pauseMenuPanel": "Canvas/Pause", "howToPlayPanel": "Canvas/HowTo",
     "mission": "Canvas/Banner", "buttonClick": "Click", "buttonClickBack": "Back"}]},
  {"name": "PLAYER", "tag": "Player", "components": [{"type": "FirstPersonController"}]},
  {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"name": "Back", "components": [{"type": "AudioSource", "clip": "click_back"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "HUD"}, {"name": "Pause", "shown": false}, {"name": "HowTo", "shown": false},
    {"name": "FadeOut", "shown": false},
    {"name": "Banner", "components": [{"type": "ClipPlayer", "clips": [{"name": "MissionReveal", "length": 2}]}]}]}
]})";

// Loading the scene before building gives the world a current scene name, which Restart needs to
// come back to. The one frame lets the components start. Both pointers refer to objects of this
// level, so do not use them once another scene has been loaded.
struct Level {
    explicit Level(SceneFixture& s, const char* scene = "Level01") {
        EXPECT_TRUE(s.world.LoadSceneNow(scene));
        s.Build(kLevel);
        s.Frames(1);
        menu = s.world.FindComponent<game::MenuController>();
        player = s.world.FindComponent<game::FirstPersonController>();
    }
    game::MenuController* menu;
    game::FirstPersonController* player;
};

// The full state of a running level. It also checks the how-to-play panel, since a resume can come
// from that page too; the text in when tells which step failed.
void ExpectPlaying(SceneFixture& s, Level& l, const char* when) {
    EXPECT_TRUE(l.menu->guiPanel->Shown()) << when;
    EXPECT_FALSE(l.menu->pauseMenuPanel->Shown()) << when;
    EXPECT_FALSE(l.menu->howToPlayPanel->Shown()) << when;
    EXPECT_EQ(s.world.TimeScale(), 1) << when;
    EXPECT_TRUE(l.player->Enabled()) << when;
    EXPECT_FALSE(game::MenuController::GameIsPaused) << when;
}

}  // namespace

TEST(MenuController, PlaysTheMissionBannerWhenTheLevelBegins) {
    SceneFixture s(kFlow);
    Level l(s);
    EXPECT_EQ(l.menu->mission->playing, "MissionReveal");
    EXPECT_EQ(l.menu->mission->timesPlayed, 1);
}

TEST(MenuController, EscapePausesThenResumes) {
    SceneFixture s(kFlow);
    Level l(s);
    s.Tap(engine::Key::Escape);
    EXPECT_FALSE(l.menu->guiPanel->Shown());
    EXPECT_TRUE(l.menu->pauseMenuPanel->Shown());
    EXPECT_EQ(s.world.TimeScale(), 0);
    EXPECT_FALSE(l.player->Enabled());
    EXPECT_TRUE(game::MenuController::GameIsPaused);
    // The two sounds tell the directions apart: click for pausing, click_back for resuming.
    EXPECT_EQ(s.Played("click"), 1);
    s.Tap(engine::Key::Escape);
    ExpectPlaying(s, l, "after the second Escape");
    EXPECT_EQ(s.Played("click_back"), 1);
}

TEST(MenuController, EscapeOnTheHowToPlayPageResumesDirectly) {
    SceneFixture s(kFlow);
    Level l(s);
    l.menu->Pause();
    l.menu->HowToPlay();
    EXPECT_FALSE(l.menu->pauseMenuPanel->Shown());
    EXPECT_TRUE(l.menu->howToPlayPanel->Shown());
    l.menu->HowToPlayBack();
    EXPECT_TRUE(l.menu->pauseMenuPanel->Shown());
    l.menu->HowToPlay();
    // The flag is still set on this page, so Escape resumes instead of going back to the pause
    // panel, and the resume has to hide this page as well.
    s.Tap(engine::Key::Escape);
    ExpectPlaying(s, l, "Escape from the how-to-play page");
}

TEST(MenuController, LeavingRestoresTimeAndWaitsATenthOfASecond) {
    struct Case {
        const char* op;
        const char* scene;
        bool fade;
    };
    for (auto c : {Case{"Restart", "Level01", false}, Case{"BackToMenu", "MainMenu", true},
                   Case{"NextMission", "LevelSelect", true}}) {
        SceneFixture s(kFlow);
        Level l(s);
        l.menu->Pause();
        s.Frames(3);
        ASSERT_TRUE(engine::InvokeOn(l.menu->GetObject(), c.op, {})) << c.op;
        // Checked before any frame runs: the call itself must restore the time, not the scene
        // change that follows.
        EXPECT_EQ(s.world.TimeScale(), 1) << c.op;
        EXPECT_EQ(l.menu->fadeOut->Shown(), c.fade) << c.op;
        s.Frames(5);
        // Restart begins and ends in Level01, so the scene name could not show whether the level
        // has been left; the MenuController still being there does. Five frames fall short of the
        // tenth of a second and the sixth completes it.
        EXPECT_NE(s.world.FindComponent<game::MenuController>(), nullptr) << c.op << ": still in the level";
        s.Frames(1);
        EXPECT_EQ(s.world.SceneName(), c.scene) << c.op;
        EXPECT_TRUE(game::MenuController::GameIsPaused) << c.op << ": only Pause and Resume change the flag";
    }
}

TEST(MenuController, PausedFlagOutlivesTheLevel) {
    // One fixture serves both levels, so that the flag set in the first is still there in the
    // second.
    SceneFixture s(kFlow);
    {
        Level first(s);
        first.menu->Pause();
        first.menu->NextMission();
        s.Frames(6);
        EXPECT_EQ(s.world.SceneName(), "LevelSelect");
    }
    Level next(s, "Level02");
    EXPECT_TRUE(game::MenuController::GameIsPaused);
    // The new level starts with its pause panel hidden and time running, yet this Escape counts as
    // a resume, because the flag alone decides.
    s.Tap(engine::Key::Escape);
    ExpectPlaying(s, next, "the first Escape in the next level resumes");
    EXPECT_EQ(s.Played("click_back"), 1);
    s.Tap(engine::Key::Escape);
    EXPECT_TRUE(game::MenuController::GameIsPaused) << "the second pauses";
}

TEST(MenuController, PauseWorksOverAnyOtherScreen) {
    SceneFixture s(kFlow);
    Level l(s);
    // A clear, time-out or death screen stops the player and the time; pausing ignores it.
    game::FreezePlayer(l.player->GetObject(), true);
    s.world.SetTimeScale(0);
    s.Tap(engine::Key::Escape);
    EXPECT_TRUE(l.menu->pauseMenuPanel->Shown());
    s.Tap(engine::Key::Escape);
    // Resuming does not bring back what was there before the pause: it sets the time scale to 1
    // and enables the player, although both were stopped when Escape was first pressed.
    EXPECT_EQ(s.world.TimeScale(), 1);
    EXPECT_TRUE(l.player->Enabled());
}

/*
 * Runs short script texts against a small scene and checks either the world they leave behind or
 * the error they report. Each test sets up its own SceneFixture and hands the text to RunScript,
 * which parses it and runs it on that fixture's world. Because the world is shared, one line of a
 * script can change a value and a later line can read the outcome back.
 */
#include "SceneFixture.h"
#include "engine/scene/Inspect.h"
#include "engine/scene/Script.h"
#include "game/flow/LevelManager.h"

namespace {

// Parses under the fixed name t.script, which is where the prefix of the expected messages comes
// from. Running is skipped when parsing fails, and both stages report through the same error
// string.
bool RunScript(SceneFixture& s, std::string_view text, std::string& error) {
    engine::Script script;
    if (!script.Parse(text, "t.script", error)) return false;
    // The callback steps the world by the same frame time that the host is given, and returns
    // false once the world wants to quit.
    engine::Script::Host host{&s.world, SceneFixture::kFrameTime, [&] {
                                  s.world.Frame(SceneFixture::kFrameTime);
                                  return !s.world.QuitRequested();
                              }, {}};
    return script.Run(host, error);
}

constexpr const char* kScene = R"({"objects": [
  {"name": "Select", "components": [{"type": "LevelManager", "buttons": ["Canvas/B1", "Canvas/B2"],
                                     "LevelSlide02": "Canvas"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "B1", "components": [{"type": "UiRect", "position": [-100, 0]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "B2", "components": [{"type": "UiRect", "position": [100, 0]}, {"type": "Image"}, {"type": "Button"}]}]}
]})";

}  // namespace

TEST(Script, ReadsPathsThroughReferencesAndLists) {
    SceneFixture s;
    s.Build(kScene);
    std::string error;
    // With one level unlocked only the first button is interactable. Raising the preference to 2
    // and calling LevelCompletionCheck makes the second one interactable too.
    ASSERT_TRUE(RunScript(s, R"(
        frames 1
        expect LevelManager.buttons.count 2
        expect LevelManager.buttons[0].interactable true
        expect LevelManager.buttons[1].interactable false
        expect LevelManager.levelsUnlocked 1
        expect LevelManager.LevelSlide02.shown true
        expect LevelManager.buttons[1].UiRect.position.x 100
        expect LevelManager.enabled true
        expect pref levelsUnlocked null
        pref levelsUnlocked 2
        call LevelManager.LevelCompletionCheck
        expect LevelManager.buttons[1].interactable true
        set LevelManager.LevelSlide02.shown false
        expect LevelManager.LevelSlide02.shown false
        set timescale 0.5
        expect timescale 0.5
        expect static MenuController.GameIsPaused false
    )", error)) << error;
}

TEST(Script, FailedExpectNamesLinePathExpectedAndActual) {
    SceneFixture s;
    s.Build(kScene);
    std::string error;
    EXPECT_FALSE(RunScript(s, "frames 1\n\nexpect LevelManager.levelsUnlocked 5\n", error));
    EXPECT_EQ(error, "t.script:3: expect LevelManager.levelsUnlocked 5 failed: actual 1");
}

TEST(Script, RefusesBadCommandsAndPaths) {
    struct Case { const char* text; const char* message; };
    // Messages are matched as a part of the error, so just the first two cases pin the file name
    // and line number.
    for (auto c : {Case{"jump 3", "t.script:1: unknown command \"jump\""},
                   Case{"frames", "t.script:1: wrong number of words"},
                   Case{"key down Hyper", "unknown key \"Hyper\""},
                   Case{"expect Nothing.x 1", "no component of type \"Nothing\""},
                   Case{"expect LevelManager.buttons[9].interactable true", "index 9 is past the end"},
                   Case{"call LevelManager.Fly", "LevelManager has no operation \"Fly\""},
                   Case{"pointer down @LevelManager.level", "is not an object"},
                   Case{"set LevelManager.buttons 3", "cannot be written"}}) {
        SceneFixture s;
        s.Build(kScene);
        std::string error;
        EXPECT_FALSE(RunScript(s, c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Script, PointerAtAnElementClicksIt) {
    SceneFixture s;
    s.Build(kScene);
    int clicks = 0;
    s.world.Find("B1")->Get<engine::Button>()->listeners.push_back([&] { ++clicks; });
    std::string error;
    // A frame runs after the press and another after the release, and together they must count as
    // one click.
    ASSERT_TRUE(RunScript(s, "pointer down @LevelManager.buttons[0]\nframes 1\npointer up @LevelManager.buttons[0] 5 5\nframes 1\n", error)) << error;
    EXPECT_EQ(clicks, 1);
}

TEST(Script, MovingThePointerMovesTheMouseAxes) {
    SceneFixture s;
    std::string error;
    // The second move is 50 to the right and 20 down, which reads as 5 and -2: a tenth of the
    // distance, with y turned over.
    ASSERT_TRUE(RunScript(s, "pointer move 100 100\nframes 1\npointer move 150 120\nframes 1\n", error)) << error;
    EXPECT_FLOAT_EQ(s.world.GetInput().GetAxis("Mouse X"), 5);
    EXPECT_FLOAT_EQ(s.world.GetInput().GetAxis("Mouse Y"), -2) << "y grows downward on the screen";
}

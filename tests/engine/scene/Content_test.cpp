/*
 * Checks the path from JSON text to live objects: components, typed fields, references by path and
 * bound button operations, and the way back through the state dump. Faulty files must be refused
 * with a message naming file, object and field, without touching what is already in the world.
 * Scene changes and templates are tested with small content folders written to a temporary
 * directory, or with the fixture's own content. Scene requests are followed by a frame before
 * their outcome is read.
 */
#include "SceneFixture.h"
#include "TestFiles.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Dump.h"
#include "engine/ui/Ui.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainMenu.h"

namespace {

// Menu comes first but refers to objects further down, so references can only be resolved once the
// later objects exist. Options starts hidden, which lets a test see that the button's bound call
// showed it.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Menu", "tag": "MenuTag", "position": [1, 2, 3],
   "components": [{"type": "MainMenu", "optionsPanel": "Canvas/Options", "buttonClick": "Sounds/Click"}]},
  {"name": "Sounds", "children": [
     {"name": "Click", "components": [{"type": "AudioSource", "clip": "click", "volume": 0.5}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Options", "shown": false, "components": [{"type": "UiRect", "size": [200, 100]}]},
     {"name": "Go", "components": [
        {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [10, 20], "size": [100, 50]},
        {"type": "Image", "color": "#ff000080"},
        {"type": "Button", "onClick": [{"target": "Menu", "type": "MainMenu", "call": "ShowOptions"}]}]}]}
]})";

}  // namespace

TEST(Content, BuildsObjectsFieldsAndReferences) {
    SceneFixture s;
    s.Build(kMenu);
    auto* menu = s.world.FindComponent<game::MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetObject().tag, "MenuTag");
    EXPECT_EQ(menu->GetObject().Position(), (engine::Vec3{1, 2, 3}));
    ASSERT_NE(menu->optionsPanel, nullptr);
    EXPECT_EQ(menu->optionsPanel->Path(), "Canvas/Options");
    ASSERT_NE(menu->buttonClick, nullptr);
    // The path names an object, while the field's type picks the component on it: here the
    // AudioSource of Click.
    EXPECT_FLOAT_EQ(menu->buttonClick->volume, 0.5f);
    EXPECT_EQ(menu->fadeIn, nullptr) << "an unset reference stays empty";

    auto* image = s.world.Find("Go")->Get<engine::Image>();
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6);
    // With anchor and pivot both at [0, 0], position and size come out unchanged as the screen
    // rectangle.
    EXPECT_EQ(s.world.Find("Go")->Get<engine::UiRect>()->ScreenRect(), (engine::Rect{10, 20, 100, 50}));

    // One click has two effects: it runs the bound ShowOptions and plays the menu's click sound
    // once.
    s.world.Find("Go")->Get<engine::Button>()->Click();
    EXPECT_TRUE(menu->optionsPanel->Shown()) << "the bound operation ran";
    EXPECT_EQ(s.Played("click"), 1);
}

TEST(Content, RefusesBadFilesWithFileObjectAndField) {
    struct Case { const char* text; const char* message; };
    // Each message is searched for as a part of the error, so some cases leave out the file name
    // in front. Nested objects are named by their path, as in A/B, and list entries by index, as
    // in onClick[0].
    const Case cases[] = {
        {R"({"objects": [{"name": "A", )", "test.json: JSON syntax error"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: object \"A\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "AudioSource", "loudness": 1}]}]}]})",
         "test.json: object \"A/B\": field \"AudioSource.loudness\": unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "volume": "loud"}]}]})",
         "test.json: object \"A\": field \"AudioSource.volume\": expected a number, found \"loud\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "MainMenu", "fadeIn": "B/C"}]}]})",
         "test.json: object \"A\": field \"MainMenu.fadeIn\": no object at path \"B/C\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "MainMenu", "buttonClick": "A"}]}]})",
         "test.json: object \"A\": field \"MainMenu.buttonClick\": object \"A\" has no AudioSource"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "type": "Button", "call": "Fly"}]}]}]})",
         "test.json: object \"A\": field \"Button.onClick[0]\": Button has no operation \"Fly\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelManager", "level": 3}]}]})",
         "field \"LevelManager.level\": computed at run time, cannot be set"},
        {R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "no-such-sound"}]}]})",
         "field \"AudioSource.clip\": no sound named \"no-such-sound\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "object \"A\": unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "field \"layer\": expected an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "template": "../secret.json"}]})", "must be relative to the content folder"},
    };
    for (auto& c : cases) {
        SceneFixture s;
        // One object is there beforehand, so a count of 1 after the refusal shows both that
        // nothing new stayed and that the old object survived.
        s.Make<engine::Canvas>("Existing");
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_FALSE(s.content.BuildFromText(s.world, c.text, "test.json", roots, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        EXPECT_EQ(s.world.AllObjects().size(), 1u) << "nothing of a refused file is left: " << c.text;
    }
}

TEST(Content, RefusedSceneLeavesTheRunningSceneAsItWas) {
    TempDir dir;
    const auto& folder = dir.Path();
    WriteText(folder / "build.json", R"({"scenes": ["Good", "Bad"]})");
    WriteText(folder / "scenes/Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Canvas"}]}]})");
    // The file parses as JSON; only the fractional sortOrder gets it refused, so the failure comes
    // from reading fields.
    WriteText(folder / "scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Canvas", "sortOrder": 1.5}]}]})");
    {
        SceneFixture s(folder);
        ASSERT_TRUE(s.world.LoadSceneNow("Good"));
        // The request gives no result to check here: the frame carries it out, and a failure shows
        // only in SceneErrors while Good stays loaded.
        s.world.LoadScene("Bad");
        s.Frames(1);
        EXPECT_EQ(s.world.SceneName(), "Good");
        EXPECT_NE(s.world.Find("Keep"), nullptr);
        ASSERT_EQ(s.world.SceneErrors().size(), 1u);
        EXPECT_NE(s.world.SceneErrors()[0].find("Bad.json: object \"X\": field \"Canvas.sortOrder\""), std::string::npos)
            << s.world.SceneErrors()[0];
        // The build list has two scenes, 0 and 1, so index 7 is refused as well. Errors add up
        // rather than replace one another, hence 2.
        s.world.LoadScene(7);
        s.Frames(1);
        EXPECT_EQ(s.world.SceneErrors().size(), 2u);
    }
}

TEST(Content, SceneChangeKeepsOnlyKeptObjects) {
    SceneFixture s;
    ASSERT_TRUE(s.world.LoadSceneNow("Splash"));
    engine::Object& kept = s.Object("Store");
    s.world.Keep(kept);
    s.Object("Temporary");
    // Loading the scene that is already running still clears it: both objects were added by hand,
    // and only the kept one comes through.
    s.world.LoadScene("Splash");
    s.Frames(1);
    EXPECT_NE(s.world.Find("Store"), nullptr);
    EXPECT_EQ(s.world.Find("Temporary"), nullptr);
    EXPECT_EQ(s.world.SceneIndex(), 0);
}

TEST(Content, TemplatesAreCopiedWithTheirOwnReferences) {
    TempDir dir;
    const auto& folder = dir.Path();
    WriteText(folder / "build.json", R"({"scenes": ["S"]})");
    // A template file is a single object, without the objects list of a scene. The clip event
    // names an operation but no target, so each copy has to run it on itself.
    WriteText(folder / "templates/Banner.json", R"({"name": "Banner", "components": [
        {"type": "UiRect"}, {"type": "Group"},
        {"type": "ClipPlayer", "clips": [{"name": "Pop", "length": 0.5, "events": [{"time": 0.25, "operation": "Hide"}]}]}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "hi"}]}]})");
    {
        SceneFixture s(folder);
        engine::TemplateRef tpl;
        std::string error;
        ASSERT_TRUE(s.content.LoadTemplate(s.world, "templates/Banner.json", tpl, error)) << error;
        // Loading is given the world, yet must leave no object in it; objects appear only with
        // Instantiate.
        EXPECT_TRUE(s.world.AllObjects().empty()) << "checking a template leaves nothing behind";
        engine::Object* a = s.world.Instantiate(tpl, {1, 2, 3}, engine::Quat::Identity());
        // A second copy shows whether the two share anything: hiding the first must leave this one
        // shown.
        engine::Object* b = s.world.Instantiate(tpl, {4, 5, 6}, engine::Quat::Identity());
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_EQ(b->Position(), (engine::Vec3{4, 5, 6}));
        EXPECT_EQ(a->Child("Label")->Get<engine::Text>()->text, "hi");
        a->Get<engine::ClipPlayer>()->Play("Pop");
        // 20 frames are about 0.33 s, past the event at 0.25 s but before the clip ends at 0.5 s.
        s.Frames(20);
        EXPECT_FALSE(a->Shown()) << "the clip event ran Hide on its own object";
        EXPECT_TRUE(b->Shown());
    }
}

TEST(Content, DumpListsObjectsAndFields) {
    SceneFixture s;
    s.Build(kMenu);
    std::string dump = engine::DumpState(s.world);
    // These are plain text searches, so the dump's spacing after each colon matters too. The last
    // entry is expected although no object in this scene has a MenuController.
    for (const char* part : {"\"path\": \"Canvas/Go\"", "\"rect\"", "\"type\": \"MainMenu\"",
                             "\"optionsPanel\": \"Canvas/Options\"", "\"MenuController.GameIsPaused\": false"})
        EXPECT_NE(dump.find(part), std::string::npos) << part;
}

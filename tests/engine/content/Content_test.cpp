/*
 * Checks how JSON content becomes objects in a world, and how it is refused. Small builders
 * produce scene texts, some of them very deep or very wide, which go through the fixture's content
 * into its world. Refusals are matched on part of the error message, and the world is then
 * inspected to see that nothing of the file remains. Tests that need their own templates, scenes
 * or settings write them to a temporary folder and open that instead of the game's content.
 */
#include <filesystem>
#include <map>

#include "SceneFixture.h"
#include "TestFiles.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Physics.h"
#include "engine/tools/Dump.h"
#include "engine/ui/Ui.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainMenu.h"

namespace {

// Menu comes first and refers to objects further down, so building it needs references resolved
// after the objects exist. Options starts hidden, which lets a click on Go show a visible change.
// The dump test uses the same scene.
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

// Objects nested `levels` deep through "children", the innermost named "Deep".
std::string NestedObjects(int levels) {
    // The outer loop bodies run levels - 1 times, so one level is just "Deep" at the top. Each
    // wrapper opens two brackets, its object and its child list: 64 levels reach a bracket depth
    // of 2 + 63 * 2 + 1 = 129.
    std::string text = R"({"objects": [)";
    for (int i = 1; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += R"({"name": "Deep"})";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text + "]}";
}

// A value of `levels` lists, one inside the other, around a 1.
std::string NestedLists(int levels) {
    return std::string(std::size_t(levels), '[') + "1" + std::string(std::size_t(levels), ']');
}

// `count` objects at the top named "o0", "o1", ..., with the ones given in `instead` in place of
// those numbers.
std::string ManyObjects(int count, const std::map<int, std::string>& instead) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ", ";
        // A replacement takes the number's place and the others keep theirs, so with entry 1
        // replaced there is no "o1" but still an "o2".
        auto it = instead.find(i);
        text += it != instead.end() ? it->second : R"({"name": "o)" + std::to_string(i) + "\"}";
    }
    return text + "]}";
}

// An object "P" with `count` children named "c0", "c1", ..., the last one named `last`.
std::string ManyChildren(int count, const std::string& last) {
    // The choice of `last` makes the case: "c0" clashes with the first child, while "Last" or "c"
    // is a name no other child has.
    std::string text = R"({"name": "P", "children": [)";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + std::string(R"({"name": ")") + (i + 1 < count ? "c" + std::to_string(i) : last) +
                "\"}";
    return text + "]}";
}

// The object is named "A", which the expected messages rely on.
std::string WithComponent(const std::string& component) {
    return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
}

}  // namespace

TEST(Content, BuildsObjectsFieldsAndReferences) {
    SceneFixture s;
    s.Build(kMenu);
    auto* menu = s.world.FindComponent<game::MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetObject().tag, "MenuTag");
    // Menu is at the top, so its world position equals the one written in the file.
    EXPECT_EQ(menu->GetObject().Position(), (engine::Vec3{1, 2, 3}));
    ASSERT_NE(menu->optionsPanel, nullptr);
    EXPECT_EQ(menu->optionsPanel->Path(), "Canvas/Options");
    ASSERT_NE(menu->buttonClick, nullptr);
    EXPECT_FLOAT_EQ(menu->buttonClick->volume, 0.5f);
    EXPECT_EQ(menu->fadeIn, nullptr) << "an unset reference stays empty";

    auto* image = s.world.Find("Go")->Get<engine::Image>();
    // The alpha byte is hexadecimal 80, which is 128 of 255.
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6);
    // With anchor and pivot both at zero, position and size carry over unchanged into the screen
    // rectangle.
    EXPECT_EQ(s.world.Find("Go")->Get<engine::UiRect>()->ScreenRect(), (engine::Rect{10, 20, 100, 50}));

    // Runs the whole chain: the button's binding finds Menu by path, calls ShowOptions on its
    // MainMenu, and that shows the panel the menu refers to.
    s.world.Find("Go")->Get<engine::Button>()->Click();
    EXPECT_TRUE(menu->optionsPanel->Shown()) << "the bound operation ran";
    EXPECT_EQ(s.Played("click"), 1);
}

TEST(Content, RefusesBadFilesWithFileObjectAndField) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Messages are matched as substrings, so some leave out the file and object. The big numbers
    // are picked near wrapping points: 18446744073709551516 is 2^64 - 100 and would become -100 in
    // 32 bits, and -2147483649 is one below the smallest 32-bit integer. 1e39 is beyond a float's
    // largest value, about 3.4e38. The key with an escape in it decodes to "name", so duplicates
    // are compared after decoding.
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
        {R"({"objects": [{"name": 5, "colour": 1}]})", "object \"?\": unknown key \"colour\""},
        // Numbers beyond what their field holds, not wrapped or turned into infinity.
        {WithComponent(R"({"type": "Terrain", "octaves": 18446744073709551516})"),
         "field \"Terrain.octaves\": expected a 32-bit integer, found 18446744073709551516"},
        {WithComponent(R"({"type": "Terrain", "octaves": -2147483649})"),
         "field \"Terrain.octaves\": expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "layer": 18446744073709551616}]})",
         "field \"layer\": expected an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})",
         "field \"layer\": expected an integer from 0 to 31"},
        {WithComponent(
             R"({"type": "Button", "onClick": [{"target": "A", "type": "Button", "call": "Click", "arg": 18446744073709551516}]})"),
         "field \"Button.onClick[0]\": \"arg\" must be a number"},
        {WithComponent(
             R"({"type": "Button", "onClick": [{"target": "A", "type": "Button", "call": "Click", "arg": 1e39}]})"),
         "field \"Button.onClick[0]\": \"arg\" must be a number"},
        {WithComponent(R"({"type": "AudioSource", "volume": 1e39})"),
         "field \"AudioSource.volume\": expected a number within the range of a float, found 1e+39"},
        {R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})", "field \"position\": expected [x, y, z]"},
        // What only the component knows, checked once the file is built.
        {WithComponent(R"({"type": "MeshRenderer", "mesh": "rockk"})"),
         "object \"A\": field \"MeshRenderer.mesh\": no mesh named \"rockk\""},
        {WithComponent(R"({"type": "ClipPlayer", "autoPlay": "Pop"})"),
         "field \"ClipPlayer.autoPlay\": no clip named \"Pop\""},
        {WithComponent(R"({"type": "ClipPlayer", "clips": [{"name": "Pop"}, {"length": 2}]})"),
         "field \"ClipPlayer.clips[1].name\": a clip needs a name"},
        {WithComponent(
             R"({"type": "ClipPlayer", "clips": [{"name": "Pop", "events": [{"time": 0.5, "operation": "Hid"}]}]})"),
         "field \"ClipPlayer.clips[0].events[0].operation\": no component here has an operation \"Hid\""},
        {WithComponent(
             R"({"type": "Animator", "states": [{"name": "Walk", "events": [{"time": 0.2, "operation": "Step"}]}]})"),
         "field \"Animator.states[0].events[0].operation\": no component here has an operation \"Step\" taking no "
         "argument"},
        {WithComponent(
             R"({"type": "Animator", "states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Fly"}]})"),
         "field \"Animator\": transition \"Idle\" -> \"Fly\": key \"to\": no state named \"Fly\""},
        {WithComponent(
             R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 3]})"),
         "field \"MeshCollider.triangles[2]\": vertex 3 out of range (3 vertices)"},
        {WithComponent(
             R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1]})"),
         "field \"MeshCollider.triangles\": three indices per triangle, found 2"},
        // The parser would keep the last of two values silently.
        {R"({"objects": [{"name": "A", "position": [1, 2, 3], "position": [4, 5, 6]}, {"name": "Z"}]})",
         "test.json: duplicate key \"position\" in object \"A\""},
        {WithComponent(R"({"type": "AudioSource", "volume": 1, "volume": 0.5})"),
         "test.json: duplicate key \"volume\" in component \"AudioSource\""},
        {R"({"objects": [{"name": "A", "n\u0061me": "B"}]})", "test.json: duplicate key \"name\" in object \"B\""},
        // Two siblings of one name: either could be meant.
        {R"({"objects": [{"name": "A", "components": [{"type": "MainMenu", "fadeIn": "P/C"}]},
                         {"name": "P", "children": [{"name": "C"}, {"name": "C"}]}]})",
         "field \"MainMenu.fadeIn\": path \"P/C\" is ambiguous: two objects named \"C\" under \"P\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "type": "Button", "call": "Click"}]}]},
                         {"name": "A"}]})",
         "field \"Button.onClick[0]\": path \"A\" is ambiguous: two objects named \"A\" at the top"},
        // Nesting: refused before anything recurses that deep.
        {NestedObjects(65),
         "test.json: object \"L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/"
         "L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/L/Deep\": objects nest deeper than 64 levels"},
        {NestedObjects(20000), "test.json: line 1: brackets nest deeper than 200 levels"},
        {R"({"objects": [{"name": "A", "position": )" + NestedLists(100000) + "}]}",
         "test.json: line 1: brackets nest deeper than 200 levels"},
        {WithComponent(R"({"type": "AudioSource", "volume": )" + NestedLists(33) + "}"),
         "object \"A\": field \"AudioSource.volume\": the value nests deeper than 32 levels"},
        {WithComponent(R"({"type": "AudioSource", "volume": )" + NestedLists(32) + "}"),
         "field \"AudioSource.volume\": expected a number, found "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]..."},
    };
    // Two limits are told apart by depth. 65 nested objects reach only 131 brackets, under the
    // limit of 200, so the object limit of 64 answers. 20000 of them pass 200 and are refused by
    // bracket depth, before any object path could be reported. A list 32 deep passes the value
    // limit and fails only for its type, with the printed value cut short.
    for (auto& c : cases) {
        SceneFixture s;
        // An object that was there beforehand must survive, so the count below has to be exactly
        // one: the refusal takes back the file's objects and leaves the rest.
        s.Make<engine::Canvas>("Existing");
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_FALSE(s.content.BuildFromText(s.world, c.text, "test.json", roots, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        EXPECT_EQ(s.world.AllObjects().size(), 1u) << "nothing of a refused file is left: " << c.message;
    }
}

// The same refusals where the fault is one object among tens of thousands, far from where the
// names it clashes with are; a path is looked for once among siblings, and again among the
// same siblings (the second reference of a menu, "optionsPanel", comes after "fadeIn").
TEST(Content, RefusesFaultsAmongManyObjects) {
    // Large enough that a search comparing every sibling with every other would need hundreds of
    // millions of steps.
    constexpr int kCount = 30000;
    // Takes the fields as raw JSON, without the braces, so that one or both references can be set.
    auto menu = [](const std::string& fields) {
        return R"({"name": "Menu", "components": [{"type": "MainMenu", )" + fields + "}]}";
    };
    const std::string twins = R"({"name": "Twin"})";
    struct Case {
        std::string text;
        std::string message;
    };
    // The twins sit at 1 and 29999, almost the whole list apart, so finding the first match is not
    // enough: the search has to know of the other one too. In the cases with two references the
    // first resolves, and the fault must still be found on the second lookup among the same
    // siblings.
    const Case cases[] = {
        {ManyObjects(kCount,
                     {{kCount - 1, R"({"name": "Last", "tag": "a", "children": [{"name": "x"}], "tag": "b"})"}}),
         "test.json: duplicate key \"tag\" in object \"Last\""},
        {ManyObjects(kCount, {{kCount / 2, R"({"name": "Mid", "children": [{"name": "In", "components": [
                                  {"type": "AudioSource", "volume": 1, "loop": true, "volume": 0.5}]}]})"}}),
         "test.json: duplicate key \"volume\" in component \"AudioSource\""},
        {ManyObjects(kCount, {{0, menu(R"("fadeIn": "Twin")")}, {1, twins}, {kCount - 1, twins}}),
         "field \"MainMenu.fadeIn\": path \"Twin\" is ambiguous: two objects named \"Twin\" at the top"},
        {ManyObjects(kCount, {{0, menu(R"("fadeIn": "o7", "optionsPanel": "Twin")")}, {1, twins}, {kCount - 1, twins}}),
         "field \"MainMenu.optionsPanel\": path \"Twin\" is ambiguous: two objects named \"Twin\" at the top"},
        {ManyObjects(kCount, {{0, menu(R"("fadeIn": "P/c0")")}, {1, ManyChildren(kCount, "c0")}}),
         "field \"MainMenu.fadeIn\": path \"P/c0\" is ambiguous: two objects named \"c0\" under \"P\""},
        {ManyObjects(kCount,
                     {{0, menu(R"("fadeIn": "P/c7", "optionsPanel": "P/c0")")}, {1, ManyChildren(kCount, "c0")}}),
         "field \"MainMenu.optionsPanel\": path \"P/c0\" is ambiguous: two objects named \"c0\" under \"P\""},
        {ManyObjects(kCount, {{0, menu(R"("fadeIn": "P/nothing")")}, {1, ManyChildren(kCount, "c")}}),
         "field \"MainMenu.fadeIn\": no object at path \"P/nothing\""},
        {ManyObjects(kCount, {{0, menu(R"("fadeIn": "o7", "optionsPanel": "nothing")")}}),
         "field \"MainMenu.optionsPanel\": no object at path \"nothing\""},
    };
    for (auto& c : cases) {
        SceneFixture s;
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_FALSE(s.content.BuildFromText(s.world, c.text, "test.json", roots, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        // The world starts empty here, so it must be empty again after 30000 or more objects were
        // refused.
        EXPECT_TRUE(s.world.AllObjects().empty()) << "nothing of a refused file is left: " << c.message;
    }

    // Siblings that share a name are no fault until a path has to choose between them.
    SceneFixture s;
    // Entry 29999 is replaced by a twin, which makes "o29998" the last numbered object. The twins
    // at 5 and 29999 share a name, but neither reference asks for it, so the file builds.
    s.Build(ManyObjects(kCount, {{0, menu(R"("fadeIn": "P/Last", "optionsPanel": "o29998")")},
                                 {1, ManyChildren(kCount, "Last")},
                                 {5, twins},
                                 {kCount - 1, twins}}));
    auto* found = s.world.FindComponent<game::MainMenu>();
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->fadeIn, nullptr);
    EXPECT_EQ(found->fadeIn->Path(), "P/Last");
    // Compares the objects themselves, since the path alone would not show that this is the child
    // at the very end of the list.
    EXPECT_EQ(found->fadeIn->Parent()->Children().back(), found->fadeIn.get());
    ASSERT_NE(found->optionsPanel, nullptr);
    EXPECT_EQ(found->optionsPanel->Path(), "o29998");
}

TEST(Content, BuildsNestingUpToTheLimits) {
    SceneFixture s;
    // Exactly at the limit; the refusal test covers 65.
    s.Build(NestedObjects(64));
    engine::Object* deep = s.world.Find("Deep");
    ASSERT_NE(deep, nullptr);
    // Starts at one to count Deep itself, then adds one for each parent up to the top.
    int levels = 1;
    for (engine::Object* o = deep; o->Parent(); o = o->Parent()) ++levels;
    EXPECT_EQ(levels, 64);
}

TEST(Content, EverySceneAndTemplateOfTheGameBuilds) {
    SceneFixture s;
    // An empty list would let the loop below pass without building anything.
    ASSERT_FALSE(s.content.BuildList().empty());
    EXPECT_FALSE(s.world.Module<engine::PhysicsWorld>().queriesHitTriggers)
        << "shots and looks pass through trigger volumes";
    for (const std::string& name : s.content.BuildList()) {
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_TRUE(s.content.BuildScene(s.world, name, roots, error)) << error;
        // The scenes share one world, so each one's roots are discarded before the next is built.
        for (auto* r : roots) s.world.Discard(*r);
    }
    const std::filesystem::path folder = SAURIA_CONTENT_DIR;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder / "templates")) {
        if (entry.path().extension() != ".json") continue;
        engine::TemplateRef tpl;
        std::string error;
        // Template paths are given relative to the content folder, the form scene files have to
        // use as well. Loading also checks the template, so a bad one is reported here and not
        // first when it is copied during play.
        EXPECT_TRUE(s.content.LoadTemplate(entry.path().lexically_relative(folder).string(), tpl, error)) << error;
    }
}

TEST(Content, RefusesTemplatesThatCopyThemselvesOrNestTooDeep) {
    TempDir dir;
    const auto& folder = dir.Path();
    // Scene "S" has no file in this folder. Naming it is enough, because the test builds only from
    // text and templates.
    WriteText(folder / "build.json", R"({"scenes": ["S"]})");
    // Self copies itself at its root and Child through a child; A and B need two steps to come
    // round. The error spells out the cycle from the first template back to the one that repeats.
    WriteText(folder / "templates/Self.json", R"({"template": "templates/Self.json"})");
    WriteText(folder / "templates/Child.json", R"({"name": "C", "children": [{"template": "templates/Child.json"}]})");
    WriteText(folder / "templates/A.json", R"({"name": "A", "children": [{"template": "templates/B.json"}]})");
    WriteText(folder / "templates/B.json", R"({"name": "B", "children": [{"template": "templates/A.json"}]})");
    // A chain of distinct templates, each copying the next.
    for (int i = 0; i < 20; ++i)
        WriteText(folder / ("templates/T" + std::to_string(i) + ".json"),
                  R"({"name": "T", "children": [{"template": "templates/T)" + std::to_string(i + 1) + R"(.json"}]})");
    // Ends the chain, which makes T0 to T20 a run of 21 templates. It has no cycle, so only a
    // depth limit can refuse it.
    WriteText(folder / "templates/T20.json", R"({"name": "End"})");
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"templates/Self.json", "templates copy each other without end: templates/Self.json -> templates/Self.json"},
        {"templates/Child.json", "templates copy each other without end: templates/Child.json -> templates/Child.json"},
        {"templates/A.json",
         "templates copy each other without end: templates/A.json -> templates/B.json -> templates/A.json"},
        {"templates/T0.json", "templates nest too deep"},
    };
    for (auto& c : cases) {
        SceneFixture s(folder);
        // Each template is reached first through a scene text that copies it, then loaded directly
        // below; both ways must give the same message.
        std::vector<engine::Object*> roots;
        std::string error;
        const std::string text = std::string(R"({"objects": [{"template": ")") + c.path + R"("}]})";
        EXPECT_FALSE(s.content.BuildFromText(s.world, text, "test.json", roots, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
        EXPECT_TRUE(s.world.AllObjects().empty()) << c.path;
        // The refusal is not cached as a success, and a later load is refused the same way.
        engine::TemplateRef tpl;
        EXPECT_FALSE(s.content.LoadTemplate(c.path, tpl, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << "message: " << error;
    }
    SceneFixture s(folder);
    engine::TemplateRef tpl;
    std::string error;
    // T5 to T20 is sixteen templates, so together with the refusal of T0 at 21 this brackets the
    // limit from both sides.
    EXPECT_TRUE(s.content.LoadTemplate("templates/T5.json", tpl, error))
        << "sixteen templates deep is within the limit: " << error;
}

TEST(Content, RefusedSceneLeavesTheRunningSceneAsItWas) {
    TempDir dir;
    const auto& folder = dir.Path();
    WriteText(folder / "build.json", R"({"scenes": ["Good", "Bad"]})");
    WriteText(folder / "scenes/Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Canvas"}]}]})");
    // The fault is a fraction in "sortOrder".
    WriteText(folder / "scenes/Bad.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Canvas", "sortOrder": 1.5}]}]})");
    {
        SceneFixture s(folder);
        ASSERT_TRUE(s.world.LoadSceneNow("Good"));
        // Unlike LoadSceneNow, this request is carried out during a frame, so the result is looked
        // at only after one has run.
        s.world.LoadScene("Bad");
        s.Frames(1);
        EXPECT_EQ(s.world.SceneName(), "Good");
        EXPECT_NE(s.world.Find("Keep"), nullptr);
        // The failed change is recorded in the world's error list and does not replace the scene:
        // name and objects still belong to Good.
        ASSERT_EQ(s.world.SceneErrors().size(), 1u);
        EXPECT_NE(s.world.SceneErrors()[0].find("Bad.json: object \"X\": field \"Canvas.sortOrder\""),
                  std::string::npos)
            << s.world.SceneErrors()[0];
        // build.json lists two scenes, so index 7 does not exist. The list grows from one error to
        // two, so earlier errors stay in it.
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
    // Created after the first load like Store, but not marked as kept, so the pair differs only in
    // that mark.
    s.Object("Temporary");
    // Loading the scene that is already running still counts as a change and clears the unkept
    // object.
    s.world.LoadScene("Splash");
    s.Frames(1);
    EXPECT_NE(s.world.Find("Store"), nullptr);
    EXPECT_EQ(s.world.Find("Temporary"), nullptr);
    // The index is the scene's place in the build list, where Splash comes first.
    EXPECT_EQ(s.world.SceneIndex(), 0);
}

TEST(Content, TemplatesAreCopiedWithTheirOwnReferences) {
    TempDir dir;
    const auto& folder = dir.Path();
    WriteText(folder / "build.json", R"({"scenes": ["S"]})");
    // The event names an operation, Hide, that some component on the same object has to offer,
    // otherwise the template would be refused. Its time, 0.25, lies halfway through the clip.
    WriteText(folder / "templates/Banner.json", R"({"name": "Banner", "components": [
        {"type": "UiRect"}, {"type": "Group"},
        {"type": "ClipPlayer", "clips": [{"name": "Pop", "length": 0.5, "events": [{"time": 0.25, "operation": "Hide"}]}]}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "hi"}]}]})");
    {
        SceneFixture s(folder);
        engine::TemplateRef tpl;
        std::string error;
        ASSERT_TRUE(s.content.LoadTemplate("templates/Banner.json", tpl, error)) << error;
        EXPECT_TRUE(s.world.AllObjects().empty()) << "checking a template leaves nothing behind";
        engine::Object* a = s.world.Instantiate(tpl, {1, 2, 3}, engine::Quat::Identity());
        // A second copy of the same loaded template, there to show that a clip played on the first
        // does not touch it.
        engine::Object* b = s.world.Instantiate(tpl, {4, 5, 6}, engine::Quat::Identity());
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_EQ(b->Position(), (engine::Vec3{4, 5, 6}));
        EXPECT_EQ(a->Child("Label")->Get<engine::Text>()->text, "hi");
        a->Get<engine::ClipPlayer>()->Play("Pop");
        // The twenty frames have to carry the clip past 0.25 s, so this depends on the fixture's
        // step being longer than 0.0125 s.
        s.Frames(20);
        EXPECT_FALSE(a->Shown()) << "the clip event ran Hide on its own object";
        EXPECT_TRUE(b->Shown());
    }
}

TEST(Content, DumpListsObjectsAndFields) {
    SceneFixture s;
    s.Build(kMenu);
    std::string dump = engine::DumpState(s.world);
    // The reference is written as the path of its target. GameIsPaused is listed although kMenu
    // holds no MenuController, so the dump covers state beyond the scene's components.
    for (const char* part : {"\"path\": \"Canvas/Go\"", "\"rect\"", "\"type\": \"MainMenu\"",
                             "\"optionsPanel\": \"Canvas/Options\"", "\"MenuController.GameIsPaused\": false"})
        EXPECT_NE(dump.find(part), std::string::npos) << part;
}

TEST(Content, RefusesBadSoundRecipesWhole) {
    struct Case {
        const char* sound;
        const char* message;
    };
    // A seed of 2^64 - 1 is refused with the same message as 1.5. Layers are counted from one in
    // messages, so the first entry of the list is "layer 1".
    for (auto c :
         {Case{R"({"name": "x", "seed": 18446744073709551615})", R"(sound "x": "seed" must be a whole number)"},
          Case{R"({"name": "x", "seed": 1.5})", R"(sound "x": "seed" must be a whole number)"},
          Case{R"({"name": "x", "layers": [{"length": -1}]})",
               R"(sound "x": layer 1: "length" must be a number of 0 or more)"},
          Case{R"({"name": "x", "wave": "sine", "wave": "saw"})", R"(duplicate key "wave" in object "x")"}}) {
        TempDir dir;
        WriteText(dir.Path() / "build.json", R"({"scenes": ["Splash"]})");
        // The good sound is put ahead of the bad one on purpose for the last check: if clips were
        // added as they are read, it would already be in the library.
        WriteText(dir.Path() / "sounds.json", std::string(R"({"sounds": [{"name": "fine_before"}, )") + c.sound + "]}");
        // Uses Content directly because opening the folder is the step expected to fail.
        engine::Content content(dir.Path());
        std::string error;
        EXPECT_FALSE(content.Open(error)) << c.sound;
        EXPECT_NE(error.find("sounds.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The library is reached through a global accessor, so the name must be one that no other
        // content opened in this process defines.
        EXPECT_EQ(engine::ClipLibrary::Get().Find("fine_before"), nullptr) << c.sound;
    }
}

TEST(Content, BuildSettingsMustBeOfTheirKind) {
    TempDir dir;
    // The string "no" is not read as false. The setting has to be a JSON boolean, and one of the
    // wrong kind fails the opening as a whole, with file and key in the message.
    WriteText(dir.Path() / "build.json", R"({"queriesHitTriggers": "no", "scenes": ["S"]})");
    engine::Content content(dir.Path());
    std::string error;
    EXPECT_FALSE(content.Open(error));
    EXPECT_NE(error.find("build.json: queriesHitTriggers: expected true or false"), std::string::npos) << error;
}

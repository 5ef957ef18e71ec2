/*
 * Runs small text scripts against worlds, most of them built from JSON, and checks both what the
 * scripts read and what they change. RunScript parses the text and runs it with a host whose
 * callback steps the fixture's world, so a frames command is what moves time on within a script. A
 * scene outlives the scripts run on it: a test can run one, look into the world directly, and run
 * another that starts from what the first left. Failures come back as false with a text in error,
 * which the tests compare.
 */
#include <climits>

#include "SceneFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/tools/Inspect.h"
#include "engine/tools/Script.h"
#include "game/flow/LevelManager.h"
#include "game/player/HealthScript.h"

namespace {

// Returns false both when the text does not parse and when the run fails, so a caller can tell the
// two apart only by the text in error. The name given to Parse heads the messages, as in
// t.script:3:. Each call makes a new Script, so line numbers start again at 1 while the world
// keeps its state.
bool RunScript(SceneFixture& s, std::string_view text, std::string& error) {
    engine::Script script;
    if (!script.Parse(text, "t.script", error)) return false;
    engine::Script::Host host{&s.world,
                              SceneFixture::kFrameTime,
                              [&] {
                                  // The step comes first and the quit flag is read after it, so a
                                  // quit asked for during this frame is reported with the same
                                  // frame.
                                  s.world.Frame(SceneFixture::kFrameTime);
                                  return !s.world.QuitRequested();
                              },
                              {}};
    return script.Run(host, error);
}

// B1 and B2 sit at x -100 and 100, so a read through buttons[1] can be told from one through
// buttons[0]. References are written as paths of object names. There is just one LevelManager, and
// the message for LevelManager[1] further down counts on that.
constexpr const char* kScene = R"({"objects": [
  {"name": "Select", "components": [{"type": "LevelManager", "buttons": ["Canvas/B1", "Canvas/B2"],
                                     "LevelSlide02": "Canvas"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "B1", "components": [{"type": "UiRect", "position": [-100, 0]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "B2", "components": [{"type": "UiRect", "position": [100, 0]}, {"type": "Image"}, {"type": "Button"}]}]}
]})";

}  // namespace

// The script writes 2 to the pref, calls LevelCompletionCheck, and only then expects the second
// button to be interactable. The step from buttons[1] to UiRect goes from one component to another
// on the same object, so position.x is B2's 100.
TEST(Script, ReadsPathsThroughReferencesAndLists) {
    SceneFixture s;
    s.Build(kScene);
    std::string error;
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
    )",
                          error))
        << error;
}

TEST(Script, FailedExpectNamesLinePathExpectedAndActual) {
    SceneFixture s;
    s.Build(kScene);
    std::string error;
    EXPECT_FALSE(RunScript(s, "frames 1\n\nexpect LevelManager.levelsUnlocked 5\n", error));
    EXPECT_EQ(error, "t.script:3: expect LevelManager.levelsUnlocked 5 failed: actual 1");
}

TEST(Script, RefusesBadCommandsAndPaths) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is looked for as a part of the error, so only the first two cases also pin the
    // script's name and line. levelsUnlocked holds a number, so call finds no component there and
    // remove finds no object.
    for (auto c : {Case{"jump 3", "t.script:1: unknown command \"jump\""},
                   Case{"frames", "t.script:1: wrong number of words"},
                   Case{"key down Hyper", "unknown key \"Hyper\""},
                   Case{"expect Nothing.x 1", "no component of type \"Nothing\""},
                   Case{"expect LevelManager.buttons[9].interactable true", "index 9 is past the end"},
                   Case{"call LevelManager.Fly", "LevelManager has no operation \"Fly\""},
                   Case{"pointer down @LevelManager.level", "is not an object"},
                   Case{"set LevelManager.buttons 3", "cannot be written"},
                   Case{"expect LevelManager[1].levelsUnlocked 1", "no LevelManager[1]: the scene has 1"},
                   Case{"expect LevelManager[x].levelsUnlocked 1", "bad index"},
                   Case{"expect #Nothing 0", "no component type \"Nothing\""},
                   Case{"expect #LevelManager.enabled true", "has no steps"},
                   Case{"call LevelManager.levelsUnlocked.Fly", "is not a component"},
                   Case{"set LevelManager.levelsUnlocked 1 2", "bad value in set"},
                   Case{"set LevelManager.position 1 x 3", "takes X Y Z as numbers"},
                   Case{"set LevelManager.position 4", "takes X Y Z"},
                   Case{"set LevelManager.position.y 1 2 3", "takes a number"},
                   Case{"expect LevelManager.position 1 2 x", "takes X Y Z as numbers"},
                   Case{"remove", "wrong number of words"},
                   Case{"remove Nothing", "remove Nothing: no component of type \"Nothing\""},
                   Case{"remove LevelManager.levelsUnlocked", "is not an object"},
                   Case{"remove LevelManager.LevelSlide02.Nothing", "has no \"Nothing\""},
                   Case{"remove LevelManager extra", "remove takes one PATH"}}) {
        // A new scene for each case keeps a script that gets part of the way from changing what
        // the next case meets.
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
    // The listener holds clicks by reference, so it may only fire while this test's local is
    // alive, as it is during the run below.
    s.world.Find("B1")->Get<engine::Button>()->listeners.push_back([&] { ++clicks; });
    std::string error;
    // The frame between down and up lets the world see the press and the release apart, and the
    // last frame lets the release take effect before clicks is read. The numbers after the element
    // on the release do not stop it from counting as one click.
    ASSERT_TRUE(RunScript(
        s, "pointer down @LevelManager.buttons[0]\nframes 1\npointer up @LevelManager.buttons[0] 5 5\nframes 1\n",
        error))
        << error;
    EXPECT_EQ(clicks, 1);
}

TEST(Script, MovingThePointerMovesTheMouseAxes) {
    SceneFixture s;
    std::string error;
    // The first move and its frame set the starting point. The second frame's motion is then 150 -
    // 100 = 50 across and 120 - 100 = 20 down the screen, which Look gives as -20. No further
    // frame runs before the read.
    ASSERT_TRUE(RunScript(s, "pointer move 100 100\nframes 1\npointer move 150 120\nframes 1\n", error)) << error;
    const engine::Vec2 look = s.world.Module<engine::Input>().ActionVector(engine::Action::Look);
    EXPECT_FLOAT_EQ(look.x, 50);
    EXPECT_FLOAT_EQ(look.y, -20) << "y grows downward on the screen";
}

// The components are made in the order B, C, D, A, which gives them indexes 0 to 3; C counts
// although its object is not shown. Damage of 30 takes D from 100 to 70. Removing B leaves the
// count at 4 until a frame has run. Then the rest move down by one, C to 0 and D to 1, which is
// why index 1 reads 70 at the end. An index taken before a removal therefore names another
// component after it.
TEST(Script, ReachesEachComponentOfATypeInCreationOrder) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "A"},
      {"name": "B", "components": [{"type": "HealthScript"}]},
      {"name": "C", "shown": false, "components": [{"type": "HealthScript"}]},
      {"name": "D", "components": [{"type": "HealthScript"}]}]})");
    // Added last to the first object: creation order, not the order of the objects.
    s.world.Find("A")->Add<game::HealthScript>();
    std::string error;
    ASSERT_TRUE(RunScript(s, R"(
        expect #HealthScript 4
        expect #LevelManager 0
        expect HealthScript.path "B"
        expect HealthScript[0].path "B"
        expect HealthScript[1].path "C"
        expect HealthScript[3].path "A"
        call HealthScript[2].ApplyDamage 30
        expect HealthScript[2].health 70
        expect HealthScript[0].health 100
        set HealthScript[3].health 55
        expect HealthScript[3].health 55
        set HealthScript[3].position 1 2 3
        expect HealthScript[3].position 1 2 3
        expect HealthScript[3].position.y 2
        remove HealthScript[0]
        expect #HealthScript 4
        frames 1
        expect #HealthScript 3
        expect HealthScript[0].path "C"
        expect HealthScript[1].health 70
    )",
                          error))
        << error;
    EXPECT_EQ(s.world.Find("B"), nullptr);
}

TEST(Script, RemovesTheObjectAReferenceNamesAsTheGameDoes) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Player", "components": [{"type": "HealthScript", "deathScreen": "Canvas/Death"}]},
      {"name": "Canvas", "children": [{"name": "Death", "children": [{"name": "Text"}]}]}]})");
    std::string error;
    // Right after remove the object is still there and shown. The frame carries the removal out,
    // and from then on the reference reads as null.
    ASSERT_TRUE(RunScript(s,
                          "remove HealthScript.deathScreen\nexpect HealthScript.deathScreen.shown true\nframes 1\n"
                          "expect HealthScript.deathScreen null\n",
                          error))
        << error;
    EXPECT_EQ(s.world.Find("Death"), nullptr);
    EXPECT_EQ(s.world.Find("Text"), nullptr) << "its children go with it";
    EXPECT_NE(s.world.Find("Canvas"), nullptr);
    // The scene gives deathCam no object, so there is nothing to remove, and that is an error
    // rather than a silent success.
    EXPECT_FALSE(RunScript(s, "remove HealthScript.deathCam\n", error));
    EXPECT_EQ(error, "t.script:1: remove HealthScript.deathCam: \"HealthScript.deathCam\" is null");
}

TEST(Script, SetsIntegerFieldsAcrossTheirWholeRange) {
    struct Case {
        const char* value;
        bool ok;
        int expected;
    };
    // The accepted range ends exactly at INT_MIN and INT_MAX, and one step past either is refused,
    // not wrapped or clamped. 1e10 is whole but too large, 1.5 is in range but not whole, and the
    // quoted 7 is text.
    for (auto c : {Case{"-2147483648", true, INT_MIN},
                   {"2147483647", true, INT_MAX},
                   {"0", true, 0},
                   {"-2147483649", false, 1},
                   {"2147483648", false, 1},
                   {"1e10", false, 1},
                   {"1.5", false, 1},
                   {"\"7\"", false, 1},
                   {"true", false, 1},
                   {"null", false, 1}}) {
        SceneFixture s;
        s.Build(kScene);
        std::string error;
        // Starting from 1 shows that a refused set leaves the field alone: the refused cases
        // expect 1 afterwards.
        ASSERT_TRUE(RunScript(s, "set LevelManager.levelsUnlocked 1", error)) << error;
        EXPECT_EQ(RunScript(s, std::string("set LevelManager.levelsUnlocked ") + c.value, error), c.ok)
            << c.value << ": " << error;
        if (!c.ok) { EXPECT_NE(error.find("cannot take"), std::string::npos) << c.value << ": " << error; }
        engine::Value v;
        ASSERT_TRUE(engine::ReadPath(s.world, "LevelManager.levelsUnlocked", v, error)) << error;
        // The number comes back as a double, which holds each 32-bit int exactly, so no tolerance
        // is needed. std::get throws if the value is of another kind.
        EXPECT_EQ(std::get<double>(v.v), double(c.expected)) << c.value;
    }
}

TEST(Script, PlacesThePlayerOfEitherSetupWithItsCapsule) {
    struct Case {
        const char* setup;
        const char* components;
    };
    // The components text is put in right after the CharacterController's comma, so it must be
    // whole objects joined by commas, with no comma at its end.
    for (auto c : {Case{"FirstPersonController", R"({"type": "FirstPersonController"})"},
                   Case{"PlayerMovement", R"({"type": "PlayerMovement"}, {"type": "PlayerLook"})"}}) {
        SceneFixture s;
        // The ground box is 1 high and centred at y -0.5, so its top is at 0. It reaches 50 to
        // each side, which keeps the target at x 20, z -7 above it.
        s.Build(std::string(R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
          {"name": "PLAYER", "tag": "Player", "position": [0, 1.05, 0], "components": [
             {"type": "CharacterController"}, )") +
                c.components + "]}]}");
        std::string error;
        // The set commands come after the last frame of this script, so nothing steps the world
        // between placing the player and casting the ray.
        ASSERT_TRUE(RunScript(
            s, std::string("frames 3\nset ") + c.setup + ".position 20 1.05 -7\nset " + c.setup + ".rotation.y 90\n",
            error))
            << c.setup << ": " << error;
        // The capsule is there before any frame has run: a ray from above meets it.
        engine::RaycastHit hit;
        auto* controller = s.world.Find("PLAYER")->Get<engine::CharacterController>();
        ASSERT_TRUE(s.world.Module<engine::PhysicsWorld>().Raycast({20, 10, -7}, {0, -1, 0}, hit)) << c.setup;
        EXPECT_EQ(hit.collider, controller) << c.setup;
        // Three frames run in the new place, so a controller that wrote back an old position or
        // yaw would fail here. The velocity is set after those frames and read before another one,
        // so movement cannot alter it in between.
        ASSERT_TRUE(RunScript(s,
                              std::string("frames 3\nexpect ") + c.setup + ".position.x 20\nexpect " + c.setup +
                                  ".position.z -7\nexpect " + c.setup + ".rotation.y 90\n" +
                                  "set CharacterController.velocity 1 2 3\nexpect CharacterController.velocity 1 2 3\n",
                              error))
            << c.setup << ": " << error;
        ASSERT_TRUE(s.world.Module<engine::PhysicsWorld>().Raycast({20, 10, -7}, {0, -1, 0}, hit)) << c.setup;
        EXPECT_EQ(hit.collider, controller) << c.setup << ": it stays where it was put";
    }
}

/*
 * Checks how animation controllers are read from JSON, shared between animators and played, and
 * how mistakes in them are reported. The tests put their files into a temporary folder and give it
 * to SceneFixture as the content folder, so a file has to be written before the scene naming it is
 * built. Good scenes go through the fixture's Build, while refused ones call BuildFromText
 * directly to look at the error. The last test needs no scene: it compares prepared rotation
 * tracks with plainly interpolated Euler angles.
 */
#include "SceneFixture.h"
#include "engine/anim/Animator.h"

namespace {

// Walk stands first in the list, so an animator that starts in Idle has followed "defaultState"
// and not the order of the states. Its leg turns from 0 to 30 degrees over one second, and no
// transition leads back to Idle.
constexpr const char* kController = R"({
  "parameters": [{"name": "Walk"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Walk", "length": 1, "loop": true,
     "tracks": [{"part": "Leg", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [30, 0, 0]}]}]},
    {"name": "Idle"}],
  "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk"}]}]})";

// A scene of objects named `names`, each with a leg and an animator naming the controller.
std::string Scene(std::initializer_list<const char*> names, const char* controller = "animations/walk.json") {
    // The text ends in "[" before the first object and in "}" after each one, so the test on the
    // last character puts commas between objects only: "A", "B" gives {A},{B}. Names and path go
    // in unescaped and must hold no quotes.
    std::string text = R"({"objects": [)";
    for (const char* name : names) {
        if (text.back() == '}') text += ",";
        text += std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Animator", "controller": ")" +
                controller + R"("}], "children": [{"name": "Leg"}]})";
    }
    return text + "]}";
}

// Declared before the SceneFixture in each test, so the folder is removed only after the fixture
// that reads from it is gone.
struct ControllerFolder {
    TempDir dir;
    void Write(const std::string& text, const char* file = "animations/walk.json") {
        // The file name may carry subfolders, as "templates/t.json" does, and these must exist
        // before the file can be written.
        std::filesystem::create_directories((dir.Path() / file).parent_path());
        WriteText(dir.Path() / file, text);
    }
};

}  // namespace

TEST(AnimController, IsReadOnceAndSharedByEveryAnimatorThatNamesIt) {
    ControllerFolder folder;
    folder.Write(kController);
    SceneFixture s(folder.dir.Path());
    s.Build(Scene({"A", "B"}));
    auto* a = s.world.Find("A")->Get<engine::Animator>();
    auto* b = s.world.Find("B")->Get<engine::Animator>();
    ASSERT_TRUE(a->controller.desc);
    EXPECT_EQ(a->controller.desc, b->controller.desc);
    EXPECT_EQ(a->state, "Idle") << "the controller's default state";

    // Each animator plays with its own values and parts.
    a->SetBool("Walk", true);
    // One frame takes the transition and leaves Walk at its start; the other 30 make 0.5 s, half
    // of the clip, so the leg stands at 15 of its 30 degrees.
    s.Frames(31);
    EXPECT_EQ(a->state, "Walk");
    EXPECT_EQ(b->state, "Idle");
    EXPECT_NEAR(engine::Angle(s.world.Find("A")->Child("Leg")->localRotation, engine::Quat()), 15, 0.3f);
    EXPECT_FALSE(b->GetBool("Walk"));

    // Copies of a template share it too.
    folder.Write(R"({"name": "T", "components": [{"type": "Animator", "controller": "animations/walk.json"}],
                     "children": [{"name": "Leg"}]})",
                 "templates/t.json");
    // The template is named twice in one scene, so sharing is checked between its copies as well
    // as with the animators built earlier.
    s.Build(
        R"({"objects": [{"name": "Pen", "children": [{"template": "templates/t.json"}, {"template": "templates/t.json"}]}]})");
    for (engine::Object* copy : s.world.Find("Pen")->Children())
        EXPECT_EQ(copy->Get<engine::Animator>()->controller.desc, a->controller.desc);

    // Read once: a later scene gets the same controller though the file has changed since.
    folder.Write("not a controller");
    s.Build(Scene({"C"}));
    EXPECT_EQ(s.world.Find("C")->Get<engine::Animator>()->controller.desc, a->controller.desc);
}

TEST(AnimController, ABadFileIsRefusedNamingTheFileTheStateAndTheKey) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each text holds one mistake, and the expected message leads to it: the file, then the state
    // or transition, then the key with its indices. In the case with key times 0.5 and 0.2, for
    // example, the second key is the one blamed, as position[1].
    const Case cases[] = {
        {"{\"states\": [", "walk.json: JSON syntax error"},
        {R"({"stats": []})", "walk.json: unknown key \"stats\""},
        {R"({"states": [{"name": "Walk", "length": "long"}]})",
         "walk.json: state \"Walk\": key \"length\": expected a number, found \"long\""},
        {R"({"states": [{"name": "Walk", "tracks": [{"part": "Leg", "rotation": [{"time": 0, "value": [1, 2]}]}]}]})",
         "walk.json: state \"Walk\": key \"tracks[0].rotation[0].value\": expected [x, y, z]"},
        {R"({"states": [{"name": "Walk", "tracks": [{"part": "Leg",
              "position": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 1, 0]}]}]}]})",
         "walk.json: state \"Walk\": key \"tracks[0].position[1].time\": keys must go forward in time"},
        {R"({"states": [{"name": "Walk", "tracks": [{"rotation": []}]}]})",
         "walk.json: state \"Walk\": key \"tracks[0].part\": a track needs the name of a part"},
        {R"({"states": [{"name": "Walk"}, {"name": "Walk"}]})", "walk.json: state \"Walk\": named twice"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Fly"}]})",
         "walk.json: transition \"Idle\" -> \"Fly\": key \"to\": no state named \"Fly\""},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "Run"}]}]})",
         "walk.json: transition \"Any\" -> \"Idle\": key \"conditions[0].parameter\": no parameter named \"Run\""},
        {R"({"states": [{"name": "Idle"}], "defaultState": "Sleep"})",
         "walk.json: key \"defaultState\": no state named \"Sleep\""},
        // Loaded, but wrong for the object that names it.
        {R"({"states": [{"name": "Walk", "events": [{"time": 0.1, "operation": "Step"}]}]})",
         "field \"Animator.controller\": animations/walk.json: state \"Walk\": events[0]: no component here has an "
         "operation \"Step\""},
        {R"({"states": [{"name": "Walk", "tracks": [{"part": "Tail"}]}]})",
         "field \"Animator.controller\": animations/walk.json: state \"Walk\": tracks[0]: no part \"Tail\" "
         "below \"A\""},
    };
    // The cases all use the same path, and a controller is read only once, so each gets its own
    // folder and fixture; otherwise a case could meet the file of the one before.
    for (const auto& [text, expected] : cases) {
        ControllerFolder folder;
        folder.Write(text);
        SceneFixture s(folder.dir.Path());
        std::vector<engine::Object*> roots;
        std::string error;
        // BuildFromText is called directly because the fixture's Build fails the test when a scene
        // is refused, which is the outcome wanted here.
        EXPECT_FALSE(s.content.BuildFromText(s.world, Scene({"A"}), "test.json", roots, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // Position 0 means the message starts with the scene and the object, so the reader learns
        // who named the controller as well as what is wrong in it.
        EXPECT_EQ(error.find("test.json: object \"A\""), 0u) << error;
    }
}

TEST(AnimController, PathsStayInsideTheContentFolder) {
    ControllerFolder folder;
    SceneFixture s(folder.dir.Path());
    struct Case {
        const char* path;
        const char* expected;
    };
    // Nothing is written to the folder. The first two paths are refused for their form, and only
    // the third gets as far as a failed read. Naming Case on the first element gives the whole
    // list its type.
    for (auto [path, expected] : {Case{"../walk.json", "must be relative to the content folder"},
                                  {"/etc/passwd", "must be relative to the content folder"},
                                  {"animations/none.json", "none.json: cannot read"}}) {
        std::vector<engine::Object*> roots;
        std::string error;
        EXPECT_FALSE(s.content.BuildFromText(s.world, Scene({"A"}, path), "test.json", roots, error)) << path;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find("test.json: object \"A\": field \"Animator.controller\": "), 0u) << error;
    }
}

TEST(AnimController, ParametersKeepTheirIndexWhoeverAsksFirst) {
    ControllerFolder folder;
    folder.Write(kController);
    SceneFixture s(folder.dir.Path());
    std::vector<engine::Object*> roots;
    std::string error;
    // Built by hand because the test needs the root itself: the object starts hidden, and the
    // index is asked for between Commit and SetShown.
    ASSERT_TRUE(s.content.BuildFromText(s.world, R"({"objects": [{"name": "A", "shown": false, "components": [
      {"type": "Animator", "controller": "animations/walk.json", "parameters": [{"name": "Own"}]}],
      "children": [{"name": "Leg"}]}]})",
                                        "test.json", roots, error))
        << error;
    s.world.Commit(*roots[0]);
    engine::Object& o = *roots[0];
    auto* a = o.Get<engine::Animator>();
    // The animator's own list holds "Own" at 0 and the controller's "Walk" follows at 1. The index
    // must already count the controller's parameters here, or a caller that keeps it would set the
    // wrong one later.
    const int before = a->ParameterId("Walk");  // asked before the animator is created
    EXPECT_EQ(before, 1) << "after the animator's own";
    o.SetShown(true);
    EXPECT_EQ(a->ParameterId("Walk"), before);
    EXPECT_EQ(a->ParameterId("Own"), 0);
    EXPECT_EQ(a->ParameterId("Run"), -1);
    // Sets by the index taken before creation, so reaching Walk proves that the number still means
    // the same parameter.
    a->SetBool(before, true);
    s.Frames(2);
    EXPECT_EQ(a->state, "Walk");
}

namespace {
// How far apart two rotations are, as the largest difference of their components (either sign).
float TurnBetween(engine::Quat a, engine::Quat b) {
    // A quaternion and its negative are the same rotation. For (0, 0, 0, 1) and (0, 0, 0, -1) the
    // dot product is -1, so b is flipped and the difference is 0 instead of 2.
    if (engine::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
}
}  // namespace

// The prepared rotations play the same turn as the Euler angles interpolated, wherever a slerp
// would part from them (several angles changing, a turn past 180) or a key changed since.
TEST(AnimController, PreparedRotationsTurnAsTheAnglesDo) {
    // In "past 180" the angles pass heading 135 halfway, while a slerp would take the short way
    // round and pass -45. "heading only" goes 320 degrees from -170 to 150, also the long way.
    struct Case {
        const char* what;
        engine::Vec3 a, b;
    } cases[] = {
        {"one angle", {0, 0, 0}, {40, 0, 0}},        {"one angle, the others held", {10, 30, -20}, {-35, 30, -20}},
        {"heading only", {5, -170, 0}, {5, 150, 0}}, {"two angles", {0, 0, 0}, {40, 60, 0}},
        {"past 180", {0, 0, 0}, {0, 270, 0}},        {"no turn", {12, 12, 12}, {12, 12, 12}},
    };
    for (const Case& c : cases) {
        engine::AnimTrack track;
        // The last key returns to the first value, so each case is tried in both directions, over
        // spans of different length: 1 s there and 0.5 s back.
        track.rotation = {{0.5f, c.a}, {1.5f, c.b}, {2.0f, c.a}};
        track.Prepare();
        // The times take in the keys themselves, points between them, and one before the first key
        // and one after the last, where no interpolation is left to do.
        for (float t : {0.0f, 0.5f, 0.7f, 1.0f, 1.49f, 1.5f, 1.8f, 2.0f, 3.0f}) {
            const engine::Quat want = engine::Quat::Euler(engine::SampleKeys(track.rotation, t, {}));
            EXPECT_LT(TurnBetween(engine::SampleRotation(track, t), want), 1e-4f) << c.what << " at " << t;
        }
        // Prepare is not called again, so sampling must notice that the stored turn no longer fits
        // the key. At 1.0, halfway between the first two keys, "one angle" now has to give heading
        // 45 and not pitch 20.
        track.rotation[1].value = {0, 90, 0};  // changed after it was prepared
        const engine::Quat want = engine::Quat::Euler(engine::SampleKeys(track.rotation, 1.0f, {}));
        EXPECT_LT(TurnBetween(engine::SampleRotation(track, 1.0f), want), 1e-4f) << c.what << ", changed";
    }
}

/*
 * Checks the animator in two parts: the state machine with its clip events, on a creature put
 * together in code, and the tracks that pose body parts, on a creature built from scene text.
 * Parameters set by a test are acted on in the next frame, so the tests run one frame to enter a
 * state and count time from there. Events reach a listening component on the animator's own
 * object, and poses are read back from the local position and rotation of the parts.
 */
#include "SceneFixture.h"
#include "engine/anim/Animator.h"

namespace {

// Counts the clip events that reach it.
class Listener : public engine::Component {
public:
    static constexpr const char* kType = "Listener";
    std::string_view TypeName() const override { return kType; }
    // The clip events in MakeDino call these operations by name, so the strings here and there
    // must match.
    void Describe(engine::Fields& f) override {
        f.Operation("Step", &Listener::Step);
        f.Operation("Bite", &Listener::Bite);
    }
    void Step() { ++steps; }
    void Bite() { ++bites; }
    int steps = 0, bites = 0;
};

// The returned reference belongs to the object in the fixture's world and is valid only as long as
// that is.
engine::Animator& MakeDino(SceneFixture& s) {
    engine::Object& o = s.Object("Dino");
    auto& a = o.Add<engine::Animator>();
    a.parameters = {{"Walk", engine::ParameterKind::Bool, false}, {"Attack", engine::ParameterKind::Trigger, false}};
    // No default state is named, and the tests expect to begin in Idle, the first of the list.
    // Attack is the one state that does not loop, so it can come to an end.
    a.states = {{"Idle", 1, 1, true, {}},
                {"Walk", 0.5f, 1, true, {{0.25f, "Step"}}},
                {"Attack", 1, 1, false, {{0.5f, "Bite"}}}};
    // "Any" lets Attack start from whichever state is playing. The way back from Attack has no
    // condition and depends on its exit time alone.
    a.transitions = {{"Idle", "Walk", {{"Walk", engine::ConditionMode::If}}, false, 1, 0},
                     {"Walk", "Idle", {{"Walk", engine::ConditionMode::IfNot}}, false, 1, 0},
                     {"Any", "Attack", {{"Attack", engine::ConditionMode::If}}, false, 1, 0},
                     {"Attack", "Idle", {}, true, 1, 0}};
    a.OnCreate();  // the lists were set after creation, as a scene file sets them before
    o.Add<Listener>();
    return a;
}

}  // namespace

TEST(Animator, BoolsMoveBetweenStates) {
    SceneFixture s;
    auto& a = MakeDino(s);
    EXPECT_EQ(a.state, "Idle");
    a.SetBool("Walk", true);
    // The transitions have a duration of 0, so a single frame is enough to be in the new state.
    s.Frames(1);
    EXPECT_EQ(a.state, "Walk");
    a.SetBool("Walk", false);
    s.Frames(1);
    EXPECT_EQ(a.state, "Idle");
}

TEST(Animator, TriggerFiresOnceAndExitTimeReturns) {
    SceneFixture s;
    auto& a = MakeDino(s);
    auto* ears = a.GetObject().Get<Listener>();
    a.SetTrigger("Attack");
    s.Frames(1);
    EXPECT_EQ(a.state, "Attack");
    EXPECT_FALSE(a.GetBool("Attack")) << "the transition took the trigger";
    // 54 frames into a clip of one second: past the bite in its middle but short of the end. The
    // 0.2 s further down bring it to about 1.1 s, beyond the exit time.
    s.Seconds(0.9);
    EXPECT_EQ(a.state, "Attack") << "no re-entry from the any-state transition";
    EXPECT_EQ(ears->bites, 1);
    s.Seconds(0.2);
    EXPECT_EQ(a.state, "Idle") << "left at its exit time";
}

TEST(Animator, LoopingClipEventsFireEveryRound) {
    SceneFixture s;
    auto& a = MakeDino(s);
    a.SetBool("Walk", true);
    s.Frames(1);
    // Two seconds hold four rounds of 0.5 s. They end between one step and the next, so rounding
    // in the frame times cannot change the count.
    s.Seconds(2.0);
    EXPECT_EQ(a.GetObject().Get<Listener>()->steps, 4) << "a 0.5 s walk cycle steps once a round";
}

TEST(Animator, UnknownNamesAreIgnored) {
    SceneFixture s;
    auto& a = MakeDino(s);
    EXPECT_EQ(a.ParameterId("Run"), -1);
    a.SetBool("Run", true);
    a.SetTrigger("Nope");
    a.Play("Flying");
    // A frame has to run, because a wrongly accepted name would change the state only then.
    s.Frames(1);
    EXPECT_EQ(a.state, "Idle");
}

namespace {

// A creature with two legs; Idle keys the right leg, Walk the left one (position and rotation).
constexpr const char* kLegs = R"({"objects": [{"name": "Dino", "components": [{"type": "Animator",
  "parameters": [{"name": "Walk"}],
  "states": [
    {"name": "Idle", "loop": true, "tracks": [{"part": "LegR", "rotation": [{"time": 0, "value": [10, 0, 0]}]}]},
    {"name": "Walk", "length": 1, "loop": true, "tracks": [{"part": "Body/LegL",
      "position": [{"time": 0, "value": [-1, 0, 0]}, {"time": 1, "value": [-1, 1, 0]}],
      "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [40, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk"}], "duration": %DURATION%},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}], "duration": %DURATION%}]}],
  "children": [{"name": "Body", "children": [
    {"name": "LegL", "position": [-1, 0, 0], "rotation": [0, 5, 0]},
    {"name": "LegR", "position": [1, 0, 0]}]}]}]})";

// Fills in both transitions. The 10 is the length of the placeholder, and the loop ends because
// the number put in does not contain it: 0.5 becomes "0.500000", which JSON accepts.
std::string Legs(float duration) {
    std::string text = kLegs;
    for (std::size_t at; (at = text.find("%DURATION%")) != std::string::npos;)
        text.replace(at, 10, std::to_string(duration));
    return text;
}

// The pitch of a part, in degrees, when it turns about x only.
float Pitch(const engine::Object& o) { return engine::Angle(o.localRotation, engine::Quat()); }

}  // namespace

TEST(AnimatorTracks, KeysInterpolateAndLoopWithTheState) {
    SceneFixture s;
    s.Build(Legs(0));
    auto* a = s.world.Find("Dino")->Get<engine::Animator>();
    // Found by its bare name although it lies below Body, while the track names it by the path
    // "Body/LegL"; both must lead to the same object.
    engine::Object& leg = *engine::FindPart(a->GetObject(), "LegL");
    a->SetBool("Walk", true);
    s.Frames(1);  // into Walk, at its start
    struct Case {
        int frames;
        float pitch, y;
    };
    // Frames from the start of Walk: 15 = 0.25 s, 45 = 0.75 s, 75 = 1.25 s (the second round).
    for (auto [frames, pitch, y] : {Case{15, 20, 0.25f}, {30, 20, 0.75f}, {30, 20, 0.25f}}) {
        // The frame counts add up over the cases. At 0.75 s the leg is halfway back from 40 to 0
        // degrees, so 20 again, while the height is still rising and stands at 0.75; at 1.25 s
        // both match 0.25 s.
        s.Frames(frames);
        EXPECT_NEAR(Pitch(leg), pitch, 0.2f) << "at " << a->stateTime << " s";
        EXPECT_NEAR(leg.localPosition.y, y, 1e-3f) << "at " << a->stateTime << " s";
        EXPECT_NEAR(leg.localPosition.x, -1, 1e-5f);
    }
}

TEST(AnimatorTracks, TransitionsBlendFromThePoseTheyLeaveAndUnkeyedPartsRest) {
    SceneFixture s;
    s.Build(Legs(0.5f));
    auto* a = s.world.Find("Dino")->Get<engine::Animator>();
    engine::Object& left = *engine::FindPart(a->GetObject(), "LegL");
    engine::Object& right = *engine::FindPart(a->GetObject(), "LegR");
    // Must stay equal to the rotation that kLegs gives LegL, which is the pose the leg returns to
    // when no track keys it.
    const engine::Quat leftRest = engine::Quat::Euler(0, 5, 0);
    s.Frames(1);
    EXPECT_NEAR(Pitch(right), 10, 0.1f) << "Idle keys the right leg from its first frame";
    EXPECT_LT(engine::Angle(left.localRotation, leftRest), 0.1f) << "the left leg rests in Idle";

    a->SetBool("Walk", true);
    s.Frames(1);
    ASSERT_EQ(a->state, "Walk");
    // The blend lasts 0.5 s, or 30 frames. After 15 the right leg is halfway from Idle's 10
    // degrees to its rest at 0, hence 5.
    s.Frames(15);  // half the blend, a quarter into Walk: the clip's pose is 20 degrees
    EXPECT_NEAR(Pitch(right), 5, 0.2f) << "halfway back to its rest pose";
    const float halfway = engine::Angle(left.localRotation,
                                        engine::Slerp(leftRest, engine::Quat::Euler(20, 0, 0), 0.5f));
    EXPECT_LT(halfway, 0.3f) << "halfway from its rest to the clip's pose";
    // Now 0.5 s into Walk: the blend has just ended and the clip is at its middle key of 40
    // degrees.
    s.Frames(15);
    EXPECT_NEAR(Pitch(right), 0, 0.1f);
    EXPECT_NEAR(Pitch(left), 40, 0.2f) << "the blend is over: the clip's pose alone";

    // Leaving mid-swing blends from where the leg is, back to its rest.
    a->SetBool("Walk", false);
    s.Frames(1);
    ASSERT_EQ(a->state, "Idle");
    // Copied one frame after leaving Walk, when the new blend has barely begun. The last check of
    // the test uses it to show that the leg did not snap to its rest.
    const engine::Quat from = left.localRotation;
    s.Frames(30);
    EXPECT_LT(engine::Angle(left.localRotation, leftRest), 0.1f);
    EXPECT_NEAR(left.localPosition.x, -1, 1e-5f);
    EXPECT_NEAR(left.localPosition.y, 0, 1e-5f) << "the rest position, not the last key";
    EXPECT_GT(engine::Angle(from, leftRest), 30) << "the blend started from the swung leg";
}

TEST(AnimatorTracks, APartThatIsNotThereIsRefusedAtLoad) {
    SceneFixture s;
    std::string text = Legs(0);
    // The 11 characters include the quotes. The quoted path occurs only in the track, so the
    // creature keeps its LegL and only the reference to it breaks.
    text.replace(text.find("\"Body/LegL\""), 11, "\"Body/Tail\"");
    std::vector<engine::Object*> roots;
    std::string error;
    EXPECT_FALSE(s.content.BuildFromText(s.world, text, "test.json", roots, error));
    // states[1] is Walk, the second state of kLegs, and tracks[0] its single track.
    EXPECT_NE(error.find("test.json: object \"Dino\": field \"Animator.states[1].tracks[0].part\""), std::string::npos)
        << error;
    EXPECT_NE(error.find("state \"Walk\": no part \"Body/Tail\" below \"Dino\""), std::string::npos) << error;
}

#include "SceneFixture.h"
#include "engine/anim/Animator.h"

namespace {

// Counts the clip events that reach it.
class Listener : public engine::Component {
public:
    static constexpr const char* kType = "Listener";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override {
        f.Operation("Step", &Listener::Step);
        f.Operation("Bite", &Listener::Bite);
    }
    void Step() { ++steps; }
    void Bite() { ++bites; }
    int steps = 0, bites = 0;
};

engine::Animator& MakeDino(SceneFixture& s) {
    engine::Object& o = s.Object("Dino");
    auto& a = o.Add<engine::Animator>();
    a.parameters = {{"Walk", engine::ParameterKind::Bool, false}, {"Attack", engine::ParameterKind::Trigger, false}};
    a.states = {{"Idle", 1, 1, true, {}},
                {"Walk", 0.5f, 1, true, {{0.25f, "Step"}}},
                {"Attack", 1, 1, false, {{0.5f, "Bite"}}}};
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
    s.Frames(1);
    EXPECT_EQ(a.state, "Idle");
}

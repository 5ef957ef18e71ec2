/*
 * Checks how a world runs over time: the order of hooks, physics steps, scaled game time,
 * sequences and delayed calls, removal, lookup and transforms. Most tests put Probe components on
 * objects, advance the world by frames and compare the journal or the counters. The fixture's
 * frame lasts a sixtieth of a second, so frame counts stand for times: 60 frames are one second.
 * Where a journal is used it is shared by the probes and has to outlive the world.
 */
#include <string>
#include <vector>

#include "SceneFixture.h"

using engine::Object;
using engine::Seconds;
using engine::Sequence;

namespace {

// Records the hooks it receives, in order, into a shared journal.
class Probe : public engine::Component {
public:
    static constexpr const char* kType = "Probe";
    std::string_view TypeName() const override { return kType; }
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string id = "p")
        : log(journal), tag(std::move(id)) {}
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnBegin() override { Note("begin"); }
    // Counted but kept out of the journal, since the number of steps in a frame varies and would
    // upset the expected order.
    void OnStep() override { ++steps; }
    void OnFrame() override {
        ++frames;
        Note("frame");
    }
    void OnAfterFrame() override { Note("after"); }
    void OnRemove() override { Note("remove"); }

    // Shows by its count how far it has got: 1 at the start, 2 after the first wait, 3 after the
    // second. The caller's counter must outlive the sequence, which writes through the pointer
    // after each wait.
    Sequence Waits(double s, int* done) {
        ++*done;
        co_await Seconds(s);
        ++*done;
        co_await Seconds(s);
        ++*done;
    }

    std::vector<std::string>* log;
    std::string tag;
    int steps = 0, frames = 0;

private:
    void Note(const char* what) {
        // A probe made without a journal still counts its steps and frames.
        if (log) log->push_back(tag + ":" + what);
    }
};

// Leaves out entries that contain the text anywhere, the tag before the colon included.
std::vector<std::string> Without(const std::vector<std::string>& all, std::string_view what) {
    std::vector<std::string> out;
    for (auto& s : all)
        if (s.find(what) == std::string::npos) out.push_back(s);
    return out;
}

}  // namespace

TEST(World, HooksRunInFrameOrder) {
    std::vector<std::string> log;  // outlives the world, whose removal calls still write to it
    SceneFixture s;
    s.Object("a").Add<Probe>(&log, "a");
    s.Object("b").Add<Probe>(&log, "b");
    // No frame has run yet: adding a component to a shown object creates and enables it inside the
    // call.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enabled", "b:create", "b:enabled"}));
    log.clear();
    s.Frames(2);
    // One hook runs for both components before the next hook starts, and begin comes only in the
    // first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "b:begin", "a:frame", "b:frame", "a:after", "b:after",
                                             "a:frame", "b:frame", "a:after", "b:after"}));
}

TEST(World, HiddenObjectInitialisesWhenFirstShown) {
    std::vector<std::string> log;  // outlives the world, whose removal calls still write to it
    SceneFixture s;
    Object& parent = s.Object("parent");
    parent.SetShown(false);
    Object& child = s.Object("child", &parent);
    auto& p = child.Add<Probe>(&log);
    s.Frames(3);
    EXPECT_TRUE(log.empty()) << "a hidden weapon initialises only when first shown";
    EXPECT_FALSE(child.Shown());
    parent.SetShown(true);
    s.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enabled", "p:begin", "p:frame", "p:after"}));
    log.clear();
    // Both calls act at once, with no frame between them, so the journal gets its two entries and
    // the frame count stays at 1.
    parent.SetShown(false);
    parent.SetShown(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disabled", "p:enabled"})) << "created and begun only once";
    EXPECT_EQ(p.frames, 1);
}

TEST(World, SwitchedOffComponentIsCreatedButNotRun) {
    std::vector<std::string> log;  // outlives the world, whose removal calls still write to it
    SceneFixture s;
    Object& o = s.Object("o");
    o.SetShown(false);
    auto& p = o.Add<Probe>(&log);
    p.SetEnabled(false);
    o.SetShown(true);
    s.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"p:create"}));
    p.SetEnabled(true);
    s.Frames(1);
    EXPECT_EQ(Without(log, "after"), (std::vector<std::string>{"p:create", "p:enabled", "p:begin", "p:frame"}));
}

TEST(World, PhysicsStepsFollowGameTime) {
    struct Case {
        double step;
        float scale;
        int frames;
        int steps;
    };
    // Sixty frames are one second, and 1 / 0.02 = 50 steps. A scale of 0.5 halves that to 25 and a
    // scale of 0 gives none; in the third case half a second at 0.01 makes 50 again.
    for (auto c : {Case{0.02, 1, 60, 50}, Case{0.02, 0, 60, 0}, Case{0.01, 1, 30, 50}, Case{0.02, 0.5f, 60, 25}}) {
        SceneFixture s;
        s.world.SetPhysicsStep(c.step);
        s.world.SetTimeScale(c.scale);
        auto& p = s.Make<Probe>();
        s.Frames(c.frames);
        EXPECT_EQ(p.steps, c.steps) << "step " << c.step << " scale " << c.scale;
    }
}

// Whatever the step, the longest frame or the time scale, a frame runs a bounded number of steps;
// game time goes on all the same.
TEST(World, PhysicsStepsAFrameAreCapped) {
    using engine::kMaxPhysicsStepsPerFrame;
    struct Case {
        double step, maxFrame;
        float scale;
        double frame;
        long steps;
    };
    // A third of a second holds 16.67 steps of 0.02, so 16 whole ones run. Ten seconds at 1e-4
    // would ask for 100000 steps, and a scale of 1000 for about 16667; both stop at the cap.
    for (auto c : {Case{0.02, 1.0 / 3.0, 1, 1.0 / 3.0, 16}, Case{1e-4, 10, 1, 10, kMaxPhysicsStepsPerFrame},
                   Case{0.02, 1.0 / 3.0, 1000, 1.0 / 3.0, kMaxPhysicsStepsPerFrame}}) {
        engine::World w({.physicsStep = c.step, .maxFrameTime = c.maxFrame});
        w.SetTimeScale(c.scale);
        w.Frame(c.frame);
        EXPECT_EQ(w.StepCount(), c.steps) << "step " << c.step << " scale " << c.scale;
        EXPECT_NEAR(w.Time(), c.frame * c.scale, 1e-9);
        // A backlog carried over from the capped frame would push this fraction above 1.
        EXPECT_LE(w.StepFraction(), 1.0);
        w.Frame(c.frame);
        EXPECT_LE(w.StepCount(), 2 * kMaxPhysicsStepsPerFrame);
    }
}

TEST(World, FrameTimeIsClampedAndScaled) {
    SceneFixture s;
    s.world.SetTimeScale(0.5f);
    // The two seconds are first cut to the longest frame, 1/3, and then scaled by 0.5 to 1/6. The
    // real frame time is cut but not scaled.
    s.world.Frame(2.0);
    EXPECT_DOUBLE_EQ(s.world.RealFrameTime(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.world.FrameTime(), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(s.world.Time(), 1.0 / 6.0);
}

TEST(World, SequenceRunsToFirstWaitAtOnceThenInGameTime) {
    SceneFixture s;
    auto& p = s.Make<Probe>();
    int done = 0;
    p.Begin(p.Waits(1.0, &done), "walk");
    EXPECT_EQ(done, 1) << "runs inside the call that begins it";
    // 59 frames are just short of the one second waited for; the next one completes it.
    s.Frames(59);
    EXPECT_EQ(done, 1);
    s.Frames(1);
    EXPECT_EQ(done, 2) << "resumes in the frame in which one second has passed";
    s.world.SetTimeScale(0);
    s.Frames(600);
    EXPECT_EQ(done, 2) << "waits hold while the time scale is 0";
    s.world.SetTimeScale(1);
    s.Frames(60);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(p.IsRunning("walk"));
}

TEST(World, SequencesEndWithTheirObjectButNotWhenSwitchedOff) {
    struct Case {
        const char* what;
        int expected;
    };
    // The number is how far Waits gets. Ended in its first wait it stays at 1; left alone it
    // passes both waits of half a second within the 120 frames and reaches 3.
    for (auto c : {Case{"stop", 1}, Case{"hide", 1}, Case{"remove", 1}, Case{"switch off", 3}}) {
        SceneFixture s;
        auto& p = s.Make<Probe>();
        int done = 0;
        p.Begin(p.Waits(0.5, &done), "walk");
        std::string what = c.what;
        if (what == "stop") p.Stop("walk");
        if (what == "hide") p.GetObject().SetShown(false);
        if (what == "switch off") p.SetEnabled(false);
        if (what == "remove") s.world.Remove(p.GetObject());
        s.Frames(120);
        EXPECT_EQ(done, c.expected) << c.what;
    }
}

// Sequences due in the same frame resume in the order their components were made, whichever
// began first; one begun from inside another's turn waits for the next frame, then runs on.
TEST(World, DueSequencesResumeInCreationOrder) {
    SceneFixture s;
    auto& first = s.Make<Probe>();
    auto& second = s.Make<Probe>();
    std::vector<std::string> order;
    // The text is captured by value because it must last until the delayed call runs; order
    // outlives the calls and is captured by reference.
    auto note = [&](Probe& p, std::string what) { p.CallLater("", 0.5, [&order, what] { order.push_back(what); }); };
    // Asked for in the opposite order to the one the components were made in, so the two rules
    // would give different results.
    note(second, "second");
    note(first, "first");
    // From inside first's turn, a sequence for a component that had none.
    first.CallLater("", 1.0, [&] { note(second, "second, begun late"); });
    s.Seconds(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // This brings the time to 1.4 seconds. The late call was begun at about 1.0 and is due at
    // about 1.5, so it shows only after the next 0.2.
    s.Seconds(0.9);
    ASSERT_EQ(order.size(), 2u) << "begun in the frame of the turn: waits its own half second";
    s.Seconds(0.2);
    EXPECT_EQ(order.back(), "second, begun late");
}

TEST(World, DelayedCallsRunOnceUnlessCancelled) {
    SceneFixture s;
    auto& p = s.Make<Probe>();
    int a = 0, b = 0;
    p.CallLater("a", 0.5, [&] { ++a; });
    p.CallLater("b", 0.5, [&] { ++b; });
    p.Cancel("b");
    s.Frames(29);
    EXPECT_EQ(a, 0);
    s.Frames(100);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(World, RemovalHappensAtTheEndOfTheFrameOrAfterADelay) {
    std::vector<std::string> log;  // outlives the world, whose removal calls still write to it
    SceneFixture s;
    Object& now = s.Object("now");
    now.Add<Probe>(&log, "now");
    Object& later = s.Object("later");
    later.Add<Probe>(&log, "later");
    s.Object("child", &now);
    s.world.Remove(now);
    s.world.Remove(later, 1.0);
    EXPECT_NE(s.world.Find("now"), nullptr) << "still there until the frame ends";
    s.Frames(1);
    EXPECT_EQ(s.world.Find("now"), nullptr);
    // The child goes with its parent, though only the parent was removed.
    EXPECT_EQ(s.world.Find("child"), nullptr);
    EXPECT_NE(s.world.Find("later"), nullptr);
    // With the frame before, these make 60 frames, the full second of the delay.
    s.Frames(59);
    EXPECT_EQ(s.world.Find("later"), nullptr);
    // The last two entries show that a component is disabled before its removal call.
    auto tail = std::vector<std::string>(log.end() - 2, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"later:disabled", "later:remove"}));
}

TEST(World, FindMatchesExactlyAndOnlyShownObjects) {
    SceneFixture s;
    Object& player = s.Object("PLAYER");
    player.tag = "Player";
    Object& hidden = s.Object("Hidden");
    hidden.tag = "Enemy";
    hidden.SetShown(false);
    // The name and the tag differ only in case, so these lookups show both that case counts and
    // that each reads its own field.
    EXPECT_EQ(s.world.FindWithTag("Player"), &player);
    EXPECT_EQ(s.world.FindWithTag("player"), nullptr);
    EXPECT_EQ(s.world.Find("PLAYER"), &player);
    EXPECT_EQ(s.world.Find("Player"), nullptr);
    EXPECT_EQ(s.world.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(s.world.Find("Hidden"), nullptr);
}

TEST(World, TransformsComposeThroughParents) {
    SceneFixture s;
    Object& parent = s.Object("parent");
    parent.localPosition = {1, 0, 0};
    parent.localRotation = engine::Quat::Euler(0, 90, 0);
    Object& child = s.Object("child", &parent);
    child.localPosition = {0, 0, 2};
    engine::Vec3 p = child.Position();
    // A quarter turn about y carries the child's local z onto the world's x: 1 + 2 = 3.
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Takes a world position, so the local one has to be worked out against the moved and turned
    // parent for the reading below to match.
    child.SetPosition({1, 5, -1});
    EXPECT_NEAR(child.Position().y, 5, 1e-5);
    EXPECT_NEAR(child.Position().z, -1, 1e-5);
}

TEST(World, RandomIsSeededAndWithinBounds) {
    engine::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(-2.0f, 3.0f);
        EXPECT_EQ(f, b.Range(-2.0f, 3.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        int n = a.Range(0, 4);
        // b repeats each draw of a to stay in step with it; leaving one out would break the
        // comparison in the next round.
        b.Range(0, 4);
        EXPECT_GE(n, 0);
        // The whole-number range leaves out its upper end, while the float range above may reach
        // it.
        EXPECT_LT(n, 4);
        EXPECT_LE(a.InsideUnitSphere().SqrLength(), 1.0f);
        b.InsideUnitSphere();
    }
    // With both ends equal there is nothing to choose from, and the bound itself comes back.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(World, ProcessWideValuesReset) {
    // Static because the process-wide list writes to this variable on a reset and may outlast the
    // test.
    static int counter = 3;
    engine::Statics::Get().Add("Test.counter", counter, 3);
    counter = 10;
    engine::Statics::Get().ResetAll();
    EXPECT_EQ(counter, 3);
}

namespace {
// On its way out, looks at the object it watches.
class Watcher : public engine::Component {
public:
    static constexpr const char* kType = "Watcher";
    std::string_view TypeName() const override { return kType; }
    // Follows a plain pointer, so it works only while the watched object still exists during the
    // removal calls.
    void OnRemove() override { sawName = watched ? watched->name : "nothing"; }
    Object* watched = nullptr;
    std::string* out = nullptr;
    std::string sawName;
    // Passes the name on through out, since the watcher itself is gone by the time the test can
    // look.
    ~Watcher() override {
        if (out) *out = sawName;
    }
};
}  // namespace

TEST(World, RemovalCallsSeeTheRestOfTheSceneStillThere) {
    std::string seen;
    {
        SceneFixture s;
        ASSERT_TRUE(s.world.LoadSceneNow("Splash"));
        Object& target = s.Object("Target");
        auto& w = s.Object("Watcher").Add<Watcher>();
        w.watched = &target;
        w.out = &seen;
        // The target is removed before its watcher in the same frame. If it were destroyed before
        // the watcher's removal call, that call would read an object that no longer exists.
        s.world.Remove(target);
        s.world.Remove(w.GetObject());
        s.Frames(1);
    }
    EXPECT_EQ(seen, "Target");
}

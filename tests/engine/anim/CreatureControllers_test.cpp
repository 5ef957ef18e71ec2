// The creature controllers of the content folder, on creatures assembled from their part meshes
// (tests/data/anim/creatures.json), driven as the creature components drive them.
#include <cmath>

#include "SceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace {

// Declares the operations that creature clips call and notes each call with the clip's time.
class CreatureHooks : public engine::Component {
public:
    static constexpr const char* kType = "CreatureHooks";
    std::string_view TypeName() const override { return kType; }
    // The names on the left are those the creature clips call. They must be declared for the scene
    // to load, since an event whose operation no component on the object has is refused.
    void Describe(engine::Fields& f) override {
        f.Operation("footstep", &CreatureHooks::Footstep);
        f.Operation("Play_FootstepsSound", &CreatureHooks::FootstepsSound);
        f.Operation("Turn_On_AttackPoint", &CreatureHooks::AttackOn);
        f.Operation("Turn_Off_AttackPoint", &CreatureHooks::AttackOff);
    }
    // State and time are stored with each call, because the animator has moved on by the time a
    // test looks at them.
    struct Call {
        std::string operation;
        std::string state;
        float time;
    };
    void Footstep() { Note("footstep"); }
    void FootstepsSound() { Note("Play_FootstepsSound"); }
    void AttackOn() { Note("Turn_On_AttackPoint"); }
    void AttackOff() { Note("Turn_Off_AttackPoint"); }
    std::vector<Call> calls;

private:
    // Needs an Animator on the same object. The time noted runs on through the rounds of a looping
    // state, which is why Fired reduces it to one stride.
    void Note(const char* operation) {
        auto* a = GetObject().Get<engine::Animator>();
        calls.push_back({operation, a->state, a->stateTime});
    }
};

// What the tests expect of one creature; its name is that of the object in the scene file. Steps
// and strikes are separate flags because the boar strikes without being a dinosaur.
struct Creature {
    const char* name;
    bool dinosaur;
    float walk, run;  // seconds a stride
    const char* leg;
    bool strikes;  // its Attack clip switches an attack point (the dinosaurs and the boar, an enemy)
};

// Each stride is a whole number of 1/60 s frames, 0.45 s being 27, so a leg can be compared with
// itself exactly one stride later.
const Creature kCreatures[] = {
    {"raptor", true, 0.8f, 0.45f, "LegL", true},      {"trex", true, 1.4f, 0.8f, "LegL", true},
    {"triceratops", true, 1.3f, 0.7f, "LegFL", true}, {"stegosaurus", true, 1.4f, 0.8f, "LegFL", true},
    {"deer", false, 0.9f, 0.45f, "LegFL", false},     {"boar", false, 0.6f, 0.35f, "LegFL", true},
    {"rabbit", false, 0.5f, 0.3f, "LegFL", false},
};

// Also the tolerance for event times: an event is noted in the first frame that reaches it, so it
// may come up to one frame late.
constexpr float kFrame = float(SceneFixture::kFrameTime);

struct Rig {
    SceneFixture s;
    engine::Object* root = nullptr;
    engine::Animator* animator = nullptr;
    CreatureHooks* hooks = nullptr;

    explicit Rig(const Creature& c) {
        // The static makes this run once for the whole process, however many rigs are made. It
        // must come before Build, as the scene file can only name a registered component.
        static bool registered = (engine::Registry::Get().Add<CreatureHooks>(), true);
        (void)registered;
        s.Build(ReadText(std::filesystem::path(SAURIA_TEST_DATA_DIR) / "anim" / "creatures.json"));
        root = s.world.Find(c.name);
        // Leaves animator and hooks null for an unknown name; the tests assert on them before
        // using the rig.
        if (!root) return;
        animator = root->Get<engine::Animator>();
        hooks = root->Get<CreatureHooks>();
        s.Frames(1);
    }
    // The part must exist, as the result is dereferenced unchecked.
    engine::Object& Part(const char* name) const { return *engine::FindPart(*root, name); }
    // Runs until the animator is in `state`, at most a second.
    bool Reach(const char* state) {
        // The state is tested before each frame, so the loop stops in the first frame of the
        // wanted state, with its clip just begun, and runs no frame if the state is already there.
        for (int i = 0; i < 60 && animator->state != state; ++i) s.Frames(1);
        return animator->state == state;
    }
};

// The events of `state` fired so far, with the clip time (within a stride) at which they came.
std::vector<CreatureHooks::Call> Fired(const Rig& rig, const char* state, float stride) {
    std::vector<CreatureHooks::Call> out;
    // Taken by value, so that reducing the time leaves the recorded calls as they were.
    for (auto call : rig.hooks->calls) {
        if (call.state != state) continue;
        // With a stride of 0.8 s, a call noted at 1.21 s becomes 0.41 s, just after the second
        // foot's fall at 0.4.
        call.time = std::fmod(call.time, stride);
        out.push_back(call);
    }
    return out;
}

// Whether a leg's swing comes back after a stride and is well away half a stride on.
void ExpectPace(Rig& rig, const Creature& c, float stride) {
    engine::Object& leg = rig.Part(c.leg);
    rig.s.Seconds(0.5);  // past the blend into the gait
    const engine::Quat start = leg.localRotation;
    // Rounded, since the division may land just below a whole number. The stride is then run in
    // two parts that add up even when it is odd: 27 frames are 13 and 14.
    const int frames = int(std::lround(stride / kFrame));
    rig.s.Frames(frames / 2);
    // Measured in mid-stride. Without it, a leg that never moved would pass the check for coming
    // back after a full stride.
    const float apart = engine::Angle(start, leg.localRotation);
    rig.s.Frames(frames - frames / 2);
    EXPECT_LT(engine::Angle(start, leg.localRotation), 4) << c.name << ": one stride in " << stride << " s";
    EXPECT_GT(apart, 10) << c.name << ": the leg swings";
}

}  // namespace

TEST(CreatureControllers, WalkAndRunSwingTheLegsAndStepInTime) {
    for (const Creature& c : kCreatures) {
        Rig rig(c);
        ASSERT_TRUE(rig.animator && rig.hooks) << c.name;
        ASSERT_TRUE(rig.animator->controller) << c.name;
        EXPECT_EQ(rig.animator->state, "Idle");

        for (auto [param, stride] : {std::pair{"Walk", c.walk}, std::pair{"Run", c.run}}) {
            // Exactly one of the two is on in each pass, so the second goes from Walk straight to
            // Run.
            rig.animator->SetBool("Walk", std::string_view(param) == "Walk");
            rig.animator->SetBool("Run", std::string_view(param) == "Run");
            ASSERT_TRUE(rig.Reach(param)) << c.name << " " << param;
            ExpectPace(rig, c, stride);
            // ExpectPace has run 0.5 s and one stride by now. Even the slowest gait, the 1.4 s
            // walk, has had falls at 0, 0.7 and 1.4 s in that time, which gives the minimum of
            // three below.
            const auto steps = Fired(rig, param, stride);
            if (!c.dinosaur) {
                EXPECT_TRUE(steps.empty()) << c.name << ": an animal's gait calls nothing";
                continue;
            }
            // A foot falls at the start of the stride and the other half a stride later, on
            // the footstep source and on the voice alternately.
            ASSERT_GE(steps.size(), 3u) << c.name << " " << param;
            int lefts = 0;
            // Counts the calls on one of the two operations. The checks after it want more than
            // none and fewer than all, so both must have been called.
            for (auto& step : steps) lefts += step.operation == "footstep";
            EXPECT_GT(lefts, 0) << c.name << " " << param;
            EXPECT_LT(lefts, int(steps.size())) << c.name << " " << param;
            for (auto& step : steps) {
                const bool left = step.operation == "footstep";
                EXPECT_TRUE(left || step.operation == "Play_FootstepsSound") << step.operation;
                // For a stride of 0.8 s, "footstep" must come within a frame after 0 and the other
                // within a frame after 0.4. The 1e-4 takes up float error at both ends.
                const float at = left ? 0 : stride / 2;
                EXPECT_GE(step.time + 1e-4f, at) << c.name << " " << param << " " << step.operation;
                EXPECT_LT(step.time, at + kFrame + 1e-4f) << c.name << " " << param << " " << step.operation;
            }
        }
    }
}

TEST(CreatureControllers, AttackLungesAndSwitchesTheAttackPointThenDeadStaysOnItsSide) {
    for (const Creature& c : kCreatures) {
        Rig rig(c);
        ASSERT_TRUE(rig.animator) << c.name;
        engine::Object& head = rig.Part("Head");
        // Read in Idle before the trigger is set, as the position the lunge is measured from.
        const engine::Vec3 rest = head.localPosition;
        rig.animator->SetTrigger("Attack");
        ASSERT_TRUE(rig.Reach("Attack")) << c.name;
        // 19 frames, just after the attack point goes on at 0.3 s and well before it goes off at
        // 0.55 s, so the head should be far forward.
        rig.s.Seconds(0.32);
        EXPECT_GT(head.localPosition.z, rest.z + 0.04f) << c.name << ": the head lunges";
        rig.s.Seconds(0.9);
        EXPECT_EQ(rig.animator->state, "Idle") << c.name << ": back once the clip is over";
        // A stride of 10 s is longer than the attack lasts, so the times stay as they were noted.
        const auto fired = Fired(rig, "Attack", 10);
        if (c.strikes) {
            ASSERT_EQ(fired.size(), 2u) << c.name;
            EXPECT_EQ(fired[0].operation, "Turn_On_AttackPoint");
            EXPECT_NEAR(fired[0].time, 0.3f, kFrame);
            EXPECT_EQ(fired[1].operation, "Turn_Off_AttackPoint");
            EXPECT_NEAR(fired[1].time, 0.55f, kFrame);
        } else {
            EXPECT_TRUE(fired.empty()) << c.name;
        }

        rig.animator->SetBool("Scared", true);
        ASSERT_TRUE(rig.Reach("Scared")) << c.name;
        rig.s.Seconds(0.5);
        // The height of the turned forward direction is the sine of its slope, so 0.15 asks for a
        // nose raised by almost 9 degrees.
        const engine::Vec3 forward = rig.Part("Body").localRotation * engine::Vec3::Forward();
        EXPECT_GT(forward.y, 0.15f) << c.name << ": rears, nose up";

        // Scared is still set, so this also checks that Dead can be entered from Scared and is not
        // left again for it.
        rig.animator->SetTrigger("Dead");
        ASSERT_TRUE(rig.Reach("Dead")) << c.name;
        // Looks after 1.5 s and again after 3 s, so a pose that is only passed through, or a state
        // that ends, is caught.
        for (int i = 0; i < 2; ++i) {
            rig.s.Seconds(1.5);
            // Lying on its side turns the body's up direction level. A height below 0.05 allows
            // about 3 degrees either way.
            const engine::Vec3 up = rig.Part("Body").localRotation * engine::Vec3::Up();
            EXPECT_LT(std::fabs(up.y), 0.05f) << c.name << ": on its side";
            EXPECT_LT(rig.Part("Body").localPosition.y, 1.0f) << c.name;
            EXPECT_EQ(rig.animator->state, "Dead") << c.name << ": and it stays";
        }
    }
}

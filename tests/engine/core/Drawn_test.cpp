#include <cmath>

#include "SceneFixture.h"
#include "engine/core/Drawn.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Moves its object one unit along x and turns it 10° about y every physics step; optionally makes
// a new object in its first step, or puts its object somewhere else in a frame call.
class StepMover : public Component {
public:
    static constexpr const char* kType = "StepMover";
    std::string_view TypeName() const override { return kType; }
    void OnStep() override {
        Object& o = GetObject();
        o.localPosition.x += 1;
        o.localRotation = o.localRotation * Quat::Euler(0, 10, 0);
        if (spawn && !spawned) {
            spawned = &GetWorld().Create("Spawned");
            spawned->localPosition = {5, 0, 0};
        }
    }
    void OnFrame() override {
        if (teleportTo) GetObject().localPosition = *teleportTo;
    }
    bool spawn = false;
    Object* spawned = nullptr;
    const Vec3* teleportTo = nullptr;
};

// Where a steady motion of one unit a step stood one step before game time t: what the drawing shows.
float OneStepBehind(const World& w) { return float((w.Time() - w.PhysicsStep()) / w.PhysicsStep()); }

}  // namespace

TEST(Drawn, WhatStepsMoveIsDrawnBetweenTheLastTwoStepsInEveryFrame) {
    // 60 frames a second over 50 steps: one frame in six runs no step at all.
    SceneFixture s;
    Object& mover = s.Object("Mover");
    mover.Add<StepMover>();
    Object& eye = s.Object("Eye", &mover);
    eye.localPosition = {0, 0, 2};
    s.Frames(2);
    float last = DrawnPosition(mover).x;
    int framesWithoutStep = 0;
    for (int i = 0; i < 24; ++i) {
        const long steps = s.world.StepCount();
        s.Frames(1);
        framesWithoutStep += s.world.StepCount() == steps;
        const float drawn = DrawnPosition(mover).x;
        EXPECT_GT(drawn, last + 0.5f) << "frame " << i << ": moves in every frame";
        last = drawn;
        EXPECT_NEAR(drawn, OneStepBehind(s.world), 1e-3) << "frame " << i;
        EXPECT_NEAR(mover.localPosition.x, float(s.world.StepCount()), 1e-6) << "the true place is kept";
        // Turned 500° a second, a step behind; the child is drawn with its parent.
        const float heading = OneStepBehind(s.world) * 10 * kDegToRad;
        const Vec3 forward = DrawnRotation(mover) * Vec3::Forward();
        EXPECT_NEAR(forward.x, std::sin(heading), 1e-3) << "frame " << i;
        EXPECT_NEAR(forward.z, std::cos(heading), 1e-3) << "frame " << i;
        const Vec3 eyeAt = DrawnPosition(eye);
        EXPECT_NEAR(eyeAt.x, drawn + 2 * std::sin(heading), 1e-3) << "frame " << i;
        EXPECT_NEAR(eyeAt.z, 2 * std::cos(heading), 1e-3) << "frame " << i;
    }
    EXPECT_EQ(framesWithoutStep, 4);
}

TEST(Drawn, WhatChangedOutsideTheStepsIsDrawnWhereItIs) {
    SceneFixture s;
    Object& mover = s.Object("Mover");
    auto& m = mover.Add<StepMover>();
    m.spawn = true;
    Object& still = s.Object("Still");
    still.localPosition = {3, 0, 0};
    s.Frames(3);
    ASSERT_NE(m.spawned, nullptr);
    EXPECT_EQ(DrawnPosition(*m.spawned), (Vec3{5, 0, 0})) << "made in a step: not drawn flying in from the origin";
    EXPECT_EQ(DrawnPosition(still), (Vec3{3, 0, 0}));
    EXPECT_NE(DrawnPosition(mover), mover.Position());
    const Vec3 away{-40, 0, 0};
    m.teleportTo = &away;
    s.Frames(1);
    EXPECT_EQ(DrawnPosition(mover), away) << "put elsewhere in a frame call";
    // Turned in a frame call (as the look turns the player): drawn as it is, at once.
    m.teleportTo = nullptr;
    s.Frames(1);
    const Quat turned = mover.localRotation * Quat::Euler(0, 33, 0);
    mover.localRotation = turned;
    EXPECT_EQ(DrawnRotation(mover), turned);
}

TEST(Drawn, BodiesAndTheCameraAreDrawnBetweenSteps) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Box", "position": [0, 50, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1}]}]})");
    Object& box = *s.world.Find("Box");
    Object& rig = s.Object("Rig");
    rig.Add<StepMover>();
    Object& eye = s.Object("Eye", &rig);
    Camera& camera = eye.Add<Camera>();
    s.Frames(10);
    float last = DrawnPosition(box).y;
    for (int i = 0; i < 12; ++i) {
        s.Frames(1);
        const float drawn = DrawnPosition(box).y;
        EXPECT_LT(drawn, last) << "falls in every frame, frame " << i;
        EXPECT_GE(drawn, box.Position().y) << "a step behind at most";
        last = drawn;
        // The camera draws from where it is drawn: its drawn place is at the centre of its view.
        const Vec3 v = camera.ViewMatrix().TransformPoint(DrawnPosition(eye));
        EXPECT_NEAR(v.Length(), 0, 1e-3) << "frame " << i;
    }
}

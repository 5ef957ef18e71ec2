#include <cmath>

#include "SceneFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

// Moves its controller each physics step at `velocity`, pressed to the ground as a walker is.
class Walker : public Component {
public:
    static constexpr const char* kType = "Walker";
    std::string_view TypeName() const override { return kType; }
    void OnStep() override {
        auto* cc = GetObject().Get<CharacterController>();
        flags = cc->Move((velocity + Vec3{0, -press, 0}) * float(GetWorld().FrameTime()));
    }
    void OnControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }
    Vec3 velocity;
    float press = 10;
    int flags = 0;
    std::vector<ControllerHit> hits;
};

// A floor with the player standing at the origin (feet at height 0).
std::string Level(const std::string& more) {
    return R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
      {"name": "Player", "position": [0, 1.02, 0], "components": [{"type": "CharacterController"}]})" +
           more + "]}";
}

// A ramp rising along +x from x = 1 at `degrees`, 4 wide.
std::string Ramp(float degrees) {
    float rise = 6 * std::tan(degrees * kDegToRad);
    char buf[512];
    std::snprintf(buf, sizeof buf, R"(, {"name": "Ramp", "components": [{"type": "MeshCollider",
        "vertices": [[1, 0, -2], [1, 0, 2], [7, %f, -2], [7, %f, 2]], "triangles": [0, 1, 2, 1, 3, 2]}]})", rise, rise);
    return buf;
}

Walker& Walk(SceneFixture& s, Vec3 velocity) {
    s.Frames(1);
    auto& w = s.world.Find("Player")->Add<Walker>();
    w.velocity = velocity;
    return w;
}

}  // namespace

TEST(CharacterController, WalksOnTheGroundAndReportsItsMove) {
    SceneFixture s;
    s.Build(Level(""));
    auto& w = Walk(s, {2, 0, 0});
    s.Seconds(1);
    auto& cc = *s.world.Find("Player")->Get<CharacterController>();
    EXPECT_EQ(w.flags, CollisionFlags::Below);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_NEAR(cc.GetObject().Position().y, 1 + cc.skinWidth, 1e-3) << "feet a skin above the floor";
    EXPECT_NEAR(cc.GetObject().Position().x, 2, 0.05f);
    EXPECT_NEAR(cc.Velocity().x, 2, 1e-3) << "velocity of the last move";
    EXPECT_NEAR(cc.Velocity().y, 0, 1e-3);
}

TEST(CharacterController, SlidesAlongAWallItWalksInto) {
    SceneFixture s;
    s.Build(Level(R"(, {"name": "Wall", "position": [2, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 20]}]})"));
    auto& w = Walk(s, {3, 0, 3});
    s.Seconds(1);
    Vec3 p = s.world.Find("Player")->Position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.02f, 2e-3) << "stopped a skin from the wall";
    EXPECT_NEAR(p.z, 3, 0.1f) << "sliding along it";
    EXPECT_EQ(w.flags, CollisionFlags::Sides | CollisionFlags::Below);
}

TEST(CharacterController, ClimbsStepsAndSlopesWithinItsLimits) {
    struct Case { std::string level; float minX, maxX, minY, maxY; const char* what; };
    const Case cases[] = {
        {R"(, {"name": "Step", "position": [2.5, 0.1, 0], "components": [{"type": "BoxCollider", "size": [2, 0.2, 4]}]})",
         2.5f, 3.5f, 1.2f, 1.25f, "a low step is climbed"},
        {R"(, {"name": "Step", "position": [2.5, 0.25, 0], "components": [{"type": "BoxCollider", "size": [2, 0.5, 4]}]})",
         0.97f, 0.99f, 1.0f, 1.03f, "a high step stops it"},
        {Ramp(30), 2.8f, 3.5f, 1.6f, 2.6f, "a gentle slope is walked up"},
        {Ramp(60), 0.5f, 1.2f, 1.0f, 1.4f, "a steep slope stops it"},
    };
    for (const Case& c : cases) {
        SceneFixture s;
        s.Build(Level(c.level));
        Walk(s, {3, 0, 0});
        s.Seconds(1);
        Vec3 p = s.world.Find("Player")->Position();
        EXPECT_GE(p.x, c.minX) << c.what;
        EXPECT_LE(p.x, c.maxX) << c.what;
        EXPECT_GE(p.y, c.minY) << c.what;
        EXPECT_LE(p.y, c.maxY) << c.what;
        EXPECT_TRUE(s.world.Find("Player")->Get<CharacterController>()->IsGrounded()) << c.what;
    }
}

TEST(CharacterController, FlagsTheCeilingAndFallsOffEdges) {
    SceneFixture s;
    s.Build(Level(R"(, {"name": "Roof", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [4, 0.5, 4]}]})"));
    s.Frames(1);
    auto& cc = *s.world.Find("Player")->Get<CharacterController>();
    EXPECT_EQ(cc.Move({0, 2, 0}), CollisionFlags::Above);
    EXPECT_NEAR(cc.GetObject().Position().y + 1, 2.75f - 0.02f, 2e-3) << "head a skin under the roof";
    EXPECT_FALSE(cc.IsGrounded());
    cc.GetObject().SetPosition({29, 1.02f, 0});
    EXPECT_EQ(cc.Move({0, -0.1f, 0}), CollisionFlags::Below);
    EXPECT_EQ(cc.Move({2, -0.1f, 0}), CollisionFlags::None) << "past the edge of the floor";
    EXPECT_NEAR(cc.GetObject().Position().y, 0.92f, 1e-3) << "falls by the whole downward part";
}

TEST(CharacterController, ReportsEachColliderItTouchesWithItsBody) {
    SceneFixture s;
    s.Build(Level(R"(, {"name": "Box", "position": [1.5, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 50}]})"));
    auto& w = Walk(s, {2, 0, 0});
    s.Frames(1);
    w.hits.clear();
    s.Frames(20);
    ASSERT_FALSE(w.hits.empty());
    int box = 0, ground = 0;
    for (const ControllerHit& h : w.hits) {
        if (h.collider->GetObject().name == "Box") {
            ++box;
            EXPECT_EQ(h.body, s.world.Find("Box")->Get<RigidBody>());
            EXPECT_NEAR(h.normal.x, -1, 0.05f) << "facing the controller";
            EXPECT_NEAR(h.point.x, 1, 0.05f);
        } else {
            ++ground;
            EXPECT_EQ(h.body, nullptr);
            EXPECT_NEAR(h.normal.y, 1, 1e-3);
        }
        EXPECT_EQ(h.controller, s.world.Find("Player")->Get<CharacterController>());
    }
    EXPECT_GT(box, 0);
    EXPECT_LE(box, ground) << "one call per collider per move";
}

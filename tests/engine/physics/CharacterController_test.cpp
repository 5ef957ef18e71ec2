#include <cmath>

#include "SceneFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"

using namespace engine;

namespace {

// Moves its controller each physics step at `velocity`, pressed to the ground as a walker is.
class Walker : public Component, public ControllerHitListener {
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

// A ramp rising along +x from x = 1 at `degrees`, `length` long and `width` wide.
std::string Ramp(float degrees, float length = 6, float width = 4) {
    float rise = length * std::tan(degrees * kDegToRad);
    float x = 1 + length, z = width / 2;
    char buf[512];
    std::snprintf(buf, sizeof buf, R"(, {"name": "Ramp", "components": [{"type": "MeshCollider",
        "vertices": [[1, 0, %f], [1, 0, %f], [%f, %f, %f], [%f, %f, %f]], "triangles": [0, 1, 2, 1, 3, 2]}]})",
                  -z, z, x, rise, -z, x, rise, z);
    return buf;
}

// Moves its controller once a frame, as the keyboard setup does, so that one move is as long as
// a frame; stops going forward once past `stopX`.
class FrameWalker : public Component {
public:
    static constexpr const char* kType = "FrameWalker";
    std::string_view TypeName() const override { return kType; }
    void OnFrame() override {
        Vec3 v = GetObject().Position().x < stopX ? velocity : Vec3{};
        GetObject().Get<CharacterController>()->Move((v + Vec3{0, -press, 0}) * float(GetWorld().FrameTime()));
    }
    Vec3 velocity;
    float stopX = 1e9f;
    float press = 10;
};

// A block whose top is `top` high, its face square to +x at `faceX`, deep and wide enough for
// any approach of the table.
std::string Block(const char* name, float faceX, float top, float depth = 8) {
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        R"(, {"name": "%s", "position": [%f, %f, 0], "components": [{"type": "BoxCollider", "size": [%f, %f, 100]}]})",
        name, faceX + depth / 2, top / 2, depth, top);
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
    s.Build(Level(
        R"(, {"name": "Wall", "position": [2, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 20]}]})"));
    auto& w = Walk(s, {3, 0, 3});
    s.Seconds(1);
    Vec3 p = s.world.Find("Player")->Position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.02f, 2e-3) << "stopped a skin from the wall";
    EXPECT_NEAR(p.z, 3, 0.1f) << "sliding along it";
    EXPECT_EQ(w.flags, CollisionFlags::Sides | CollisionFlags::Below);
}

TEST(CharacterController, ClimbsStepsAndSlopesWithinItsLimits) {
    struct Case {
        std::string level;
        float minX, maxX, minY, maxY;
        const char* what;
    };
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
    s.Build(Level(
        R"(, {"name": "Roof", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [4, 0.5, 4]}]})"));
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
    s.Build(Level(
        R"(, {"name": "Box", "position": [1.5, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 50}]})"));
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

namespace {

struct Pace {
    const char* name;
    float speed;
    double fps;
};
constexpr Pace kPaces[] = {{"walk", 5, 60}, {"walk", 5, 10}, {"walk", 5, 4},
                           {"run", 10, 60}, {"run", 10, 10}, {"run", 10, 4}};

// Walks `seconds` at `pace`, heading `degrees` off +x, with one move a frame.
Vec3 WalkAt(SceneFixture& s, const Pace& pace, float degrees, float stopX, double seconds) {
    s.Frames(1);
    auto& w = s.world.Find("Player")->Add<FrameWalker>();
    w.velocity = Vec3{std::cos(degrees * kDegToRad), 0, std::sin(degrees * kDegToRad)} * pace.speed;
    w.stopX = stopX;
    for (int i = 0; i < int(seconds * pace.fps); ++i) s.world.Frame(1 / pace.fps);
    return s.world.Find("Player")->Position();
}

}  // namespace

// Whatever the length of one move and the angle of approach, a step as high as the step offset is
// climbed and one higher is not: the rounded foot landing on the step's edge is standing on it, and
// touching an edge too high to step on is touching a wall.
TEST(CharacterController, ClimbsStepsUpToItsStepOffsetAtAnyPace) {
    const float factors[] = {0.5f, 0.9f, 0.99f, 1.01f, 1.1f, 1.5f};
    const float angles[] = {0, 5, 30, 60};
    for (float factor : factors)
        for (float angle : angles)
            for (const Pace& pace : kPaces) {
                SceneFixture s;
                s.Build(Level(Block("Step", 1.5f, factor * 0.3f)));
                const Vec3 p = WalkAt(s, pace, angle, 3, 3);
                const auto& cc = *s.world.Find("Player")->Get<CharacterController>();
                const float feet = p.y - 1;
                const std::string what = "step " + std::to_string(factor) + " x stepOffset, " +
                                         std::to_string(int(angle)) + " degrees, " + pace.name + " at " +
                                         std::to_string(int(pace.fps)) + " fps";
                EXPECT_TRUE(cc.IsGrounded()) << what;
                if (factor <= 1) {
                    EXPECT_GE(p.x, 3) << what << ": on the step";
                    EXPECT_NEAR(feet, factor * 0.3f + cc.skinWidth, 0.01f) << what << ": standing on its top";
                } else {
                    // Up to where the rounded foot, over the ground, would touch the edge.
                    EXPECT_GE(p.x, 1.5f - 0.5f - cc.skinWidth - 0.01f) << what << ": held at its face";
                    EXPECT_LE(p.x, 1.06f) << what << ": held at its face";
                    EXPECT_NEAR(feet, cc.skinWidth, 0.01f) << what << ": still on the ground";
                }
            }
}

TEST(CharacterController, ClimbsAStairToTheTop) {
    // Eight steps of 0.27 (0.9 x stepOffset) on treads of 0.8, then a landing.
    std::string stair;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Step" + std::to_string(i);
        stair += Block(name.c_str(), 1.5f + 0.8f * float(i), 0.27f * float(i + 1), 0.8f * float(8 - i) + 4);
    }
    for (const Pace& pace : kPaces) {
        SceneFixture s;
        s.Build(Level(stair));
        const Vec3 p = WalkAt(s, pace, 5, 9, 4);
        const std::string what = std::string(pace.name) + " at " + std::to_string(int(pace.fps)) + " fps";
        EXPECT_GE(p.x, 9) << what << ": on the landing";
        EXPECT_NEAR(p.y - 1, 8 * 0.27f + 0.02f, 0.01f) << what;
    }
}

// Long moves lift the controller a step high each time; that must not take it up a slope that is
// too steep, nor stop it on one it may walk.
TEST(CharacterController, KeepsItsSlopeLimitAtAnyPace) {
    for (const Pace& pace : kPaces) {
        const std::string what = std::string(pace.name) + " at " + std::to_string(int(pace.fps)) + " fps";
        {
            SceneFixture s;
            s.Build(Level(Ramp(40, 8, 40)));
            const Vec3 p = WalkAt(s, pace, 5, 3.5f, 3);
            EXPECT_GE(p.x, 3.5f) << what << ": up a 40 degree slope";
            EXPECT_GT(p.y, 2.2f) << what;
            EXPECT_TRUE(s.world.Find("Player")->Get<CharacterController>()->IsGrounded()) << what;
        }
        {
            SceneFixture s;
            s.Build(Level(Ramp(50, 8, 40)));
            const Vec3 p = WalkAt(s, pace, 5, 3.5f, 3);
            EXPECT_LE(p.x, 1.2f) << what << ": held at the foot of a 50 degree slope";
            EXPECT_LT(p.y, 1.4f) << what;
        }
    }
}


// Over a height field alone the sweeps are worked out on its triangles; they must come to the
// stops Bullet's sweeps come to, in the open and beside a post (swept through Bullet) alike.
TEST(CharacterController, WalksTerrainAsBulletSweepsIt) {
    struct Case {
        const char* what;
        Vec3 start, velocity;
        bool post;
    };
    const Case cases[] = {
        {"up and down the hills", {-20, 0, -14}, {4, 0, 3}, false},
        {"across a steep flank", {14, 0, 22}, {-5, 0, 1}, false},
        {"into a post on the way", {-6, 0, 0}, {5, 0, 0.4f}, true},
    };
    for (const Case& c : cases) {
        std::vector<Vec3> runs[2];
        for (int reference = 0; reference < 2; ++reference) {
            CharacterController::sweepHeightFields = reference == 1;
            SceneFixture s;
            std::string post = c.post ? R"(, {"name": "Post", "position": [0, 0, 0], "components": [
                {"type": "CapsuleCollider", "radius": 0.4, "height": 40}]})"
                                      : "";
            s.Build(R"({"objects": [{"name": "Ground", "position": [3, -6, -2], "components": [
                {"type": "TerrainCollider"}, {"type": "Terrain", "resolution": 65, "size": 128, "height": 14, "seed": 3}]},
                {"name": "Player", "components": [{"type": "CharacterController"}]})" +
                    post + "]}");
            Object& player = *s.world.Find("Player");
            Vec3 start = c.start;
            start.y = s.world.Find("Ground")->Get<Terrain>()->GroundHeight(start) + 1.5f;
            player.SetPosition(start);
            auto& w = Walk(s, c.velocity);
            for (int k = 0; k < 40; ++k) {
                s.Seconds(0.1);
                runs[reference].push_back(player.Position());
            }
            EXPECT_TRUE(w.flags & CollisionFlags::Below) << c.what;
            EXPECT_GT((player.Position() - start).Length(), c.post ? 1.0f : 8.0f) << c.what << ": it went on its way";
        }
        CharacterController::sweepHeightFields = false;
        for (std::size_t k = 0; k < runs[0].size(); ++k)
            ASSERT_LT((runs[0][k] - runs[1][k]).Length(), 1e-3f) << c.what << " at " << k;
    }
}

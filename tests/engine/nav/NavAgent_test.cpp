#include "SceneFixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/tools/Script.h"
#include "engine/terrain/Terrain.h"

using engine::NavAgent;
using engine::Vec3;

namespace {

// Flat ground 48 m wide with a crate in the middle, and three agents.
std::string Scene(std::string terrain = R"("resolution": 25, "size": 48, "height": 0)",
                  std::string crate = R"({"type": "BoxCollider", "size": [2, 2, 2]})") {
    return R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", )" +
           terrain + R"(},
                                    {"type": "NavSurface", "tileSize": 48}]},
  {"name": "Crate", "position": [0, 1, 0], "components": [)" +
           crate + R"(]},
  {"name": "A", "position": [-10, 0, -10], "components": [{"type": "NavAgent", "speed": 4, "acceleration": 10}]},
  {"name": "B", "position": [10, 0, -10], "components": [{"type": "NavAgent", "speed": 3, "stoppingDistance": 2}]},
  {"name": "C", "position": [-10, 0, 10], "components": [{"type": "NavAgent", "angularSpeed": 90}]}
]})";
}

// The name must be that of an object in the scene with a NavAgent: both lookups are dereferenced
// as they come.
NavAgent& Agent(SceneFixture& s, const char* name) { return *s.world.Find(name)->Get<NavAgent>(); }

// Drops the height, so that distances to a destination aren't thrown off by the mesh lying a
// little above the ground.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

TEST(NavAgent, SceneBakesTheMeshAndPlacesTheAgents) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    auto& surface = *s.world.Find("Ground")->Get<engine::NavSurface>();
    EXPECT_GT(surface.tiles, 1);
    EXPECT_GT(surface.polygons, 0);
    EXPECT_EQ(s.world.Module<engine::NavWorld>().AgentsOnMesh(), 3);
    EXPECT_TRUE(Agent(s, "A").IsOnNavMesh());
    EXPECT_FLOAT_EQ(Agent(s, "B").stoppingDistance, 2);

    Vec3 p;
    EXPECT_TRUE(s.world.Module<engine::NavWorld>().SamplePosition({5, 0.5f, 5}, 1, p));
    EXPECT_FALSE(s.world.Module<engine::NavWorld>().SamplePosition({0, 0, 0}, 0.5f, p)) << "the crate is an obstacle";
}

TEST(NavAgent, ObstacleFlagDecidesWhatIsCarved) {
    struct Case {
        const char* crate;
        bool carved;
    };
    for (auto [crate, carved] :
         {Case{R"({"type": "BoxCollider", "size": [2, 2, 2]})", true},
          {R"({"type": "BoxCollider", "size": [2, 2, 2], "navObstacle": false})", false},
          {R"({"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true})", false},
          {R"({"type": "SphereCollider", "radius": 1})", true},
          {R"({"type": "CapsuleCollider", "radius": 0.6, "height": 3})", true},
          {R"({"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "RigidBody", "isKinematic": true})", false}}) {
        SceneFixture s;
        s.Build(Scene(R"("resolution": 25, "size": 48, "height": 0)", crate));
        s.Frames(1);
        Vec3 p;
        EXPECT_EQ(!s.world.Module<engine::NavWorld>().SamplePosition({0, 0, 0}, 0.5f, p), carved) << crate;
    }
}

TEST(NavAgent, ReachesTheDestinationAndStops) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    NavAgent& a = Agent(s, "A");
    NavAgent& b = Agent(s, "B");
    ASSERT_TRUE(a.SetDestination({10, 0, 10}));
    ASSERT_TRUE(b.SetDestination({-10, 0, 10}));
    // The path may be ready at once or still be worked out, so either flag will do here. Two
    // frames later it must have arrived.
    EXPECT_TRUE(a.pathPending || a.hasPath);
    s.Frames(2);
    EXPECT_FALSE(a.pathPending);
    EXPECT_GT(a.velocity.Length(), 0.1f);
    // The straight line from (-10, -10) to (10, 10) is about 28.3 long, and two frames take off
    // very little.
    EXPECT_GT(a.remainingDistance, 25);
    // At 4 units/s the 28.3 units take A about 7 seconds and at 3 units/s they take B about 9.4,
    // so 12 seconds leave room for the detour round the crate and for slowing down.
    s.Seconds(12);
    EXPECT_LT(engine::Distance(Flat(a.GetObject().Position()), {10, 0, 10}), 0.1f);
    EXPECT_EQ(a.velocity, Vec3{});
    EXPECT_FALSE(a.hasPath);
    // B stops short by its stopping distance.
    float left = engine::Distance(Flat(b.GetObject().Position()), {-10, 0, 10});
    EXPECT_NEAR(left, 2, 0.3f);
    EXPECT_EQ(b.velocity, Vec3{});
    // Standing still stays still.
    Vec3 at = a.GetObject().Position();
    s.Seconds(1);
    // Compared exactly: an agent at rest must not creep, not even by a rounding error.
    EXPECT_EQ(a.GetObject().Position(), at);
}

TEST(NavAgent, FollowsTheGroundAndTurnsAtItsAngularSpeed) {
    SceneFixture s;
    s.Build(Scene(R"("resolution": 49, "size": 48, "height": 3, "featureSize": 16, "flatRadius": 0, "seed": 4)"));
    s.Frames(1);
    NavAgent& c = Agent(s, "C");                 // 90 degrees/s, facing +z
    ASSERT_TRUE(c.SetDestination({10, 0, 10}));  // along +x: a quarter turn
    s.Frames(30);
    float heading = c.GetObject().Rotation().EulerAngles().y;
    EXPECT_GT(heading, 30);
    EXPECT_LT(heading, 46) << "at most 90 degrees/s for half a second";
    auto& terrain = *s.world.Find("Ground")->Get<engine::Terrain>();
    float worst = 0;
    for (int i = 0; i < 300; ++i) {
        s.Frames(1);
        Vec3 p = c.GetObject().Position();
        worst = std::max(worst, std::abs(p.y - terrain.GroundHeight(p)));
    }
    // Recast puts the surface on top of the voxels the ground touches: up to two voxel heights
    // (0.2 m) above it on slopes.
    EXPECT_LT(worst, 0.45f);
    EXPECT_NEAR(c.GetObject().Rotation().EulerAngles().y, 90, 3);
}

TEST(NavAgent, TurnsOnFromWhereGameCodeTurnedIt) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    NavAgent& c = Agent(s, "C");                  // 90 degrees/s, facing +z
    ASSERT_TRUE(c.SetDestination({-10, 0, 20}));  // straight on along +z
    s.Frames(30);
    // Faced about to look at something, as a creature faces its prey.
    c.GetObject().SetRotation(engine::Quat::Euler(0, 60, 0));
    s.Frames(6);
    float heading = c.GetObject().Rotation().EulerAngles().y;
    EXPECT_GT(heading, 60 - 90.0f * 6 / 60 - 1) << "no snap back to the heading it had before";
    EXPECT_LT(heading, 60);
}

TEST(NavAgent, HaltStopsAtOnce) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    NavAgent& a = Agent(s, "A");
    a.SetDestination({10, 0, 10});
    s.Seconds(1);
    ASSERT_GT(a.velocity.Length(), 1);
    // Both calls are needed for a halt within a frame: clearing the velocity takes away the speed,
    // and Stop keeps the path from building it up again. Setting isStopped alone lets the agent
    // brake gradually, as the next test shows.
    a.SetVelocity({});
    a.Stop();
    s.Frames(1);
    EXPECT_EQ(a.velocity, Vec3{});
    Vec3 at = a.GetObject().Position();
    s.Seconds(1);
    EXPECT_EQ(a.GetObject().Position(), at);
    EXPECT_EQ(a.velocity, Vec3{});
    // Going on again keeps the destination.
    a.Resume();
    s.Seconds(12);
    EXPECT_LT(engine::Distance(Flat(a.GetObject().Position()), {10, 0, 10}), 0.1f);
}

TEST(NavAgent, StoppingAloneSlowsDownAtItsAcceleration) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    NavAgent& a = Agent(s, "A");  // 10 units/s²
    a.SetDestination({10, 0, 10});
    // At 10 units/s² the top speed of 4 is reached in 0.4 s, so the agent is at a steady pace when
    // it is told to stop.
    s.Seconds(1.5);
    const float before = a.velocity.Length();
    a.isStopped = true;  // as a script's `set` would
    s.Frames(3);
    // Three frames of braking take off 3 * 10 / 60, that is 0.5 units/s. From 4 units/s it stands
    // after 0.4 s, well within the second that follows.
    EXPECT_NEAR(a.velocity.Length(), before - 3 * 10 / 60.0f, 0.05f);
    s.Seconds(1);
    EXPECT_EQ(a.velocity, Vec3{});
}

TEST(NavAgent, WrittenVelocityMovesAndFades) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    NavAgent& a = Agent(s, "A");  // no destination
    Vec3 start = a.GetObject().Position();
    // Velocity can be written as well as read. The next frame moves the agent by it, at most 3 /
    // 60 = 0.05 units, and slows it at the same time, hence the lower limit of 0.03.
    a.velocity = {3, 0, 0};
    s.Frames(1);
    EXPECT_GT(a.GetObject().Position().x - start.x, 0.03f);
    EXPECT_LT(a.velocity.x, 3);
    EXPECT_GT(a.velocity.x, 2.5f);
    s.Seconds(1);
    EXPECT_EQ(a.velocity, Vec3{}) << "no destination: the crowd brings it to rest";
    EXPECT_NEAR(a.GetObject().Position().z, start.z, 1e-3);

    // Warp puts it elsewhere on the mesh at once.
    EXPECT_TRUE(a.Warp({15, 3, 15}));
    EXPECT_NEAR(a.GetObject().Position().x, 15, 1e-3);
    EXPECT_NEAR(a.GetObject().Position().y, 0, 0.3f);
    EXPECT_FALSE(a.Warp({100, 0, 100}));
}

TEST(NavAgent, SameRunMovesTheAgentsIdentically) {
    // Each run builds its own world, so nothing carries over from the first to the second.
    auto run = [] {
        SceneFixture s;
        s.Build(Scene());
        s.Frames(1);
        // Crossing paths, so that they avoid each other.
        Agent(s, "A").SetDestination({10, 0, 10});
        Agent(s, "B").SetDestination({-10, 0, 10});
        Agent(s, "C").SetDestination({10, 0, -10});
        std::vector<Vec3> track;
        for (int i = 0; i < 400; ++i) {
            s.Frames(1);
            // Three positions a frame in a fixed order: sample i belongs to frame i / 3 and agent
            // i % 3, which helps when a mismatch is reported. 400 frames give 1200 samples.
            for (const char* n : {"A", "B", "C"}) track.push_back(Agent(s, n).GetObject().Position());
        }
        return track;
    };
    auto first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality, with no tolerance: a tiny difference in one frame would grow as the agents
    // react to each other. It stops at the first mismatch, since those after it would only repeat
    // it.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

TEST(NavAgent, DebugViewFillsItsOwnLinesEachFrameWhileOn) {
    SceneFixture s;
    s.Build(Scene());
    s.Frames(1);
    Agent(s, "A").SetDestination({10, 0, 10});
    engine::NavWorld& nav = s.world.Module<engine::NavWorld>();
    const auto& lines = nav.DebugLines();
    s.Frames(1);
    EXPECT_TRUE(lines.empty());

    engine::Script script;
    std::string error;
    engine::Script::Host host{&s.world,
                              SceneFixture::kFrameTime,
                              [&] {
                                  s.world.Frame(SceneFixture::kFrameTime);
                                  return true;
                              },
                              {}};
    ASSERT_TRUE(script.Parse("navdebug on\n", "t.script", error)) << error;
    ASSERT_TRUE(script.Run(host, error)) << error;
    // At once: mesh edges, three agent squares and A's path.
    EXPECT_GT(lines.size(), 3u * 4 + 1);
    // Refilled each frame: A's square follows it.
    auto agentLines = [&] {
        std::vector<Vec3> ends;
        for (const engine::DebugLine& l : lines)
            if (l.color.r == 1) ends.push_back(l.from);
        return ends;
    };
    const auto before = agentLines();
    const std::size_t count = lines.size();
    s.Seconds(1);
    EXPECT_NE(agentLines(), before);
    EXPECT_LT(lines.size(), 2 * count) << "refilled, not appended to";
    EXPECT_TRUE(s.world.Module<engine::RenderScene>().DebugLines().empty()) << "drawing them is the app's";

    ASSERT_TRUE(script.Parse("navdebug off\n", "t.script", error));
    ASSERT_TRUE(script.Run(host, error));
    EXPECT_TRUE(lines.empty());
    s.Frames(1);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(script.Parse("navdebug maybe\n", "t.script", error) && script.Run(host, error));

    // The engine reads no key for it.
    s.Tap(engine::Key::F4);
    EXPECT_FALSE(nav.DebugView());
}

TEST(NavAgent, FarAgentsStillArriveAndStop) {
    SceneFixture s;
    s.Build(Scene());
    // A main camera far away: every agent is past the far distance.
    engine::Object& eye = s.Object("Main Camera");
    eye.tag = "MainCamera";
    eye.SetPosition({300, 0, 300});
    eye.Add<engine::Camera>();
    s.Frames(1);
    NavAgent& a = Agent(s, "A");
    NavAgent& b = Agent(s, "B");
    a.SetDestination({10, 0, 10});
    b.SetDestination({-10, 0, 10});
    s.Seconds(12);
    // The limits are wider than for agents near the camera, 0.3 against 0.1 here and 0.4 against
    // 0.3 for B. The velocities must still end at exactly zero.
    EXPECT_LT(engine::Distance(Flat(a.GetObject().Position()), {10, 0, 10}), 0.3f);
    EXPECT_NEAR(engine::Distance(Flat(b.GetObject().Position()), {-10, 0, 10}), 2, 0.4f);
    EXPECT_EQ(a.velocity, Vec3{});
    EXPECT_EQ(b.velocity, Vec3{});
}

TEST(NavAgent, FirstLevelBakesItsMeshAndPlacesItsWildlife) {
    SceneFixture s;
    std::string error;
    ASSERT_TRUE(s.world.LoadSceneNow("Level01", &error)) << error;
    s.Frames(1);
    ASSERT_TRUE(s.world.Module<engine::NavWorld>().HasMesh());
    // Its mesh was begun on workers once the scene's objects existed, and its first frame took it.
    EXPECT_TRUE(s.world.FindComponent<engine::NavSurface>()->TookAhead());
    // Its spawners' two objective dinosaurs and eight animals, all on the mesh.
    EXPECT_EQ(s.world.Module<engine::NavWorld>().AgentsOnMesh(), 10);
    // The trees and rocks are obstacles: the nearest mesh point to a tree's trunk is beside it.
    engine::Object* tree = s.world.Find("Tree");
    ASSERT_NE(tree, nullptr);
    Vec3 p;
    ASSERT_TRUE(s.world.Module<engine::NavWorld>().SamplePosition(tree->Position(), 3, p));
    EXPECT_GT(engine::Distance(Flat(p), Flat(tree->Position())), 0.7f);
    // A dinosaur on its patrol walks off across the level.
    engine::Object* dino = s.world.FindWithTag("Dinosaur");
    ASSERT_NE(dino, nullptr);
    const Vec3 start = dino->Position();
    s.Seconds(8);
    EXPECT_GT(engine::Distance(Flat(dino->Position()), Flat(start)), 3.0f);
}

// A bake begun once the scene exists is taken by the first frame only when what it bakes from is
// still the same: a crate moved in between is carved where it stands at that frame.
TEST(NavAgent, BakeBegunAheadIsTakenOnlyForTheSameInput) {
    for (bool moved : {false, true}) {
        SceneFixture s;
        s.Build(Scene());
        s.world.Module<engine::NavWorld>().SceneBuilt();
        if (moved) s.world.Find("Crate")->SetPosition({10, 1, 10});
        s.Frames(1);
        const auto& surface = *s.world.Find("Ground")->Get<engine::NavSurface>();
        EXPECT_EQ(surface.TookAhead(), !moved);
        Vec3 p;
        const auto& nav = s.world.Module<engine::NavWorld>();
        EXPECT_EQ(nav.SamplePosition({0, 0, 0}, 0.5f, p), moved) << "moved " << moved;
        EXPECT_EQ(nav.SamplePosition({10, 0, 10}, 0.5f, p), !moved) << "moved " << moved;
        EXPECT_EQ(nav.AgentsOnMesh(), 3);
    }
}

TEST(NavAgent, SurfaceNamesItselfWhenItClampsASetting) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Ground", "components": [
        {"type": "Terrain", "resolution": 25, "size": 48, "height": 0},
        {"type": "NavSurface", "tileSize": 48}]}]})");
    // A file is refused past the range; a value set in code is clamped when the mesh is baked.
    s.world.FindComponent<engine::NavSurface>()->maxSlope = 89;
    s.Frames(1);
    EXPECT_TRUE(s.world.Module<engine::NavWorld>().HasMesh());
    bool named = false;
    for (const auto& line : engine::LoggedLines())
        named |= line.find("NavSurface on \"Ground\"") != std::string::npos &&
                 line.find("maxSlope") != std::string::npos;
    EXPECT_TRUE(named);
}

// A blocker (the player) in the open, and two agents sent to stand where it stands: one with a
// disc, one with a long body. Neither comes inside it, head on or after it steps onto them.
TEST(NavAgent, BlockerKeepsAgentsOut) {
    SceneFixture s;
    s.Build(R"({"objects": [
  {"name": "Ground", "components": [{"type": "Terrain", "resolution": 25, "size": 48, "height": 0},
                                    {"type": "NavSurface", "tileSize": 48}]},
  {"name": "Player", "position": [8, 0, 8], "components": [{"type": "NavBlocker", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]},
  {"name": "Disc", "position": [-10, 0, 8], "components": [{"type": "NavAgent", "speed": 6, "acceleration": 20, "radius": 0.5}]},
  {"name": "Long", "position": [8, 0, -10], "components": [{"type": "NavAgent", "speed": 6, "acceleration": 20, "radius": 1.2, "bodySize": [1.8, 0, 4.2]}]}
]})");
    s.Frames(1);
    engine::Object& player = *s.world.Find("Player");
    NavAgent& disc = Agent(s, "Disc");
    NavAgent& body = Agent(s, "Long");
    // The gap between the blocker's axis and the nearest point of the agent's footprint.
    auto gap = [&](NavAgent& a) {
        const Vec3 at = a.GetObject().Position(), p = player.Position();
        if (a.bodySize.x <= 0) return Flat(at - p).Length() - a.radius;
        const Vec3 local = a.GetObject().Rotation().Inverse() * (p - at);
        const float dx = std::max(0.0f, std::abs(local.x) - a.bodySize.x * 0.5f);
        const float dz = std::max(0.0f, std::abs(local.z) - a.bodySize.z * 0.5f);
        return std::sqrt(dx * dx + dz * dz);
    };
    ASSERT_TRUE(disc.SetDestination(player.Position()));
    ASSERT_TRUE(body.SetDestination(player.Position()));
    float closest[2] = {100, 100};
    for (int frame = 0; frame < 360; ++frame) {
        s.Frames(1);
        closest[0] = std::min(closest[0], gap(disc));
        closest[1] = std::min(closest[1], gap(body));
    }
    EXPECT_GE(closest[0], 0.5f - 1e-3f);
    EXPECT_GE(closest[1], 0.5f - 1e-3f);
    EXPECT_LT(closest[0], 0.6f) << "it comes right up to the blocker";
    EXPECT_LT(closest[1], 0.6f);
    EXPECT_LT(Flat(body.GetObject().Position() - player.Position()).Length(), 2.7f) << "head on";

    // The blocker steps onto the resting disc agent: the agent is pushed aside, along the mesh.
    player.SetPosition(disc.GetObject().Position() + Vec3{0.2f, 0, 0});
    s.Frames(1);
    EXPECT_GE(gap(disc), 0.5f - 1e-3f);
    EXPECT_TRUE(disc.IsOnNavMesh());
}

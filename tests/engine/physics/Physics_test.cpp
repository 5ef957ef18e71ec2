/*
 * Builds small scenes from JSON text, runs them through the engine's physics world, and compares
 * the outcome with distances, heights and speeds worked out by hand. The tests follow one path:
 * build the scene, fetch the physics module and objects, set any world options, advance frames or
 * seconds, then check. Every test makes its own fixture, and those with tables of stepped cases
 * make one for each row, so no bodies or settings carry over. Queries are checked against known
 * geometry or against Bullet's own sweeps and overlaps, while a small recording component captures
 * the trigger and collision calls.
 */
#include <algorithm>
#include <limits>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"

using namespace engine;

namespace {

// A floor, a crate, a box on the ignore-raycast layer, a trigger volume and a ball on layer 8,
// all along +z from the origin, and one box far away.
constexpr const char* kRow = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
  {"name": "Zone", "position": [0, 0.5, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Hidden", "layer": 2, "position": [0, 0.5, 3], "components": [{"type": "BoxCollider"}]},
  {"name": "Crate", "position": [0, 0.5, 5], "components": [{"type": "BoxCollider"}]},
  {"name": "Ball", "layer": 8, "position": [0, 0.5, 8], "components": [{"type": "SphereCollider"}]},
  {"name": "Far", "position": [0, 0.5, 900], "components": [{"type": "BoxCollider"}]}
]})";

// A null collider gives the same word the ray table uses for a miss, so hits and misses compare as
// plain strings.
std::string NameOf(const Collider* c) { return c ? c->GetObject().name : "nothing"; }

// Counts the physics calls its object receives.
class Recorder : public Component {
public:
    static constexpr const char* kType = "Recorder";
    std::string_view TypeName() const override { return kType; }
    // Names are copied rather than pointers kept, so the lists stay readable after the other
    // object has been removed from the world.
    void OnVolumeEnter(Component& other) override { enters.push_back(other.GetObject().name); }
    void OnVolumeExit(Component& other) override { exits.push_back(other.GetObject().name); }
    void OnCollision(Component& other) override { collisions.push_back(other.GetObject().name); }
    std::vector<std::string> enters, exits, collisions;
};

}  // namespace

TEST(Physics, RaycastReportsTheClosestColliderTheQueryAccepts) {
    // Distances run from the origin to the near face along z: the crate at z 5 is 1 deep, so from
    // z 0 it is met at 5 - 0.5 = 4.5, and from z 10 the far box is met at 900 - 0.5 - 10 = 889.5.
    struct Case {
        Vec3 origin;
        std::uint32_t mask;
        QueryTriggers triggers;
        bool global;
        const char* expected;
        float distance;
        const char* what;
    };
    const std::uint32_t all = kAllLayers, def = kDefaultRaycastLayers;
    const Case cases[] = {
        {{0, 0.5f, 0}, def, QueryTriggers::UseGlobal, true, "Zone", 1.5f, "triggers hit by the global setting"},
        {{0, 0.5f, 0}, def, QueryTriggers::UseGlobal, false, "Crate", 4.5f, "global setting off; layer 2 left out"},
        {{0, 0.5f, 0}, def, QueryTriggers::Ignore, true, "Crate", 4.5f, "triggers ignored by the query"},
        {{0, 0.5f, 0}, all, QueryTriggers::Ignore, true, "Hidden", 2.5f, "layer 2 named in the mask"},
        {{0, 0.5f, 0}, 1u << 8, QueryTriggers::Collide, false, "Ball", 7.5f, "only layer 8"},
        {{0, 0.5f, 5}, def, QueryTriggers::UseGlobal, true, "Ball", 2.5f, "starting inside the crate"},
        {{0, 0.5f, 10}, def, QueryTriggers::UseGlobal, true, "Far", 889.5f, "unlimited length"},
        {{0, 0.5f, 901}, def, QueryTriggers::UseGlobal, true, "nothing", 0, "nothing ahead"},
    };
    SceneFixture s;
    s.Build(kRow);
    PhysicsWorld& physics = s.world.Module<engine::PhysicsWorld>();
    for (const Case& c : cases) {
        // This is state of the world, not of one query, so each row must set it before casting. A
        // row asking for Ignore or Collide overrides it.
        physics.queriesHitTriggers = c.global;
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must come back in world units. Measured
        // in multiples of the direction, the zone would read 0.75 instead of 1.5.
        bool found = physics.Raycast(c.origin, {0, 0, 2}, hit, kUnlimited, c.mask, c.triggers);
        EXPECT_EQ(found ? NameOf(hit.collider) : "nothing", c.expected) << c.what;
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3) << c.what;
        // The rays travel along +z, so the face they meet must point back at them.
        EXPECT_NEAR(hit.normal.z, -1, 1e-3) << c.what;
    }
    RaycastHit hit;
    // The last row left triggers switched on globally, so Ignore is needed here; otherwise the
    // zone at 1.5 would be hit. The nearest solid the mask accepts is the crate at 4.5, beyond the
    // limit of 4.
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 4.0f, def, QueryTriggers::Ignore)) << "too short";
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {0, 0, 0}, hit)) << "no direction";
}

TEST(Physics, QueriesAndMovesWithoutNumbersFindNothing) {
    SceneFixture s;
    s.Build(kRow);
    // A second Build adds to the scene and does not replace it; the last ray of this test still
    // needs the row of objects.
    s.Build(
        R"({"objects": [{"name": "Player", "position": [0, 1.02, -3], "components": [{"type": "CharacterController"}]}]})");
    s.Frames(1);
    PhysicsWorld& physics = s.world.Module<engine::PhysicsWorld>();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    std::vector<Collider*> found;
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {nan, 0, 1}, hit));
    EXPECT_FALSE(physics.Raycast({nan, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {0, 0, inf}, hit));
    EXPECT_FALSE(physics.SphereCast({0, 0.5f, 0}, inf, {0, 0, 1}, hit));
    EXPECT_FALSE(physics.SphereCast({0, 0.5f, 0}, nan, {0, 0, 1}, hit));
    EXPECT_EQ(physics.OverlapSphere({0, nan, 0}, 1, found), 0);
    auto& cc = *s.world.Find("Player")->Get<CharacterController>();
    // Read after the frame has run, so whatever that frame does to the player is not taken for an
    // effect of the moves below.
    const Vec3 at = cc.GetObject().Position();
    cc.Move({nan, 0, 0});
    cc.Move({inf, 0, 0});
    // The comparison is exact, and NaN equals nothing, so a position spoiled by either move fails
    // here too.
    EXPECT_EQ(cc.GetObject().Position(), at);
    EXPECT_TRUE(physics.Raycast({0, 0.5f, 0}, {0, 0, 1}, hit)) << "and the world still answers";
}

TEST(Physics, SphereCastAndOverlapSkipWhatTheyStartInsideAndKeepJoinOrder) {
    SceneFixture s;
    s.Build(kRow);
    s.Build(
        R"({"objects": [{"name": "Pillar", "position": [0, 1, -3], "components": [{"type": "CapsuleCollider"}]}]})");
    PhysicsWorld& physics = s.world.Module<engine::PhysicsWorld>();

    RaycastHit hit;
    // The sphere's centre stops one radius short of the crate's face: 4.5 - 0.25 = 4.25. At height
    // 0.5 it also clears the floor, whose top is at 0, by 0.25.
    ASSERT_TRUE(physics.SphereCast({0, 0.5f, 0}, 0.25f, {0, 0, 1}, hit, kUnlimited, kDefaultRaycastLayers,
                                   QueryTriggers::Ignore));
    EXPECT_EQ(NameOf(hit.collider), "Crate");
    EXPECT_NEAR(hit.distance, 4.25f, 1e-3);
    // From the middle of the pillar straight down: the floor, not the pillar around it.
    ASSERT_TRUE(physics.SphereCast({0, 1, -3}, 0.5f, {0, -1, 0}, hit, 1.0f));
    EXPECT_EQ(NameOf(hit.collider), "Ground");
    // The centre starts at height 1 and stops at 0.5, one radius above the floor, which leaves a
    // travel of 0.5 within the allowed 1.
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3);

    struct Case {
        bool global;
        std::uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> expected;
    };
    // The sphere spans z 1.3 to 3.7 and reaches below the floor's top, so it touches the ground,
    // the zone (1.5 to 2.5) and the hidden box (2.5 to 3.5), but not the crate, which begins at
    // 4.5. The vectors are compared in order, so the names must also come in the order the scene
    // lists them.
    for (const Case& c : {Case{true, kAllLayers, QueryTriggers::UseGlobal, {"Ground", "Zone", "Hidden"}},
                          Case{false, kAllLayers, QueryTriggers::UseGlobal, {"Ground", "Hidden"}},
                          Case{true, kAllLayers, QueryTriggers::Ignore, {"Ground", "Hidden"}},
                          Case{false, kDefaultRaycastLayers, QueryTriggers::Collide, {"Ground", "Zone"}}}) {
        physics.queriesHitTriggers = c.global;
        std::vector<Collider*> found;
        physics.OverlapSphere({0, 0.5f, 2.5f}, 1.2f, found, c.mask, c.triggers);
        std::vector<std::string> names;
        for (Collider* col : found) names.push_back(NameOf(col));
        EXPECT_EQ(names, c.expected);
    }
}

TEST(Physics, TerrainRaysHitTheSurfaceTheBodiesMeet) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Ground", "position": [3, -6, -2], "components": [
        {"type": "TerrainCollider"}, {"type": "Terrain", "resolution": 65, "size": 128, "height": 14, "seed": 3}]}]})");
    PhysicsWorld& physics = s.world.Module<engine::PhysicsWorld>();
    Object& ground = *s.world.Find("Ground");
    const HeightField& field = ground.Get<Terrain>()->Field();

    // Straight down onto samples: the stored heights exactly.
    for (auto [i, j] : {std::pair{0, 0}, {10, 20}, {64, 64}, {33, 7}}) {
        // The object's position is the middle of the terrain, hence the 64, half of its size. With
        // cells of 2, sample (10, 20) lies at x = 3 - 64 + 20 = -41 and z = -2 - 64 + 40 = -26.
        // Samples (0, 0) and (64, 64) are the outer corners, so a ray exactly on the edge must hit
        // as well.
        Vec3 top{ground.Position().x - 64 + float(i) * field.CellSize(), 30,
                 ground.Position().z - 64 + float(j) * field.CellSize()};
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(top, {0, -1, 0}, hit)) << i << "," << j;
        EXPECT_NEAR(hit.point.y, ground.Position().y + field.Sample(i, j), 1e-3) << i << "," << j;
        EXPECT_GT(hit.normal.y, 0);
        EXPECT_EQ(hit.collider, ground.Get<TerrainCollider>());
        // From below, the surface lets the ray through.
        EXPECT_FALSE(physics.Raycast(top - Vec3{0, 60, 0}, {0, 1, 0}, hit));
    }
    // Slanting rays from above the ground agree with a thin sphere swept through Bullet's field.
    Random r(5);
    // Counts the rays that hit, because the loop would also pass if both queries missed every
    // time.
    int compared = 0;
    for (int k = 0; k < 150; ++k) {
        Vec3 o{r.Range(-55.f, 55.f), 0, r.Range(-55.f, 55.f)};
        // The origins lie at least 0.5 above the surface and inside the terrain's edges. The
        // directions below lean downwards in every case, so most rays should reach the ground
        // within 40.
        o.y = ground.Get<Terrain>()->GroundHeight(o) + r.Range(0.5f, 6.0f);
        Vec3 d{r.Range(-1.f, 1.f), r.Range(-0.6f, -0.05f), r.Range(-1.f, 1.f)};
        RaycastHit ray, sweep;
        bool a = physics.Raycast(o, d, ray, 40);
        bool b = physics.SphereCast(o, 0.001f, d, sweep, 40);
        // Stops at the first disagreement, since comparing distances means nothing when just one
        // of the two has hit.
        ASSERT_EQ(a, b) << "ray " << k;
        if (!a) continue;
        ++compared;
        // The sphere's radius shows along the ray as radius / sin(angle to the surface).
        const float grazing = std::abs(Dot(d.Normalized(), ray.normal));
        // The allowance grows as the ray flattens: head on it is 0.012, while at a sine of 0.1 it
        // is 0.01 + 0.02 = 0.03.
        EXPECT_NEAR(ray.distance, sweep.distance, 0.01f + 0.002f / grazing) << "ray " << k;
    }
    EXPECT_GT(compared, 100);
}

TEST(Physics, BodiesFallUnderTheWorldGravityAndComeToRest) {
    struct Case {
        Vec3 gravity;
        // Worked from y = 5 - g * t * t / 2 with t = 0.5: default gravity gives about 3.774 and a
        // pull of 20 gives 2.5.
        float yAfterHalfSecond;
        const char* what;
    };
    for (const Case& c :
         {Case{{0, -9.81f, 0}, 5 - 0.5f * 9.81f * 0.25f, "default gravity"},
          Case{{0, -20, 0}, 5 - 0.5f * 20 * 0.25f, "stronger gravity"}, Case{{0, 0, 0}, 5, "no gravity"}}) {
        SceneFixture s;
        // Box lists its collider before its body and Lift the other way round, so both orders have
        // to work.
        s.Build(R"({"objects": [
          {"name": "Ground", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
          {"name": "Box", "position": [0, 5, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2}]},
          {"name": "Lift", "position": [4, 5, 0], "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]}
        ]})");
        // Gravity changes after the scene is built, so the new value has to reach bodies that were
        // made under the old one.
        s.world.Module<engine::PhysicsWorld>().SetGravity(c.gravity);
        s.Seconds(0.5);
        Object& box = *s.world.Find("Box");
        // Bullet integrates velocity first: a step's fall runs up to one step of speed ahead.
        EXPECT_NEAR(box.Position().y, c.yAfterHalfSecond, std::abs(c.gravity.y) * 0.5f * 0.02f + 1e-3f) << c.what;
        EXPECT_NEAR(box.Get<RigidBody>()->velocity.y, c.gravity.y * 0.5f, 1e-3f) << c.what;
        EXPECT_NEAR(s.world.Find("Lift")->Position().y, 5, 1e-6) << c.what << ": kinematic bodies do not fall";
        // Without gravity the box never lands, so the resting checks below do not apply.
        if (c.gravity.y == 0) continue;
        // At default gravity the drop of 4.5 takes just under a second in all, which leaves over
        // two seconds to settle. The box then rests with its centre half its height above the
        // floor, at 0.5.
        s.Seconds(3);
        EXPECT_NEAR(box.Position().y, 0.5f, 0.03f) << c.what << ": resting on the ground";
        EXPECT_NEAR(box.Get<RigidBody>()->Velocity().Length(), 0, 1e-2f) << c.what;
    }
}

TEST(Physics, ImpulsesChangeMomentumAndTurnTheBodyOffCentre) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2, "useGravity": false, "angularDrag": 0}]}
    ]})");
    auto& body = *s.world.Find("Box")->Get<RigidBody>();
    // No step runs before the checks, so an impulse must show in the velocity at once: 4 / 2 kg =
    // 2 along x. Applied at the centre, it gives no spin.
    body.AddImpulse({4, 0, 0});
    EXPECT_NEAR(body.Velocity().x, 2, 1e-5);
    EXPECT_NEAR(body.AngularVelocity().Length(), 0, 1e-6);
    // The push adds 2 / 2 kg = 1 along z. Its arm of 0.5 along x is at right angles to it, so the
    // turning effect lies wholly along y. The sign is left open by the check below.
    body.AddImpulseAtPoint({0, 0, 2}, {0.5f, 0, 0});
    EXPECT_NEAR(body.Velocity().z, 1, 1e-5);
    EXPECT_GT(std::abs(body.AngularVelocity().y), 0.1f) << "a push at the side turns it about y";
    s.Seconds(1);
    EXPECT_NEAR(s.world.Find("Box")->Position().x, 2, 0.05f) << "the object follows its body";
    EXPECT_NEAR(s.world.Find("Box")->Position().z, 1, 0.05f);
}

TEST(Physics, TriggerVolumesReportEnterAndExitToBothSidesAndCollisionsOnce) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
      {"name": "Zone", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}]},
      {"name": "Ball", "position": [0, 6, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody"}]}
    ]})");
    // The recorders must be in place before the first step, or the early calls would go uncounted.
    auto& zone = s.world.Find("Zone")->Add<Recorder>();
    auto& ball = s.world.Find("Ball")->Add<Recorder>();
    auto& ground = s.world.Find("Ground")->Add<Recorder>();
    // The ball touches the zone from a centre height of 3.75 down to 2.25 and lands after about
    // 1.1 seconds, so it then lies on the ground for most of the run, long enough for repeated
    // collision calls to show up.
    s.Seconds(3);
    using V = std::vector<std::string>;
    EXPECT_EQ(zone.enters, V{"Ball"});
    EXPECT_EQ(zone.exits, V{"Ball"});
    EXPECT_EQ(ball.enters, V{"Zone"});
    EXPECT_EQ(ball.exits, V{"Zone"});
    EXPECT_EQ(ball.collisions, V{"Ground"}) << "one collision enter, however long it rests";
    EXPECT_EQ(ground.collisions, V{"Ball"});
    // Passing through a trigger counts as a volume call and not as a collision.
    EXPECT_TRUE(zone.collisions.empty());
}

TEST(Physics, OverlapsFollowObjectsShownHiddenCreatedAndRemovedInsideAVolume) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
      {"name": "Probe", "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]},
      {"name": "Rock", "components": [{"type": "SphereCollider"}]}
    ]})");
    // These lists are never cleared in this test, so the expected sizes are running totals: 1, 2,
    // then 3.
    auto& zone = s.world.Find("Zone")->Add<Recorder>();
    Object& probe = *s.world.Find("Probe");
    s.Frames(2);
    EXPECT_EQ(zone.enters.size(), 1u) << "in the volume from the start";
    probe.SetShown(false);
    // No frame runs between hiding and this check, so the exit call must come from inside
    // SetShown. Entering is different: it is found by a physics step, as the check after showing
    // it again demands.
    EXPECT_EQ(zone.exits.size(), 1u) << "hiding ends the overlap at once";
    s.Frames(2);
    probe.SetShown(true);
    EXPECT_EQ(zone.enters.size(), 1u) << "showing waits for the next step";
    s.Frames(2);
    EXPECT_EQ(zone.enters.size(), 2u);
    s.world.Remove(probe);
    s.Frames(1);
    EXPECT_EQ(zone.exits.size(), 2u) << "removal ends it";
    Object& fresh = s.world.Create("Fresh");
    fresh.Add<SphereCollider>();
    // Without gravity the new body stays inside the volume during the frames that follow.
    fresh.Add<RigidBody>().useGravity = false;
    s.Frames(2);
    EXPECT_EQ(zone.enters.size(), 3u) << "created inside";
    fresh.Get<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(zone.exits.size(), 3u) << "collider switched off";
    for (auto& name : zone.enters) EXPECT_NE(name, "Rock") << "a still collider in a still volume is not tracked";
}

TEST(Physics, TriggerSpheresMeetTheGroundWhereTheyOverlapIt) {
    SceneFixture s;
    s.Build(R"({"objects": [
      {"name": "Ground", "position": [3, -6, -2], "components": [
        {"type": "TerrainCollider"}, {"type": "Terrain", "resolution": 65, "size": 128, "height": 14, "seed": 3}]},
      {"name": "Ear", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RigidBody", "isKinematic": true}]},
      {"name": "Drifter", "position": [500, 30, 500], "components": [
        {"type": "SphereCollider", "isTrigger": true}, {"type": "RigidBody", "useGravity": false}]}
    ]})");
    PhysicsWorld& physics = s.world.Module<engine::PhysicsWorld>();
    Object& ground = *s.world.Find("Ground");
    Object& ear = *s.world.Find("Ear");
    auto& heard = ear.Add<Recorder>();
    auto* sphere = ear.Get<SphereCollider>();
    // Asks the world directly, independently of the enter and exit calls, and so supplies the
    // expected answer for each sphere.
    auto onGround = [&](Vec3 c, float r) {
        std::vector<Collider*> found;
        physics.OverlapSphere(c, r, found);
        return std::find(found.begin(), found.end(), ground.Get<TerrainCollider>()) != found.end();
    };

    // Wherever the sphere moves (over slopes, half buried, under the ground, past its edge, as big
    // as a gun's noise), it is in the ground's company exactly when Bullet's own overlap says so.
    Random r(11);
    int inside = 0, outside = 0;
    for (int k = 0; k < 300; ++k) {
        // Every tenth sphere is 20 to 40 in radius and covers many terrain cells; the rest are at
        // most 4.
        const float radius = k % 10 == 0 ? r.Range(20.f, 40.f) : r.Range(0.1f, 4.f);
        Vec3 c{r.Range(-75.f, 80.f), 0, r.Range(-75.f, 75.f)};
        c.y = ground.Get<Terrain>()->GroundHeight(c) + r.Range(-1.5f, 1.5f) * radius;
        // Skips spheres whose answer flips when the radius changes by a thousandth, which is 4 mm
        // for a radius of 4. There, rounding alone could decide between the query and the stepped
        // overlap.
        if (onGround(c, radius * 0.999f) != onGround(c, radius * 1.001f)) continue;  // too close to call
        const bool expected = onGround(c, radius);
        sphere->radius = radius;
        // Switching off and on ends any overlap left from the round before. Without it, a sphere
        // going from one spot in the ground to another would simply stay inside and report no new
        // enter.
        sphere->SetEnabled(false);
        sphere->SetEnabled(true);
        // Cleared after the switch, because switching off can itself deliver an exit, and before
        // the move whose calls are to be counted.
        heard.enters.clear();
        heard.exits.clear();
        ear.SetPosition(c);
        s.Frames(3);
        ASSERT_EQ(heard.enters.size(), expected ? 1u : 0u) << "sphere " << k << " r " << radius;
        // Guards the index: the list is rightly empty when no overlap is expected.
        if (!heard.enters.empty()) { EXPECT_EQ(heard.enters[0], "Ground"); }
        (expected ? inside : outside)++;
    }
    // Both answers must turn up often, or a tracker that gave the same reply each time could get
    // through.
    EXPECT_GT(inside, 60);
    EXPECT_GT(outside, 60);

    // A body that falls asleep half in the ground stays there until it moves off.
    ear.SetShown(false);
    Object& drifter = *s.world.Find("Drifter");
    auto& felt = drifter.Add<Recorder>();
    // The centre is put right on the surface. As a trigger without gravity the sphere is neither
    // pushed out nor pulled down, so it stays still and can fall asleep.
    drifter.SetPosition({20, ground.Get<Terrain>()->GroundHeight({20, 0, 20}), 20});
    s.Seconds(5);
    // Confirms the sleep, since otherwise the missing exit would say nothing about sleeping
    // bodies.
    EXPECT_TRUE(drifter.Get<RigidBody>()->IsSleeping());
    EXPECT_EQ(felt.enters, std::vector<std::string>{"Ground"});
    EXPECT_TRUE(felt.exits.empty());
    // The new velocity has to wake the body as well. At 40 a second it is soon far above the
    // ground, and the exit follows.
    drifter.Get<RigidBody>()->SetVelocity({0, 40, 0});
    s.Seconds(1);
    EXPECT_EQ(felt.exits, std::vector<std::string>{"Ground"});
}

TEST(Physics, StepsFollowThePhysicsStepLength) {
    struct Case {
        double step;
        const char* what;
    };
    for (const Case& c : {Case{0.02, "default step"}, Case{0.005, "short step"}}) {
        SceneFixture s;
        // Set before the scene is built, so no body is ever stepped at another length.
        s.world.SetPhysicsStep(c.step);
        s.Build(R"({"objects": [
          {"name": "Box", "position": [0, 10, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]}]})");
        s.Seconds(1);
        // The allowance shrinks with the step. After one second the extra fall is 9.81 * step / 2:
        // 0.098 at 0.02 and 0.025 at 0.005. If the short step were ignored, 0.098 would exceed its
        // allowance of 0.049 and fail.
        EXPECT_NEAR(s.world.Find("Box")->Position().y, 10 - 0.5f * 9.81f, 9.81f * float(c.step)) << c.what;
    }
}

TEST(Physics, BadMeshesAreRefusedWithAMessage) {
    // Meshes set in code; a scene file with such a mesh is refused when it loads.
    struct Case {
        // The mesh has three vertices, so valid indices are 0 to 2. The rows cover an incomplete
        // triangle, an index past the end and a negative one.
        std::vector<int> triangles;
        const char* message;
    };
    for (const Case& c : {Case{{0, 1}, "three indices per triangle"}, Case{{0, 1, 7}, "triangles[2] = 7"},
                          Case{{0, 1, -1}, "triangles[2] = -1"}}) {
        SceneFixture s;
        // The object is staged so that its mesh is filled in and attached before Commit brings it
        // into the world, where the refusal is expected.
        engine::Object& o = s.world.CreateStaged("Mesh");
        auto mesh = std::make_unique<engine::MeshCollider>();
        mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
        mesh->triangles = c.triangles;
        o.Attach(std::move(mesh));
        s.world.Commit(o);
        EXPECT_EQ(s.world.Module<engine::PhysicsWorld>().ColliderCount(), 0);
        // An assertion that stops the test, because back() on an empty list is undefined.
        ASSERT_FALSE(LoggedLines().empty());
        EXPECT_NE(LoggedLines().back().find(c.message), std::string::npos) << LoggedLines().back();
        EXPECT_NE(LoggedLines().back().find("\"Mesh\""), std::string::npos) << LoggedLines().back();
    }
}

TEST(Physics, TheSameRunGivesTheSameState) {
    // The whole simulation lives inside the lambda, fixture included, so the second run starts
    // from nothing the first one left.
    auto run = [] {
        SceneFixture s;
        s.Build(R"({"objects": [
          {"name": "Ground", "position": [0, -6, 0], "components": [{"type": "Terrain", "resolution": 65, "size": 64, "seed": 5},
                                                                    {"type": "TerrainCollider"}]},
          {"name": "Box1", "position": [1, 3, 2], "rotation": [10, 20, 30], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]},
          {"name": "Box2", "position": [1.3, 5, 2.2], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]},
          {"name": "Player", "position": [-2, 1.1, 0], "components": [{"type": "CharacterController"}]}
        ]})");
        auto* cc = s.world.Find("Player")->Get<CharacterController>();
        std::vector<float> state;
        for (int i = 0; i < 180; ++i) {
            s.Frames(1);
            // The path depends only on the frame number, with no clock or random source. The
            // steady downward part, 0.02 a frame, keeps pressing the player towards the ground.
            cc->Move(Vec3{std::sin(float(i) * 0.05f), -0.2f, std::cos(float(i) * 0.07f)} * 0.1f);
        }
        for (const char* name : {"Box1", "Box2", "Player"}) {
            Object& o = *s.world.Find(name);
            Vec3 p = o.Position();
            Quat q = o.Rotation();
            // Seven floats for each object, in a fixed order, so the two runs line up entry by
            // entry.
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return state;
    };
    const std::vector<float> first = run();
    // Compared without a tolerance, since even a tiny drift would mean the runs had parted.
    EXPECT_EQ(run(), first) << "bit for bit";
}

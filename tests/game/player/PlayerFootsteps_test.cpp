/*
 * Checks when footsteps sound as the player walks, stands or falls, and then two small scene
 * components: one that lifts objects to the water level and one that switches a renderer off. The
 * footstep tests use Walker, which runs frames of 0.1 s and reports the numbers of those in which
 * the audio log grew, so a step's timing can be compared as a list.
 */
#include "PlayerScenes.h"
#include "SceneFixture.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerMovement.h"

using namespace engine;
using game::PlayerFootsteps;
using playerscenes::Scene;

namespace {

// Sets no step interval and no volumes, so each test chooses its own; the test without settings
// relies on them being absent.
constexpr const char* kWalker = R"({"name": "PLAYER", "position": [0, 0.02, 0], "components": [
  {"type": "CharacterController", "center": [0, 1, 0]}, {"type": "PlayerMovement"}],
  "children": [{"name": "Feet", "components": [{"type": "AudioSource"},
    {"type": "PlayerFootsteps", "footstep_Clip": ["footstep1", "footstep2"]}]}]})";

struct Walker {
    explicit Walker(SceneFixture& fixture) : s(fixture) {
        s.Build(Scene({playerscenes::kFloor, kWalker}));
        steps = s.world.FindComponent<PlayerFootsteps>();
        Frames(10);  // settle
        // The log is emptied after settling, so sounds from the first frames are not taken for
        // steps.
        s.world.Module<engine::Audio>().ClearLog();
    }
    // Frames of 0.1 s; the frames (1 = the first of these) in which a step sounded.
    std::vector<int> Frames(int n, bool walking = false) {
        // The key keeps this state after the call, until the next call or the test changes it.
        s.world.Module<engine::Input>().SetKey(Key::W, walking);
        std::vector<int> at;
        for (int i = 1; i <= n; ++i) {
            std::size_t before = s.world.Module<engine::Audio>().Log().size();
            s.world.Frame(0.1);
            if (s.world.Module<engine::Audio>().Log().size() > before) at.push_back(i);
        }
        return at;
    }
    SceneFixture& s;
    PlayerFootsteps* steps;
};

using V = std::vector<int>;

}  // namespace

TEST(PlayerFootsteps, AStepEachTimeTheMovingTimePassesTheInterval) {
    SceneFixture s;
    Walker w(s);
    w.steps->step_Distance = 0.25f;
    w.steps->volume_Min = 0.2f;
    w.steps->volume_Max = 0.6f;
    // Each step sets the count back to zero. If the excess of 0.05 s were carried over, the third
    // step would come in frame 8 instead of 9.
    EXPECT_EQ(w.Frames(12, true), (V{3, 6, 9, 12})) << "0.3 s passes 0.25; the excess is dropped";
    for (auto& p : s.world.Module<engine::Audio>().Log()) {
        EXPECT_GE(p.volume, 0.2f);
        EXPECT_LE(p.volume, 0.6f);
        EXPECT_TRUE(p.clip == "footstep1" || p.clip == "footstep2") << p.clip;
    }
    EXPECT_EQ(w.Frames(2, true), V{});
    // The two frames before have gathered 0.2 s. One frame at rest clears it, so the next step
    // needs three full frames again instead of one.
    EXPECT_EQ(w.Frames(1, false), V{}) << "standing still";
    EXPECT_EQ(w.Frames(3, true), (V{3})) << "the count started again";
}

TEST(PlayerFootsteps, TimeInTheAirNeitherCountsNorRestarts) {
    SceneFixture s;
    Walker w(s);
    w.steps->step_Distance = 0.25f;
    EXPECT_EQ(w.Frames(2, true), V{});
    Object& player = *s.world.Find("PLAYER");
    player.SetPosition(player.Position() + Vec3{0, 3.5f, 0});
    // Clearing the vertical speed makes the fall start from rest. It takes longer than five
    // frames, so a step before then would mean that time in the air had been counted.
    s.world.FindComponent<game::PlayerMovement>()->vertical_Velocity = 0;
    s.world.Module<engine::Input>().SetKey(Key::W, false);
    V steps = w.Frames(30);
    ASSERT_EQ(steps.size(), 1u) << "landing";
    EXPECT_GT(steps[0], 5) << "not before the landing: 0.2 s carried over plus the landing frame";
}

TEST(PlayerFootsteps, WithoutSettingsEveryMovingFramePlaysSilently) {
    SceneFixture s;
    Walker w(s);
    // With an interval of 0, each moving frame of 0.1 s already passes it, and a volume range of 0
    // to 0 makes the steps silent though they are still logged.
    EXPECT_EQ(w.Frames(4, true), (V{1, 2, 3, 4}));
    for (auto& p : s.world.Module<engine::Audio>().Log()) EXPECT_EQ(p.volume, 0);
}

TEST(WaterFloat, LiftsWhatSinksBelowTheWater) {
    struct Case {
        float y, expected;
    };
    // The level is 15.5: an object below it is raised to it, one at or above it stays, and x and z
    // are left alone.
    for (auto [y, expected] : {Case{10, 15.5f}, Case{15.5f, 15.5f}, Case{16, 16}}) {
        SceneFixture s;
        s.Build(R"({"objects": [{"name": "Log", "position": [3, 0, -2], "components": [{"type": "WaterFloat"}]}]})");
        Object& log = *s.world.Find("Log");
        log.SetPosition({3, y, -2});
        s.Frames(1);
        EXPECT_EQ(log.Position(), (Vec3{3, expected, -2})) << "from " << y;
    }
}

namespace {
// Carries nothing but the type name MeshRenderer and the on/off state that every component has,
// which is all this test needs.
class MeshRenderer : public Component {
public:
    static constexpr const char* kType = "MeshRenderer";
    std::string_view TypeName() const override { return kType; }
};
}  // namespace

TEST(DisableRenderer, HidesTheRendererOnlyAndKeepsTheObjectWorking) {
    SceneFixture s;
    s.Build(R"({"objects": [{"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider"},
        {"type": "DisableRenderer"}]}]})");
    Object& wall = *s.world.Find("Wall");
    // Added after the scene is built but before its first frame, so the renderer has to be looked
    // up no earlier than that frame.
    auto& renderer = wall.Add<MeshRenderer>();
    s.Frames(1);
    EXPECT_FALSE(renderer.Enabled());
    EXPECT_TRUE(wall.Shown());
    RaycastHit hit;
    // The ray runs from the origin along +z and meets the wall at z = 5, so the object is still
    // there for physics although it is no longer drawn.
    EXPECT_TRUE(s.world.Module<engine::PhysicsWorld>().Raycast({0, 0, 0}, {0, 0, 1}, hit))
        << "its collider still answers";
}

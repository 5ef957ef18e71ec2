/*
 * Checks the two overhead map cameras and the switch between their displays. The tests build the
 * same small scene, move the player or call the switch, and read back positions, rotations and
 * shown flags. The map cameras act during a frame, so one has to run before their poses are read,
 * while the switch's methods take effect at once.
 */
#include "SceneFixture.h"
#include "game/aids/MiniMapScript.h"
#include "game/aids/Minimap.h"
#include "game/aids/MinimapSwitch.h"

using namespace engine;

namespace {

// MapA names its player, while MapB's Minimap is given none and must look it up by tag.
constexpr const char* kScene = R"({"objects": [
  {"name": "PLAYER", "tag": "Player", "position": [3, 1, 4]},
  {"name": "MapA", "position": [0, 50, 0], "components": [{"type": "MiniMapScript", "player": "PLAYER"}]},
  {"name": "MapB", "position": [0, 60, 0], "rotation": [90, 0, 0], "components": [{"type": "Minimap"}]},
  {"name": "DisplayA"}, {"name": "DisplayB", "shown": false},
  {"name": "Switch", "components": [{"type": "MinimapSwitch", "minimapA": "DisplayA", "minimapA_Camera": "MapA",
     "minimapB": "DisplayB", "minimapB_Camera": "MapB"}]}]})";

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(MiniMap, FollowsThePlayerAtItsOwnHeightTurningOnlyWithTheHeading) {
    SceneFixture s;
    s.Build(kScene);
    Object* player = s.world.Find("PLAYER");
    Object* a = s.world.Find("MapA");
    Object* b = s.world.Find("MapB");
    // Taken before the first frame, so a turn made at start-up would show as well.
    const Quat fixed = b->Rotation();
    struct Pose {
        Vec3 position;
        Vec3 euler;
    };
    for (const Pose& p :
         {Pose{{3, 1, 4}, {0, 0, 0}}, Pose{{-20, 7, 11}, {25, 70, 15}}, Pose{{5, -2, -9}, {-40, 200, 0}}}) {
        player->SetPosition(p.position);
        player->SetRotation(Quat::Euler(p.euler));
        s.Frames(1);
        ExpectNear(a->Position(), {p.position.x, 50, p.position.z}, "the rotating map");
        ExpectNear(b->Position(), {p.position.x, 60, p.position.z}, "the fixed map");
        // Straight down, its top toward the player's flat forward: no pitch or roll copied.
        EXPECT_LT(Angle(a->Rotation(), Quat::Euler(90, p.euler.y, 0)), 0.01f) << "heading " << p.euler.y;
        ExpectNear(a->Forward(), {0, -1, 0}, "looks down");
        EXPECT_LT(Angle(b->Rotation(), fixed), 0.01f) << "the fixed map never turns";
    }
}

TEST(MiniMap, FindsThePlayerByTagWhenNotGiven) {
    SceneFixture s;
    s.Build(kScene);
    s.Frames(1);
    // MapB starts at x 0, so reaching the player's 3 proves that the tag search worked.
    EXPECT_NEAR(s.world.Find("MapB")->Position().x, 3, 1e-5f);
}

TEST(MinimapSwitch, ShowsOneMapAndItsCameraHidingTheOther) {
    SceneFixture s;
    s.Build(kScene);
    auto* sw = s.world.FindComponent<game::MinimapSwitch>();
    // B goes first because A's display is the one already shown: both calls then have something to
    // change.
    sw->ViewMinimapB();
    EXPECT_FALSE(sw->minimapA->ShownSelf());
    EXPECT_TRUE(sw->minimapB->ShownSelf());
    EXPECT_TRUE(sw->minimapB_Camera->ShownSelf());
    sw->ViewMinimapA();
    EXPECT_TRUE(sw->minimapA->ShownSelf());
    EXPECT_TRUE(sw->minimapA_Camera->ShownSelf());
    EXPECT_FALSE(sw->minimapB->ShownSelf());
    EXPECT_FALSE(sw->minimapB_Camera->ShownSelf());
}

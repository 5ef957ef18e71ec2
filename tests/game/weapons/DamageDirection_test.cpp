/*
 * Checks which of four HUD arrows lights up when the player is hurt from a given place. Each blow
 * goes through HealthScript, and the tests then look at the arrows DamageDirection shows a frame
 * later. The order of the arrows list is ahead, right, behind, left, and the expected indices rely
 * on it.
 */
#include "SceneFixture.h"
#include "engine/core/Object.h"
#include "game/weapons/DamageDirection.h"
#include "game/player/HealthScript.h"

namespace {

using game::DamageDirection;
using game::HealthScript;

// A player with no camera of his own (his object's heading is the view) and the four arrows.
constexpr const char* kScene = R"({"objects": [
  {"name": "PLAYER", "tag": "Player", "components": [{"type": "HealthScript", "is_Player": true}]},
  {"name": "HUD", "components": [{"type": "DamageDirection",
     "arrows": ["HUD/Ahead", "HUD/Right", "HUD/Behind", "HUD/Left"]}], "children": [
    {"name": "Ahead", "shown": false}, {"name": "Right", "shown": false},
    {"name": "Behind", "shown": false}, {"name": "Left", "shown": false}]}
]})";

// Returns the index of the one arrow shown, -1 for none and -2 for several, so a test expecting
// one arrow also fails if two are lit.
int ShownArrow(const DamageDirection& d) {
    int shown = -1;
    for (int i = 0; i < int(d.arrows.size()); ++i)
        if (d.arrows[std::size_t(i)]->Shown()) shown = shown == -1 ? i : -2;
    return shown;
}

}  // namespace

TEST(DamageDirection, TheArrowPointsTowardTheBlowFromTheView) {
    struct Case {
        float heading;
        engine::Vec3 source;
        int arrow;
        const char* what;
    };
    // The nearest quarter wins and height plays no part. The source at (-5, 0, -4) lies about 129
    // degrees to the left, 39 from left and 51 from behind, so arrow 3 shows. A heading of 90
    // faces +x, which puts +z on the left.
    for (auto [heading, source, arrow, what] : {Case{0, {0, 0, 5}, 0, "ahead"},
                                                {0, {5, 0, 1}, 1, "right"},
                                                {0, {1, 2, -5}, 2, "behind, from above"},
                                                {0, {-5, 0, -4}, 3, "left, a little behind"},
                                                {90, {5, 0, 0}, 0, "turned to +x, ahead"},
                                                {90, {0, 0, 5}, 3, "turned to +x, +z is on the left"}}) {
        SceneFixture s;
        s.Build(kScene);
        auto* health = s.world.FindComponent<HealthScript>();
        auto* direction = s.world.FindComponent<DamageDirection>();
        health->GetObject().SetRotation(engine::Quat::Euler(0, heading, 0));
        s.Frames(1);
        EXPECT_EQ(ShownArrow(*direction), -1) << what;
        health->ApplyDamageFrom(10, source);
        s.Frames(1);
        EXPECT_EQ(ShownArrow(*direction), arrow) << what;
        // Just over a second, by which time the arrow must be hidden again.
        s.Seconds(1.05);
        EXPECT_EQ(ShownArrow(*direction), -1) << what << ": a second later";
    }
}

TEST(DamageDirection, ABlowNotTakenOrFromNowhereShowsNoArrow) {
    SceneFixture s;
    s.Build(kScene);
    auto* health = s.world.FindComponent<HealthScript>();
    auto* direction = s.world.FindComponent<DamageDirection>();
    s.Frames(1);
    health->ApplyDamage(10);  // a blow with no place
    s.Frames(1);
    EXPECT_EQ(ShownArrow(*direction), -1);
    // A static flag, set after the first half so that only the second blow is refused for this
    // reason; that blow does have a source.
    HealthScript::playerIsAlive = false;  // the level is over
    health->ApplyDamageFrom(10, {0, 0, 5});
    s.Frames(1);
    EXPECT_EQ(ShownArrow(*direction), -1);
}

/*
 * Drives the dinosaur's state machine a few frames at a time and checks its transitions, timers,
 * movement, animator flags, sounds and reaction to damage. A test builds a level from JSON flags,
 * puts the player at a chosen distance, runs frames and reads the controller's public fields. The
 * distance must be set before the frame that is to react to it, because the dinosaur moves in
 * between. Whether the player lives, the captured count and the scores are static, so they are
 * shared by all dinosaurs in a level and some tests write them directly.
 */
#include "DinoScenes.h"
#include "engine/physics/Collider.h"
#include "game/flow/LevelClearCondition.h"
#include "game/common/ScoreScript.h"

using namespace dino_test;
using game::HealthScript;

namespace {

const Vec3 kMiddle{0, 0, 0};

// Adds one for each object whose name matches, since the comparison yields 0 or 1. The tests use
// it for spawned effects, of which several with the same name can exist at once.
int CountNamed(SceneFixture& s, const char* name) {
    int n = 0;
    s.world.EachObject([&](engine::Object& o) { n += o.name == name; });
    return n;
}

}  // namespace

TEST(DinosaursController, FirstFrameDrawsADestinationWithinThePatrolRadius) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("patrol_Radius_Min": 4, "patrol_Radius_Max": 6)"));
    DinosaursController& d = l.Dino();
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::PATROL);
    EXPECT_FLOAT_EQ(d.patrol_Timer, 0) << "drawn in the first frame, so the timer starts again";
    EXPECT_FLOAT_EQ(d.current_safe_Distance, 7);
    EXPECT_FLOAT_EQ(d.fixedDeltaTime, 0.02f);
    EXPECT_EQ(d.ui.get(), s.world.Find("HUD"));
    EXPECT_EQ(d.target.get(), l.player);
    const Vec3 to = l.Agent().destination;
    // The height is dropped so that only the horizontal distance is held against the maximum
    // radius of 6; the extra 0.01 absorbs rounding.
    EXPECT_LE(engine::Distance(Vec3{to.x, 0, to.z}, kMiddle), 6.01f);
    EXPECT_FLOAT_EQ(l.Agent().speed, 0.5f);
    s.Seconds(1);
    EXPECT_GT(l.Agent().velocity.Length(), 0.1f);
    EXPECT_TRUE(l.Anim().GetBool("Walk"));
    // The next destination comes only once patrol_For_This_Time has passed.
    s.Seconds(2);
    EXPECT_EQ(l.Agent().destination, to);
}

TEST(DinosaursController, NoticesThePlayerAtTheSafeDistanceButNotBeyond) {
    struct Case {
        const char* flags;
        float d;
        DinosaursState expected;
    };
    // The pairs 7 and 7.01, and 1.8 and 1.81, pin both limits as inclusive. The last case is a
    // dinosaur that is predator and enemy at once: even at distance 1 it stays in the chase,
    // entering neither the attack nor the kill.
    for (auto [flags, d, expected] : {Case{R"("alert_Distance": 10)", 7, DinosaursState::SCARED},
                                      {R"("alert_Distance": 10)", 7.01f, DinosaursState::PATROL},
                                      {R"("is_Predator": true)", 7, DinosaursState::CHASE},
                                      {R"("is_Predator": true)", 7.01f, DinosaursState::PATROL},
                                      {R"("is_Enemy": true)", 7, DinosaursState::CHASE},
                                      // Fleeing with the player exactly at the alert distance ends in the same frame.
                                      {R"("alert_Distance": 7)", 7, DinosaursState::PATROL},
                                      // Within reach, the patrol passes through the chase into the attack or the kill.
                                      {R"("is_Enemy": true)", 1.8f, DinosaursState::ATTACK},
                                      {R"("is_Predator": true)", 1.8f, DinosaursState::KILL},
                                      {R"("is_Predator": true)", 1.81f, DinosaursState::CHASE},
                                      {R"("is_Predator": true, "is_Enemy": true)", 1, DinosaursState::CHASE}}) {
        SceneFixture s;
        Level l(s, Dino("Dino", kMiddle, flags));
        l.PlayerAt(d);
        // The comparison is exact on purpose: a rounding error in the placement would put the
        // boundary cases on the wrong side of their limit.
        ASSERT_EQ(l.Distance(), d);
        s.Frames(1);
        const std::string what = std::string(flags) + " at " + std::to_string(d);
        EXPECT_EQ(l.Dino().dinosaurs_State, expected) << what;
        // The end state alone does not tell whether it screamed. With the alert distance at 7 and
        // the player at 7 it ends on patrol but has passed through the flight, so one scream is
        // expected; on patrol at 7.01 it noticed nothing, so none is.
        EXPECT_EQ(s.Played("scream"), expected == DinosaursState::PATROL && d > 7 ? 0 : 1) << what;
    }
}

TEST(DinosaursController, ChaseEndsOnlyBeyondTheSafeDistanceAndReachIsInclusive) {
    SceneFixture s;
    // Whole numbers keep the limit exact: 2 + 2 is 4 without rounding, so a player at 4 tests
    // equality and one at 4.01 tests just beyond it.
    Level l(s, Dino("Dino", kMiddle, R"("is_Enemy": true, "attack_Distance": 2, "chase_After_Attack_Distance": 2)"));
    DinosaursController& d = l.Dino();
    l.PlayerAt(5);
    s.Frames(1);
    ASSERT_EQ(d.dinosaurs_State, DinosaursState::CHASE);
    EXPECT_FLOAT_EQ(l.Agent().speed, 4);
    EXPECT_FALSE(l.Anim().GetBool("Walk"));
    EXPECT_FALSE(l.Anim().GetBool("Run")) << "Run follows the motion, and it has not moved yet";
    l.PlayerAt(6);  // the warp takes its velocity
    s.Frames(3);
    EXPECT_TRUE(l.Anim().GetBool("Run"));
    l.PlayerAt(7);
    s.Frames(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::CHASE) << "exactly at the safe distance";
    l.PlayerAt(2);
    s.Frames(1);
    ASSERT_EQ(d.dinosaurs_State, DinosaursState::ATTACK) << "exactly at the attack distance";
    EXPECT_FALSE(l.Anim().GetBool("Run"));
    // Back to the chase only when strictly farther than attack + chase-after distances (4).
    l.PlayerAt(4);
    s.Frames(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::ATTACK);
    l.PlayerAt(4.01f);
    s.Frames(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::CHASE);
    l.PlayerAt(7.01f);
    s.Frames(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::PATROL);
    // Leaving the chase fills the patrol timer to its limit, which is why the next patrol frame
    // draws a destination and sets the timer back to 0.
    EXPECT_FLOAT_EQ(d.patrol_Timer, 15);
    const Vec3 before = l.Agent().destination;
    l.player->SetPosition({0, 0, 200});  // the chase's last run must not bring it back within 7
    s.Frames(1);
    EXPECT_FLOAT_EQ(d.patrol_Timer, 0) << "the patrol after a chase draws a destination at once";
    EXPECT_NE(l.Agent().destination, before);
}

TEST(DinosaursController, EnemyAttacksInItsFirstAttackFrameThenEveryWait) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("is_Enemy": true)"));
    DinosaursController& d = l.Dino();
    l.PlayerAt(1);
    s.Frames(1);
    ASSERT_EQ(d.dinosaurs_State, DinosaursState::ATTACK);
    EXPECT_EQ(s.Played("roar_raptor"), 1);
    EXPECT_TRUE(l.Anim().GetBool("Attack"));
    // The attack in the first frame has already reset the timer, so the next one is a full wait
    // away.
    EXPECT_FLOAT_EQ(d.attack_Timer, 0);
    EXPECT_TRUE(l.Agent().isStopped);
    EXPECT_EQ(l.Agent().velocity, Vec3{});
    // It faces the player.
    const Vec3 to = l.player->Position() - d.GetObject().Position();
    EXPECT_GT(engine::Dot(d.GetObject().Forward(), to * (1 / to.Length())), 0.999f);
    // The wait of 2 s is bracketed: still one roar at 1.9 s, a second one by 2.1 s.
    s.Seconds(1.9);
    EXPECT_EQ(s.Played("roar_raptor"), 1);
    s.Seconds(0.2);
    EXPECT_EQ(s.Played("roar_raptor"), 2);

    // With the player dead it gives up once the timer runs past the wait, and notices nothing.
    HealthScript::playerIsAlive = false;
    // The second attack came shortly before the player's death, so the timer stands a little under
    // 0.1 s here. Another 1.9 s keeps it just below the wait of 2 s, and the 0.2 s after that
    // takes it past.
    s.Seconds(1.9);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::ATTACK);
    EXPECT_FLOAT_EQ(d.safe_Distance, 0);
    s.Seconds(0.2);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::PATROL);
    EXPECT_EQ(s.Played("roar_raptor"), 2);
    // The player has not been moved away, so only the safe distance of 0 keeps the patrol from
    // noticing him again.
    s.Seconds(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::PATROL);
}

TEST(DinosaursController, AttackerTurnsOnlyAboutTheVerticalTowardThePlayer) {
    // The player's position is the middle of his body, about a metre above the feet of a
    // creature beside him; on a slope he may stand below it too.
    for (const float up : {1.0f, -0.6f}) {
        SceneFixture s;
        Level l(s, Dino("Dino", kMiddle, R"("is_Enemy": true)"));
        DinosaursController& d = l.Dino();
        l.PlayerAt(0);
        // Both offsets lie within the reach of 1.8: the distance is about 1.62 with the player 1
        // above and about 1.41 with him 0.6 below. The horizontal direction is (-0.9, 0.9) divided
        // by 1.273, which gives the -0.7071 and 0.7071 expected below.
        l.player->SetPosition(d.GetObject().Position() + Vec3{-0.9f, up, 0.9f});
        s.Frames(1);
        ASSERT_EQ(d.dinosaurs_State, DinosaursState::ATTACK) << up;
        const engine::Object& body = d.GetObject();
        EXPECT_GT(body.Up().y, 0.9999f) << up << ": it stays upright";
        EXPECT_NEAR(body.Forward().x, -0.7071f, 1e-3f) << up;
        EXPECT_NEAR(body.Forward().z, 0.7071f, 1e-3f) << up;
    }
}

TEST(DinosaursController, AHitRaisesTheSafeDistanceUntilItIsRestored) {
    SceneFixture s;
    Level l(s, Dino("Pred", {-20, 0, 0}, R"("is_Predator": true)") + ",\n" + Dino("Timid", {-20, 0, 20}));
    DinosaursController& pred = l.Dino("Pred");
    DinosaursController& timid = l.Dino("Timid");
    // The player is 50 from one dinosaur and about 54 from the other, far outside the normal 7 but
    // inside the raised 80, so only the hit can make them react.
    l.player->SetPosition({30, 0, 0});
    pred.ApplyDamage(10);
    timid.ApplyDamage(10);
    EXPECT_FLOAT_EQ(pred.safe_Distance, 80);
    EXPECT_FLOAT_EQ(pred.health, 90);
    s.Frames(1);
    // The predator chases on the raised distance; the timid one screams and, the player being
    // beyond its alert distance, is back on patrol in the same frame with its distance restored.
    EXPECT_EQ(pred.dinosaurs_State, DinosaursState::CHASE);
    EXPECT_FLOAT_EQ(pred.safe_Distance, 80);
    EXPECT_EQ(timid.dinosaurs_State, DinosaursState::PATROL);
    EXPECT_FLOAT_EQ(timid.safe_Distance, 7);
    EXPECT_EQ(s.Played("scream"), 2);
    // The chase lasts until the player is more than 80 units away.
    l.player->SetPosition(pred.GetObject().Position() + Vec3{0, 0, 79});
    s.Frames(1);
    EXPECT_EQ(pred.dinosaurs_State, DinosaursState::CHASE);
    l.player->SetPosition(pred.GetObject().Position() + Vec3{0, 0, 81});
    s.Frames(1);
    EXPECT_EQ(pred.dinosaurs_State, DinosaursState::PATROL);
    // Giving up the chase restores the normal distance, otherwise the predator would go on
    // noticing the player from 80 away.
    EXPECT_FLOAT_EQ(pred.safe_Distance, 7);
}

TEST(DinosaursController, GunshotScaresInEveryState) {
    struct Case {
        const char* flags;
        DinosaursState from;
        bool playerAlive;
    };
    for (auto [flags, from, alive] : {Case{R"("alert_Distance": 20)", DinosaursState::PATROL, true},
                                      {R"("alert_Distance": 20, "is_Enemy": true)", DinosaursState::ATTACK, true},
                                      {R"("alert_Distance": 20, "is_Predator": true)", DinosaursState::KILL, true},
                                      {R"("is_Predator": true)", DinosaursState::CHASE, false}}) {
        SceneFixture s;
        Level l(s, Dino("Dino", kMiddle, flags) + R"(,
  {"name": "Noise", "tag": "GunSound", "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "Other", "components": [{"type": "SphereCollider", "isTrigger": true}]})");
        DinosaursController& d = l.Dino();
        l.PlayerAt(5);
        // The state is set by hand and the volume event called directly, so each starting state is
        // tested without playing through the way into it.
        d.dinosaurs_State = from;
        HealthScript::playerIsAlive = alive;
        d.OnVolumeEnter(*s.world.Find("Other")->Get<engine::Collider>());
        EXPECT_EQ(d.dinosaurs_State, from) << "only the gun's noise zone counts";
        d.OnVolumeEnter(*s.world.Find("Noise")->Get<engine::Collider>());
        EXPECT_EQ(d.dinosaurs_State, DinosaursState::SCARED) << flags;
        EXPECT_TRUE(l.Anim().GetBool("Scared"));
        EXPECT_FALSE(l.Anim().GetBool("Walk"));
        // A single scream also shows that the untagged volume caused none.
        EXPECT_EQ(s.Played("scream"), 1);
        // In half a second at speed 4 the dinosaur covers at most 2 units, so from 5 it cannot
        // pass the alert distance of 20 that would end the flight.
        s.Frames(30);
        // With the player dead it keeps running: both tests of the flight need him alive.
        EXPECT_EQ(d.dinosaurs_State, DinosaursState::SCARED) << flags;
        EXPECT_FLOAT_EQ(l.Agent().speed, 4);
    }
}

TEST(DinosaursController, FlightDrawsItsFirstPointOnlyAfterTheScaredTime) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("alert_Distance": 20, "scared_For_This_Time": 1,
        "patrol_Radius_Min": 3, "patrol_Radius_Max": 5)"));
    DinosaursController& d = l.Dino();
    l.PlayerAt(6);
    s.Frames(1);
    ASSERT_EQ(d.dinosaurs_State, DinosaursState::SCARED);
    // Still the destination from before the flight, as the scared timer starts empty and has to
    // reach 1 s before a point is drawn.
    const Vec3 first = l.Agent().destination;
    s.Seconds(0.5);
    EXPECT_EQ(l.Agent().destination, first);
    s.Seconds(0.6);
    EXPECT_NE(l.Agent().destination, first);
    // Leaving the flight leaves the timer full: the next flight draws in its first frame.
    l.player->SetPosition(d.GetObject().Position() + Vec3{0, 0, 25});
    s.Frames(1);
    ASSERT_EQ(d.dinosaurs_State, DinosaursState::PATROL);
    EXPECT_FLOAT_EQ(d.scared_Timer, 1);
    // The patrol gets a frame of its own before its point is read, so a destination it draws there
    // is not mistaken for the flight's.
    s.Frames(1);
    const Vec3 patrolPoint = l.Agent().destination;
    l.PlayerAt(6);
    s.Frames(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::SCARED);
    EXPECT_NE(l.Agent().destination, patrolPoint);
    EXPECT_FLOAT_EQ(d.scared_Timer, 0);
}

TEST(DinosaursController, DeadDinosaurIsRemovedAfterFiveSeconds) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle));
    DinosaursController& d = l.Dino();
    d.ApplyDamage(60);
    EXPECT_FALSE(d.is_Dead);
    EXPECT_EQ(CountNamed(s, "Blood"), 1);
    d.ApplyDamage(40);  // exactly what is left
    EXPECT_TRUE(d.is_Dead);
    EXPECT_FALSE(d.Enabled());
    EXPECT_TRUE(l.Anim().GetBool("Dead"));
    EXPECT_TRUE(l.Agent().isStopped);
    EXPECT_EQ(CountNamed(s, "Blood"), 2);
    EXPECT_EQ(CountNamed(s, "Impact"), 1);
    d.ApplyDamage(40);  // a dead dinosaur only bleeds
    EXPECT_FLOAT_EQ(d.health, 0);
    EXPECT_EQ(CountNamed(s, "Blood"), 3);
    EXPECT_EQ(s.Played("death_dino"), 0);
    // Seven frames are about 0.117 s, just past the delay of the death sound.
    s.Frames(7);
    EXPECT_EQ(s.Played("death_dino"), 1) << "0.1 s after the death";
    s.Seconds(1);
    EXPECT_EQ(CountNamed(s, "Blood"), 0) << "effects last a second";
    // Its turn of the state machine has ended; the player walking up changes nothing.
    l.PlayerAt(1);
    // This brings the time since the death to about 4.6 s, and the half second below to about 5.1
    // s, so the removal at 5 s falls between the two checks.
    s.Seconds(3.5);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::PATROL);
    EXPECT_NE(s.world.Find("Dino"), nullptr);
    s.Seconds(0.5);
    EXPECT_EQ(s.world.Find("Dino"), nullptr);
    // It was no objective, so its death does not count toward clearing the level.
    EXPECT_EQ(game::LevelClearCondition::capturedDino, 0);
}

TEST(DinosaursController, ObjectiveDeathCountsOnceForTheLevelClear) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("is_Target": true)") + R"(,
  {"name": "Progress", "components": [{"type": "LevelClearCondition", "dinoToCapture": 1}]})");
    DinosaursController& d = l.Dino();
    d.ApplyDamage(150);
    // The first hit already exceeds the full health of 100; this one lands on a dead dinosaur and
    // must not count again.
    d.ApplyDamage(150);
    EXPECT_EQ(game::LevelClearCondition::capturedDino, 1);
    s.Frames(1);
    EXPECT_TRUE(s.world.FindComponent<game::LevelClearCondition>()->levelIsClear);
    // Long enough to pass the 5 s removal time even though the objective's death slows time for
    // about 1.67 s of it.
    s.Seconds(8);
    EXPECT_NE(s.world.Find("Dino"), nullptr) << "objective dinosaurs stay as carcasses";
}

TEST(DinosaursController, KillsScoreInAHuntOnly) {
    struct Case {
        bool hunt;
        const char* flags;
        int points;
    };
    // Whether it is a hunt depends on a score component being in the scene. The expected points
    // are not cumulative, so both static scores have to be 0 when a case starts.
    for (auto [hunt, flags, points] : {Case{true, "", 25}, {true, R"("is_Target": true)", 50}, {false, "", 0}}) {
        SceneFixture s;
        Level l(s, Dino("Dino", kMiddle, flags) + (hunt ? R"(,
  {"name": "Score", "components": [{"type": "ScoreScriptDay"}]})"
                                                        : ""));
        l.Dino().ApplyDamage(100);
        // A hit on the carcass must not score a second time.
        l.Dino().ApplyDamage(100);
        // Adding the day and night scores also catches a kill that is counted in both.
        EXPECT_EQ(game::ScoreScriptDay::scoreValue + game::ScoreScriptNight::scoreValue, points) << flags;
    }
}

TEST(DinosaursController, AnimationEventsSwitchTheAttackPointUntilDeath) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("footstepShaker": "templates/effects/Impact.json")"));
    DinosaursController& d = l.Dino();
    engine::Object& point = *d.attack_Point;
    d.Turn_On_AttackPoint();
    EXPECT_TRUE(point.Shown());
    d.Turn_Off_AttackPoint();
    EXPECT_FALSE(point.Shown());
    // Switched on again so that the call after the death would have something to switch off.
    d.Turn_On_AttackPoint();
    d.FootstepsShake();
    // The shaker is set to the Impact template, so the spawned object is counted under that name.
    EXPECT_EQ(CountNamed(s, "Impact"), 1);
    d.Eaten();
    d.Thorat();
    EXPECT_EQ(s.Played("thud"), 1);
    EXPECT_EQ(s.Played("roar_trex"), 1);
    d.ApplyDamage(100);
    d.Turn_Off_AttackPoint();
    EXPECT_TRUE(point.Shown()) << "an attack point on at the death stays on";
}

#include "DinoScenes.h"
#include "game/flow/LevelClearCondition.h"
#include "game/player/FirstPersonController.h"

using namespace dino_test;
using game::HealthScript;

namespace {

const Vec3 kMiddle{0, 0, 0};
constexpr const char* kController = R"(, {"type": "FirstPersonController"})";

}  // namespace

TEST(DinosaursKill, PredatorReachingThePlayerFreezesHimAndShowsTheKill) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("is_Predator": true)"), kController);
    DinosaursController& d = l.Dino();
    engine::Object& deathCam = *d.deathCam;
    engine::Object& camPos = *d.camPos;
    engine::Object& mainCam = *s.world.Find("Main Camera");
    l.PlayerAt(1.5f);
    s.Frames(1);
    ASSERT_EQ(d.dinosaurs_State, DinosaursState::KILL);
    EXPECT_TRUE(HealthScript::gameIsEnded);
    EXPECT_TRUE(l.Anim().GetBool("Attack"));
    EXPECT_TRUE(l.Agent().isStopped);
    EXPECT_FALSE(l.player->Get<game::FirstPersonController>()->Enabled());
    EXPECT_FALSE(d.ui->Shown());
    EXPECT_TRUE(deathCam.Shown());
    EXPECT_TRUE(HealthScript::playerIsAlive) << "the kill moment takes no health";
    // It starts at the player's view and the follow of that frame takes it 10/60 of the way.
    const Vec3 expected = engine::Slerp(mainCam.Position(), camPos.Position(), 10 / 60.0f);
    EXPECT_LT(engine::Distance(deathCam.Position(), expected), 1e-3f);
    // While the player lives it stays in the kill, facing him; the camera settles on its pose.
    s.Seconds(3);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::KILL);
    EXPECT_LT(engine::Distance(deathCam.Position(), camPos.Position()), 1e-3f);
    EXPECT_LT(engine::Angle(deathCam.Rotation(), camPos.Rotation()), 0.1f);

    // The clip's attack volume kills him: 2 s after the kill moment the predator gives up.
    l.Health().ApplyDamage(100);
    ASSERT_FALSE(HealthScript::playerIsAlive);
    s.Frames(1);
    EXPECT_EQ(d.dinosaurs_State, DinosaursState::PATROL) << "its timer ran past the wait long ago";
    EXPECT_TRUE(deathCam.Shown()) << "the death camera stays";
    EXPECT_TRUE(HealthScript::gameIsEnded);
}

TEST(DinosaursKill, TheKillMomentRunsOnceAndNeverOnADeadPlayer) {
    SceneFixture s;
    Level l(s, Dino("First", kMiddle, R"("is_Predator": true)") + ",\n" +
                   Dino("Second", {10, 0, 10}, R"("is_Predator": true)"));
    DinosaursController& first = l.Dino("First");
    DinosaursController& second = l.Dino("Second");
    HealthScript::gameIsEnded = true;  // another predator's kill came first
    // Within reach but no kill moment; the player escapes past 3.8 and is chased again.
    l.PlayerAt(1.5f, "First");
    s.Frames(1);
    ASSERT_EQ(first.dinosaurs_State, DinosaursState::KILL);
    EXPECT_FALSE(first.deathCam->Shown());
    EXPECT_FALSE(l.Anim("First").GetBool("Attack"));
    EXPECT_FALSE(l.Agent("First").isStopped) << "it keeps running to where the chase sent it";
    l.PlayerAt(3.81f, "First");
    s.Frames(1);
    EXPECT_EQ(first.dinosaurs_State, DinosaursState::CHASE);

    // A predator in the kill when the player is already dead does nothing there, and patrols
    // again once its timer passes the wait.
    l.Agent("First").Warp({-20, 0, -20});
    HealthScript::gameIsEnded = false;
    HealthScript::playerIsAlive = false;
    l.PlayerAt(1, "Second");
    second.dinosaurs_State = DinosaursState::KILL;
    second.attack_Timer = 0;
    s.Seconds(1.9);
    EXPECT_EQ(second.dinosaurs_State, DinosaursState::KILL);
    EXPECT_FALSE(HealthScript::gameIsEnded);
    EXPECT_FALSE(second.deathCam->Shown());
    s.Seconds(0.2);
    EXPECT_EQ(second.dinosaurs_State, DinosaursState::PATROL);
}

TEST(DinosaursKill, ObjectiveDeathSlowsTimeForHalfASecondOfGameTime) {
    SceneFixture s;
    Level l(s, Dino("Dino", kMiddle, R"("is_Target": true)"));
    engine::World& w = s.world;
    engine::Object& slowCam = *l.Dino().slowCam;
    engine::Object& hud = *l.Dino().ui;
    l.Dino().ApplyDamage(100);
    EXPECT_FLOAT_EQ(w.TimeScale(), 0.3f);
    EXPECT_NEAR(w.PhysicsStep(), 0.006, 1e-6);
    EXPECT_TRUE(slowCam.Shown());
    EXPECT_FALSE(hud.Shown());
    EXPECT_FALSE(l.Dino().Enabled()) << "switched off, its sequence goes on";
    const double start = w.Time();
    while (w.TimeScale() < 1 && w.Time() - start < 2) s.Frames(1);
    EXPECT_NEAR(w.Time() - start, 0.5, 0.006);
    EXPECT_NEAR(w.RealTime(), 1 / 60.0 + 0.5 / 0.3, 0.02) << "about 1.67 s of real time";
    EXPECT_NEAR(w.PhysicsStep(), 0.02, 1e-6);
    EXPECT_FALSE(slowCam.Shown());
    EXPECT_TRUE(hud.Shown());
}

TEST(DinosaursKill, OverlappingSlowMotionsEachRestoreAtTheirOwnEnd) {
    SceneFixture s;
    Level l(s, Dino("A", {-10, 0, 0}, R"("is_Target": true)") + ",\n" + Dino("B", {10, 0, 0}, R"("is_Target": true)"));
    engine::World& w = s.world;
    engine::Object& slowCam = *l.Dino("A").slowCam;
    engine::Object& hud = *l.Dino("A").ui;
    l.Dino("A").ApplyDamage(100);
    s.Frames(60);  // 0.3 s of game time
    l.Dino("B").ApplyDamage(100);
    // A dinosaur made during the slow motion reads the slowed physics step.
    s.Build(R"({"objects": [{"name": "C", "components": [{"type": "DinosaursController", "is_Target": true}]}]})");
    DinosaursController& c = l.Dino("C");
    EXPECT_NEAR(c.fixedDeltaTime, 0.006f, 1e-6f);
    s.Frames(42);  // A's end: normal time, camera and HUD back while B still waits
    EXPECT_FLOAT_EQ(w.TimeScale(), 1);
    EXPECT_FALSE(slowCam.Shown());
    EXPECT_TRUE(hud.Shown());
    // B's end does it all again.
    slowCam.SetShown(true);
    s.Seconds(0.3);
    EXPECT_FALSE(slowCam.Shown());
    EXPECT_FLOAT_EQ(w.TimeScale(), 1);
    EXPECT_NEAR(w.PhysicsStep(), 0.02, 1e-6);
    EXPECT_EQ(game::LevelClearCondition::capturedDino, 2);

    // C restores the step it read: the slowed one.
    c.ApplyDamage(100);
    EXPECT_NEAR(w.PhysicsStep(), 0.0018, 1e-6);
    s.Frames(110);  // 0.55 s of game time at 0.3
    EXPECT_FLOAT_EQ(w.TimeScale(), 1);
    EXPECT_NEAR(w.PhysicsStep(), 0.006, 1e-6);
}

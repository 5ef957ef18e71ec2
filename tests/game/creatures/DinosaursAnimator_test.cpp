/*
 * Checks that the animator component passes its calls on to the engine's animator, and that events
 * inside an attack clip reach the dinosaur's controller and voice. The first test calls the
 * component directly and runs no frames; the second moves the player close and lets the controller
 * start the attack, so state change, trigger, transition and clip events are covered in one chain.
 */
#include "SceneFixture.h"
#include "engine/anim/Animator.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/DinosaursController.h"

using game::DinosaursController;
using game::DinosaursState;

namespace {

// An enemy without a navigation agent beside the player, whose attack clip switches its attack
// point and whose walk clip steps; the controller lacks the "Scared" parameter.
constexpr const char* kScene = R"({"objects": [
  {"name": "PLAYER", "tag": "Player", "position": [30, 0, 0], "components": [{"type": "HealthScript"}]},
  {"name": "Raptor", "components": [
    {"type": "Animator", "parameters": [{"name": "Walk"}, {"name": "Run"},
        {"name": "Attack", "kind": "Trigger"}, {"name": "Dead", "kind": "Trigger"}],
     "states": [{"name": "Idle", "loop": true},
                {"name": "Bite", "length": 1, "events": [{"time": 0.3, "operation": "Turn_On_AttackPoint"},
                                                        {"time": 0.5, "operation": "Eaten"},
                                                        {"time": 0.6, "operation": "Turn_Off_AttackPoint"}]}],
     "transitions": [{"from": "Any", "to": "Bite", "conditions": [{"parameter": "Attack"}]},
                     {"from": "Bite", "to": "Idle", "hasExitTime": true, "exitTime": 1}]},
    {"type": "DinosaursAnimator"},
    {"type": "AudioSource"},
    {"type": "DinosaursAudio", "eaten_clip": "thud", "attack_Clips": ["roar_raptor"]},
    {"type": "DinosaursController", "is_Enemy": true, "attack_Point": "Raptor/Jaws", "wait_Before_Attack": 5}],
   "children": [{"name": "Jaws", "shown": false}]}
]})";

}  // namespace

TEST(DinosaursAnimator, SetsTheSharedParametersAndSkipsMissingOnes) {
    SceneFixture s;
    s.Build(kScene);
    auto& anim = *s.world.Find("Raptor")->Get<engine::Animator>();
    auto& dinosaur = *s.world.Find("Raptor")->Get<game::DinosaursAnimator>();
    EXPECT_EQ(dinosaur.anim.get(), &anim);
    dinosaur.Walk(true);
    dinosaur.Run(true);
    dinosaur.Scared(true);  // no such parameter here: nothing happens
    EXPECT_TRUE(anim.GetBool("Walk"));
    EXPECT_TRUE(anim.GetBool("Run"));
    dinosaur.Walk(false);
    EXPECT_FALSE(anim.GetBool("Walk"));
    // `Dead` is a trigger, read back through `GetBool`; no transition here uses it and no frame
    // runs, so it is still set.
    dinosaur.Dead();
    EXPECT_TRUE(anim.GetBool("Dead"));
}

TEST(DinosaursAnimator, TheAttackClipSwitchesTheAttackPointThroughItsEvents) {
    SceneFixture s;
    s.Build(kScene);
    engine::Object& raptor = *s.world.Find("Raptor");
    auto& controller = *raptor.Get<DinosaursController>();
    engine::Object& jaws = *controller.attack_Point;
    s.Frames(1);
    // From 30 units away to 1, after a frame in which the enemy has started. The attack is
    // expected in the very next frame, so `wait_Before_Attack` of 5 does not delay the first one.
    s.world.Find("PLAYER")->SetPosition({1, 0, 0});
    s.Frames(1);
    ASSERT_EQ(controller.dinosaurs_State, DinosaursState::ATTACK);
    EXPECT_EQ(s.Played("roar_raptor"), 1);
    // At 0.4 s the clip is past the event at 0.3 that shows the attack point, but short of the one
    // at 0.5 that plays the thud. The next 0.3 s reach 0.7, past both that and the hiding at 0.6.
    s.Seconds(0.4);
    EXPECT_TRUE(raptor.Get<engine::Animator>()->IsInState("Bite"));
    EXPECT_TRUE(jaws.Shown());
    EXPECT_EQ(s.Played("thud"), 0);
    s.Seconds(0.3);
    EXPECT_FALSE(jaws.Shown());
    EXPECT_EQ(s.Played("thud"), 1);
}

#pragma once
#include "engine/core/Component.h"
#include "game/creatures/CreatureStates.h"
#include "game/common/Damage.h"
#include "game/common/ObjectiveSupply.h"
#include "game/common/Trophies.h"

namespace engine {
class NavAgent;
}

namespace game {

class HealthScript;

class DinosaursAnimator;
class DinosaursAudio;

// A dinosaur's behaviour: a five-state machine run every frame. It wanders between random
// points, notices the player within its safe distance, then flees (neither flag), chases and
// attacks (`is_Enemy`) or chases and kills (`is_Predator`). Gunshots scare it in any state. Shots
// and melee volumes damage it; an objective dinosaur's death counts for the level and slows
// time for half a second, any other dead dinosaur is removed 5 s after its death.
class DinosaursController : public engine::Component, public ObjectiveSupply, public TakesOwnDamage {
public:
    static constexpr const char* kType = "DinosaursController";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    // One placed in the level counts toward its objective.
    int MostObjectiveDinosaurs() const override { return is_Target ? 1 : 0; }
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnVolumeEnter(engine::Component& other) override;

    // Takes `damage` health points off; a hit also raises the safe distance to 80. A creature
    // that carries a HealthScript (an enemy) starts from that health and keeps it up to date.
    void ApplyDamage(float damage) override;
    // Half a second of game time at 0.3 speed, through the slow-motion camera, HUD hidden.
    void DoSlowTime();

    // Animation events.
    void Eaten();
    void Thorat();
    void FootstepsShake();
    void Turn_On_AttackPoint();
    void Turn_Off_AttackPoint();

    engine::Ref<DinosaursAnimator> dinosaurs_Anim;
    engine::Ref<engine::NavAgent> navAgent;
    DinosaursState dinosaurs_State = DinosaursState::PATROL;
    float health = 100;
    bool is_Dead = false;
    bool is_Predator = false;
    bool is_Enemy = false;
    bool is_Target = false;
    engine::Ref<engine::Object> deathCam;
    engine::Ref<engine::Object> camPos;  // the pose the death camera glides to
    engine::TemplateRef bloodHitSmall;   // at every hit
    engine::TemplateRef bloodHitBig;     // at death
    engine::TemplateRef footstepShaker;
    engine::Ref<engine::Object> ui;         // the HUD root, tagged "UI"
    float walk_Speed = 0.5f;                // units/s
    float run_Speed = 4;                    // units/s
    float safe_Distance = 7;                // units; the live reaction distance
    float current_safe_Distance = 0;        // units; the configured one, to restore
    float alert_Distance = 7;               // units
    float attack_Distance = 1.8f;           // units
    float chase_After_Attack_Distance = 2;  // units past attack_Distance
    float patrol_Radius_Min = 20;           // units
    float patrol_Radius_Max = 60;           // units
    float patrol_For_This_Time = 15;        // seconds
    float patrol_Timer = 0;                 // seconds
    float scared_For_This_Time = 15;        // seconds
    float scared_Timer = 0;                 // seconds
    float wait_Before_Attack = 2;           // seconds
    float attack_Timer = 0;                 // seconds
    engine::Ref<engine::Object> target;     // the player
    engine::Ref<engine::Object> attack_Point;
    engine::Ref<DinosaursAudio> dinosaurs_Audio;
    engine::Ref<engine::Object> slowCam;
    float fixedDeltaTime = 0;  // seconds: the physics step when created
    TrophyTraits trophy;       // species, size range; the size drawn when it is made

private:
    void Patrol();
    void Scared();
    void Chase();
    void Attack();
    void Kill();
    void FollowDeathCamera();
    void SetNewRandomDestination();
    void DinosaursDied();
    engine::Sequence DeadSound();
    engine::Sequence SlowTime();

    void ReturnToPatrol();
    void RestoreSafeDistance();
    void EnterScared();
    void FreezePlayer();
    void FacePlayer();
    void Go(float speed);
    void Halt();
    bool Moving() const;
    // Straight-line distance to the player; infinite without one.
    float DistanceToPlayer() const;

    engine::Ref<HealthScript> mHealth;  // an enemy's health, which arrows and shots strike
};

}  // namespace game

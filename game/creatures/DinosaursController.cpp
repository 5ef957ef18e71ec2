/*
 * Runs a dinosaur's behaviour as a state machine on the player's distance, and handles its wounds
 * and death. In PATROL the flags decide what a player within safe_Distance sets off: a predator or
 * an enemy chases, another dinosaur flees. A chase leads a predator to KILL, which ends the game
 * and shows the death camera, and an enemy to ATTACK, which repeats. A hit widens safe_Distance
 * until a change of state restores it. At 0 health the component goes off, while its sequences for
 * slow motion and the death sound run on.
 */
#include "game/creatures/DinosaursController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/DinosaursAudio.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/common/ScoreScript.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/HealthScript.h"

namespace game {

namespace {
// Takes the place of safe_Distance at a hit, until RestoreSafeDistance puts the designed value
// back.
constexpr float kHitSafeDistance = 80;   // units: how far a hit dinosaur reacts
constexpr double kEffectLifetime = 1;    // seconds of game time
constexpr double kCarcassLifetime = 5;   // seconds of game time
constexpr double kDeadSoundDelay = 0.1;  // seconds of game time
constexpr float kDeathCamRate = 10;      // of the way per second
constexpr float kSlowTimeScale = 0.3f;
constexpr double kSlowTimeLength = 0.5;  // seconds of game time
}  // namespace

void DinosaursController::Describe(engine::Fields& f) {
    f.RunTime("dinosaurs_Anim", dinosaurs_Anim);
    f.RunTime("navAgent", navAgent);
    f.RunTime("dinosaurs_State", dinosaurs_State, kDinosaursStateNames);
    f.Designer("health", health).Above(0);
    f.RunTime("is_Dead", is_Dead);
    f.Designer("is_Predator", is_Predator);
    f.Designer("is_Enemy", is_Enemy);
    f.Designer("is_Target", is_Target);
    f.Designer("deathCam", deathCam);
    f.Designer("camPos", camPos);
    f.Designer("bloodHitSmall", bloodHitSmall);
    f.Designer("bloodHitBig", bloodHitBig);
    f.Designer("footstepShaker", footstepShaker);
    f.RunTime("ui", ui);
    f.Designer("walk_Speed", walk_Speed).Min(0);
    f.Designer("run_Speed", run_Speed).Min(0);
    f.Designer("safe_Distance", safe_Distance).Min(0);
    f.RunTime("current_safe_Distance", current_safe_Distance);
    f.Designer("alert_Distance", alert_Distance).Min(0);
    f.Designer("attack_Distance", attack_Distance).Min(0);
    f.Designer("chase_After_Attack_Distance", chase_After_Attack_Distance).Min(0);
    f.Designer("patrol_Radius_Min", patrol_Radius_Min).Min(0);
    f.Designer("patrol_Radius_Max", patrol_Radius_Max).Min(0);
    f.Designer("patrol_For_This_Time", patrol_For_This_Time).Min(0);
    f.RunTime("patrol_Timer", patrol_Timer);
    f.Designer("scared_For_This_Time", scared_For_This_Time).Min(0);
    f.RunTime("scared_Timer", scared_Timer);
    f.Designer("wait_Before_Attack", wait_Before_Attack).Min(0);
    f.RunTime("attack_Timer", attack_Timer);
    f.RunTime("target", target);
    f.Designer("attack_Point", attack_Point);
    f.RunTime("dinosaurs_Audio", dinosaurs_Audio);
    f.Designer("slowCam", slowCam);
    f.RunTime("fixedDeltaTime", fixedDeltaTime);
    DescribeTrophy(f, trophy);
    f.Operation<float>("ApplyDamage", &DinosaursController::ApplyDamage);
    f.Operation("DoSlowTime", &DinosaursController::DoSlowTime);
    f.Operation("Eaten", &DinosaursController::Eaten);
    f.Operation("Thorat", &DinosaursController::Thorat);
    f.Operation("FootstepsShake", &DinosaursController::FootstepsShake);
    f.Operation("Turn_On_AttackPoint", &DinosaursController::Turn_On_AttackPoint);
    f.Operation("Turn_Off_AttackPoint", &DinosaursController::Turn_Off_AttackPoint);
}

void DinosaursController::OnCreate() {
    engine::World& w = GetWorld();
    ui = w.FindWithTag(tag::kUi);
    // SlowTime scales this value and later returns to it, so it has to be the step at normal time
    // scale.
    fixedDeltaTime = static_cast<float>(w.PhysicsStep());
    dinosaurs_Anim = GetObject().Get<DinosaursAnimator>();
    navAgent = GetObject().Get<engine::NavAgent>();
    target = w.FindWithTag(Tags::PLAYER_TAG);
    dinosaurs_Audio = GetObject().GetInChildren<DinosaursAudio>(true);
    mHealth = GetObject().Get<HealthScript>();
    // A HealthScript on the same object overrules the designed health. It is read only here;
    // afterwards ApplyDamage writes the value back to it.
    if (mHealth) health = mHealth->health;
    EnterTrophyCreature(w, trophy);
}

void DinosaursController::OnBegin() {
    dinosaurs_State = DinosaursState::PATROL;
    // The first patrol frame draws a destination, and the first attack comes in the first
    // attack frame.
    patrol_Timer = patrol_For_This_Time;
    attack_Timer = wait_Before_Attack;
    // Keeps the designed distance, because safe_Distance itself changes during play.
    current_safe_Distance = safe_Distance;
}

void DinosaursController::OnFrame() {
    // With the player dead, a chase finds him beyond 0 units and goes back to patrol.
    // ReturnToPatrol restores the designed distance, which is why this is set again each frame.
    if (!HealthScript::playerIsAlive) safe_Distance = 0;
    // Each test reads the state the step before it left: a change to a later state runs that
    // state's step in the same frame, a change to an earlier one waits for the next frame.
    if (dinosaurs_State == DinosaursState::PATROL) Patrol();
    if (dinosaurs_State == DinosaursState::SCARED) Scared();
    if (dinosaurs_State == DinosaursState::CHASE) Chase();
    if (dinosaurs_State == DinosaursState::ATTACK) Attack();
    if (dinosaurs_State == DinosaursState::KILL) {
        Kill();
        FollowDeathCamera();
    }
}

void DinosaursController::OnVolumeEnter(engine::Component& other) {
    // Heard in every state, whatever the flags and whether the player lives.
    if (other.GetObject().tag != tag::kGunSound) return;
    EnterScared();
}

void DinosaursController::Patrol() {
    Go(walk_Speed);
    patrol_Timer += static_cast<float>(GetWorld().FrameTime());
    if (patrol_Timer > patrol_For_This_Time) {
        SetNewRandomDestination();
        // Starts the next interval. Chase overwrites the agent's destination meanwhile, and
        // ReturnToPatrol fills the timer to get a fresh one.
        patrol_Timer = 0;
    }
    if (dinosaurs_Anim) dinosaurs_Anim->Walk(Moving());
    const bool alive = HealthScript::playerIsAlive;
    // A dinosaur with neither flag flees; one flag is enough to make it chase instead.
    if (DistanceToPlayer() <= safe_Distance && alive && !is_Enemy && !is_Predator) {
        EnterScared();
    } else if (DistanceToPlayer() <= safe_Distance && alive && (is_Predator || is_Enemy)) {
        if (dinosaurs_Anim) {
            dinosaurs_Anim->Run(true);
            dinosaurs_Anim->Walk(false);
        }
        dinosaurs_State = DinosaursState::CHASE;
        if (dinosaurs_Audio) dinosaurs_Audio->Play_ScreamSound();
    }
}

void DinosaursController::Scared() {
    Go(run_Speed);
    // Follows the agent's real movement, so a dinosaur that has reached its point drops the pose
    // until it runs again.
    if (dinosaurs_Anim) dinosaurs_Anim->Scared(Moving());
    const bool alive = HealthScript::playerIsAlive;
    // The flight runs to random points around the dinosaur, not away from the player.
    if (DistanceToPlayer() <= alert_Distance && alive) {
        scared_Timer += static_cast<float>(GetWorld().FrameTime());
        if (scared_Timer > scared_For_This_Time) {
            SetNewRandomDestination();
            scared_Timer = 0;
        }
    }
    if (DistanceToPlayer() >= alert_Distance && alive) {
        if (dinosaurs_Anim) {
            dinosaurs_Anim->Walk(true);
            dinosaurs_Anim->Scared(false);
        }
        dinosaurs_State = DinosaursState::PATROL;
        // Left full, so that the next flight draws a destination in its first frame with the
        // player near.
        scared_Timer = scared_For_This_Time;
        // Without this a dinosaur once hit would go on reacting at 80 units after it has calmed
        // down.
        RestoreSafeDistance();
    }
}

void DinosaursController::Chase() {
    Go(run_Speed);
    // Sent again each frame, since the player moves on from the point given before.
    if (navAgent && target) navAgent->SetDestination(target->Position());
    if (dinosaurs_Anim) dinosaurs_Anim->Run(Moving());
    const bool alive = HealthScript::playerIsAlive;
    // Both checks run; when both change the state, the second wins.
    if (DistanceToPlayer() <= attack_Distance && is_Predator && !is_Enemy && alive) {
        if (dinosaurs_Anim) {
            dinosaurs_Anim->Run(false);
            dinosaurs_Anim->Walk(false);
        }
        dinosaurs_State = DinosaursState::KILL;
        // The second check below already measures against the restored distance. attack_Distance
        // must therefore not exceed the designed safe_Distance, or that check sends the dinosaur
        // back to patrol in the same frame.
        RestoreSafeDistance();
    } else if (DistanceToPlayer() > safe_Distance) {
        // Giving up uses the same distance that started the chase. After a hit that is 80 units,
        // so a wounded hunter follows much farther, until this call restores the designed value.
        ReturnToPatrol();
    }
    if (DistanceToPlayer() <= attack_Distance && !is_Predator && is_Enemy && alive) {
        if (dinosaurs_Anim) {
            dinosaurs_Anim->Run(false);
            dinosaurs_Anim->Walk(false);
        }
        dinosaurs_State = DinosaursState::ATTACK;
        RestoreSafeDistance();
    } else if (DistanceToPlayer() > safe_Distance) {
        ReturnToPatrol();
    }
}

void DinosaursController::Attack() {
    FacePlayer();
    Halt();
    attack_Timer += static_cast<float>(GetWorld().FrameTime());
    const bool alive = HealthScript::playerIsAlive;
    // OnBegin fills the timer, so the first strike comes without a wait; later ones are more than
    // wait_Before_Attack seconds apart. Leaving the state does not clear the timer, and a dinosaur
    // coming back goes on from where it stood.
    if (attack_Timer > wait_Before_Attack && alive) {
        if (dinosaurs_Anim) dinosaurs_Anim->Attack();
        attack_Timer = 0;
        if (dinosaurs_Audio) dinosaurs_Audio->Play_AttackSound();
    }
    // Once the player is dead, the dinosaur stays for the rest of the wait after its last strike
    // before it walks off.
    if (attack_Timer > wait_Before_Attack && !alive) ReturnToPatrol();
    // The added distance keeps the state from flickering. With 3 and 2, for example, an attack
    // that began at 3 units lasts until the player is more than 5 away. Being last, this test also
    // overrides the return to patrol above.
    if (DistanceToPlayer() > attack_Distance + chase_After_Attack_Distance) dinosaurs_State = DinosaursState::CHASE;
}

void DinosaursController::Kill() {
    FacePlayer();
    attack_Timer += static_cast<float>(GetWorld().FrameTime());
    // Until the kill moment the agent keeps running to where the chase last sent it.
    if (DistanceToPlayer() <= attack_Distance && HealthScript::playerIsAlive && !HealthScript::gameIsEnded) {
        if (dinosaurs_Anim) dinosaurs_Anim->Attack();
        // Makes this block run once. The flag is shared, so a second predator reaching the player
        // later does not strike or move the camera again.
        HealthScript::gameIsEnded = true;
        Halt();
        // Counts the wait from the strike, so the return to patrol below comes no sooner than
        // wait_Before_Attack seconds later.
        attack_Timer = 0;
        if (target)
            if (auto* playerHealth = target->Get<HealthScript>()) playerHealth->TurnOffUI();
        FreezePlayer();
        if (deathCam) {
            deathCam->SetShown(true);
            if (engine::Camera* main = engine::Camera::Main(GetWorld())) {
                // Starts from the main camera's place and rotation, so that FollowDeathCamera
                // glides from the player's view to camPos instead of jumping there.
                deathCam->SetPosition(main->GetObject().Position());
                deathCam->SetRotation(main->GetObject().Rotation());
            }
        }
    }
    // This step does not take the player's life itself; it waits until playerIsAlive has been
    // cleared elsewhere.
    if (attack_Timer > wait_Before_Attack && !HealthScript::playerIsAlive) ReturnToPatrol();
    if (DistanceToPlayer() > attack_Distance + chase_After_Attack_Distance) dinosaurs_State = DinosaursState::CHASE;
}

void DinosaursController::FollowDeathCamera() {
    // Runs before the kill moment too, moving the still hidden camera.
    if (!deathCam || !camPos) return;
    // At 60 frames a second t is 10/60, so each frame covers a sixth of the way still left: quick
    // at first, then slower. The limit of 1 keeps a frame longer than 0.1 seconds from
    // overshooting.
    const float t = std::min(kDeathCamRate * static_cast<float>(GetWorld().FrameTime()), 1.0f);
    deathCam->SetPosition(engine::Slerp(deathCam->Position(), camPos->Position(), t));
    deathCam->SetRotation(engine::Slerp(deathCam->Rotation(), camPos->Rotation(), t));
}

void DinosaursController::FreezePlayer() {
    // The qualified name is needed: inside the class, plain FreezePlayer finds the member, which
    // takes no arguments.
    if (target) game::FreezePlayer(*target, true);
}

void DinosaursController::DoSlowTime() {
    ShowIfSet(slowCam, true);
    ShowIfSet(ui, false);
    Begin(SlowTime(), "SlowTime");
}

engine::Sequence DinosaursController::SlowTime() {
    engine::World& w = GetWorld();
    // The physics step shrinks with the time scale, so the physics keeps its steps per real second.
    w.SetTimeScale(kSlowTimeScale);
    // A step of 0.02 seconds becomes 0.006 at scale 0.3. The scale has to be set first, because
    // the step is worked out from it.
    w.SetPhysicsStep(fixedDeltaTime * w.TimeScale());
    // Half a second of game time at scale 0.3 lasts about 1.7 real seconds.
    co_await engine::Seconds(kSlowTimeLength);
    w.SetTimeScale(1);
    w.SetPhysicsStep(fixedDeltaTime * w.TimeScale());
    ShowIfSet(slowCam, false);
    ShowIfSet(ui, true);
}

void DinosaursController::SetNewRandomDestination() {
    engine::World& w = GetWorld();
    const float r = w.Rand().Range(patrol_Radius_Min, patrol_Radius_Max);
    // r bounds both the point's distance from the dinosaur and the search for the mesh around that
    // point.
    const engine::Vec3 p = GetObject().Position() + r * w.Rand().InsideUnitSphere();
    // With no mesh point within r the destination is the query's output as it stands: here.
    engine::Vec3 nearest = GetObject().Position();
    w.Module<engine::NavWorld>().SamplePosition(p, r, nearest);
    if (navAgent) navAgent->SetDestination(nearest);
}

void DinosaursController::ApplyDamage(float damage) {
    SpawnIfSet(bloodHitSmall, GetObject(), kEffectLifetime);  // at the dinosaur, not the hit point; also when dead
    if (is_Dead) return;
    CountTrophyHit(trophy);
    // A dinosaur hit while patrolling from 60 units away thus flees or chases in its next patrol
    // step, though the player is outside its designed distance.
    safe_Distance = kHitSafeDistance;
    health -= damage;
    if (mHealth) mHealth->health = health;
    if (health > 0) return;
    DinosaursDied();
    SpawnIfSet(bloodHitBig, GetObject(), kEffectLifetime);
    // Later hits on the carcass still draw the small blood effect but return early, so the score,
    // the trophy and the objective count once.
    is_Dead = true;
    AddHuntScore(GetWorld(), is_Target ? hunt_points::kObjectiveDinosaur : hunt_points::kDinosaur);
    RecordTrophyKill(GetWorld(), trophy, GetObject());
}

void DinosaursController::DinosaursDied() {
    if (is_Target) {
        // A target gets the slow motion and is not removed here; other carcasses go after 5
        // seconds, long after the death sound has started.
        DoSlowTime();
        ObjectiveCount::capturedDino += 1;
    } else {
        GetWorld().Remove(GetObject(), kCarcassLifetime);
    }
    // Lasts from here on, because Go, which would set the agent moving again, is called only from
    // the frame steps that end below.
    Halt();
    // The sequences begun on this component run on while it is off.
    SetEnabled(false);
    if (dinosaurs_Anim) dinosaurs_Anim->Dead();
    Begin(DeadSound(), "DeadSound");
}

engine::Sequence DinosaursController::DeadSound() {
    co_await engine::Seconds(kDeadSoundDelay);
    if (dinosaurs_Audio) dinosaurs_Audio->Play_DeadSound();
}

void DinosaursController::Eaten() {
    if (dinosaurs_Audio) dinosaurs_Audio->Play_EatenSound();
}

void DinosaursController::Thorat() {
    if (dinosaurs_Audio) dinosaurs_Audio->Play_ThroatSound();
}

void DinosaursController::FootstepsShake() { SpawnIfSet(footstepShaker, GetObject(), kEffectLifetime); }

void DinosaursController::Turn_On_AttackPoint() {
    // Refused once dead, so a late call cannot show the attack point on a carcass.
    if (!is_Dead) ShowIfSet(attack_Point, true);
}

void DinosaursController::Turn_Off_AttackPoint() {
    if (attack_Point && attack_Point->Shown() && !is_Dead) attack_Point->SetShown(false);
}

// Shared by patrol and gunshots. A shot heard during a flight starts the scream again but leaves
// scared_Timer running, so the destination stays.
void DinosaursController::EnterScared() {
    if (dinosaurs_Anim) {
        dinosaurs_Anim->Scared(true);
        dinosaurs_Anim->Walk(false);
    }
    dinosaurs_State = DinosaursState::SCARED;
    if (dinosaurs_Audio) dinosaurs_Audio->Play_ScreamSound();
}

void DinosaursController::ReturnToPatrol() {
    if (dinosaurs_Anim) dinosaurs_Anim->Run(false);
    dinosaurs_State = DinosaursState::PATROL;
    patrol_Timer = patrol_For_This_Time;  // the next patrol frame draws a destination at once
    RestoreSafeDistance();
}

void DinosaursController::RestoreSafeDistance() {
    if (safe_Distance != current_safe_Distance) safe_Distance = current_safe_Distance;
}

void DinosaursController::FacePlayer() {
    if (!target) return;
    // Turns about the vertical only: a body pitched up at the player's middle would swing its
    // attack point over and behind him, and a creature stays upright on its feet anyway.
    engine::Vec3 toward = target->Position() - GetObject().Position();
    toward.y = 0;
    // A player straight above or below leaves no flat direction to look along; closer than 0.0001
    // units the old rotation stays.
    if (toward.SqrLength() < 1e-8f) return;
    GetObject().SetRotation(engine::Quat::LookRotation(toward));
}

void DinosaursController::Go(float speed) {
    if (!navAgent) return;
    // Undoes an earlier Halt, so a dinosaur going from ATTACK back to CHASE moves again without a
    // step of its own.
    navAgent->isStopped = false;
    navAgent->speed = speed;
}

void DinosaursController::Halt() {
    if (!navAgent) return;
    navAgent->SetVelocity({});
    navAgent->Stop();
}

bool DinosaursController::Moving() const { return navAgent && navAgent->velocity != engine::Vec3{}; }

float DinosaursController::DistanceToPlayer() const {
    // Infinity makes a missing player count as out of reach: patrol does not react, and a chase
    // returns to patrol.
    if (!target) return std::numeric_limits<float>::infinity();
    return engine::Distance(GetObject().Position(), target->Position());
}

}  // namespace game

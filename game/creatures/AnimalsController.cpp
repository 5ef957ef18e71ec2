/*
 * Moves a wild animal between wandering and fleeing, and takes it through its fall and death.
 * OnFrame runs Patrol or Scared, which send the NavAgent to random points and change state by the
 * distance to the player; a gunshot's volume starts a flight too. ApplyDamage works in two stages:
 * at 50 health or less the animal goes down and its frame steps end, at 0 the kill is reported,
 * scored and its removal booked. SetDown keeps the count shared between animals in step with both
 * stages.
 */
#include "game/creatures/AnimalsController.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "game/creatures/AnimalsManager.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"
#include "game/common/ScoreScript.h"

namespace game {

// Shared by the animals and changed only in SetDown, whose calls must pair up for it to come back
// to 0.
int AnimalsController::animalsDown = 0;

namespace {
constexpr float kDownHealth = 50;        // at or below: the animal falls
constexpr double kEffectSeconds = 1;     // blood effects live this long
constexpr double kRemoveDelay = 1;       // seconds from the final hit to the removal
constexpr double kDeadSoundDelay = 0.1;  // seconds from the fall to its sound
}  // namespace

void AnimalsController::Describe(engine::Fields& f) {
    f.RunTime("animals_Anim", animals_Anim);
    f.RunTime("navAgent", navAgent);
    f.RunTime("animals_State", animals_State, kAnimalsStateNames);
    f.Designer("health", health).Above(0);
    f.RunTime("is_Dead", is_Dead);
    f.Designer("bloodHitSmall", bloodHitSmall);
    f.Designer("bloodHitBig", bloodHitBig);
    f.Designer("walk_Speed", walk_Speed).Min(0);
    f.Designer("run_Speed", run_Speed).Min(0);
    f.Designer("safe_Distance", safe_Distance).Min(0);
    f.Designer("alert_Distance", alert_Distance).Min(0);
    f.Designer("patrol_Radius_Min", patrol_Radius_Min).Min(0);
    f.Designer("patrol_Radius_Max", patrol_Radius_Max).Min(0);
    f.Designer("patrol_For_This_Time", patrol_For_This_Time).Min(0);
    f.RunTime("patrol_Timer", patrol_Timer);
    f.Designer("scared_For_This_Time", scared_For_This_Time).Min(0);
    f.RunTime("scared_Timer", scared_Timer);
    f.RunTime("target", target);
    f.RunTime("animals_Audio", animals_Audio);
    DescribeTrophy(f, trophy);
    f.Operation<float>("ApplyDamage", &AnimalsController::ApplyDamage);
}

void AnimalsController::OnCreate() {
    engine::Object& o = GetObject();
    animals_Anim = o.Get<AnimalsAnimator>();
    navAgent = o.Get<engine::NavAgent>();
    target = GetWorld().FindWithTag(Tags::PLAYER_TAG);
    animals_Audio = o.GetInChildren<AnimalsAudio>(true);
    EnterTrophyCreature(GetWorld(), trophy);
}

void AnimalsController::OnBegin() {
    // A scene may list the player after its animals.
    if (!target) target = GetWorld().FindWithTag(Tags::PLAYER_TAG);
    animals_State = AnimalsState::PATROL;
    patrol_Timer = patrol_For_This_Time;  // the first frame draws a destination
}

void AnimalsController::OnFrame() {
    // A fright taken in Patrol runs Scared in the same frame, while an animal that calms down
    // patrols from the next frame on.
    if (animals_State == AnimalsState::PATROL) Patrol();
    if (animals_State == AnimalsState::SCARED) Scared();
}

void AnimalsController::OnVolumeEnter(engine::Component& other) {
    if (other.GetObject().tag != tag::kGunSound) return;
    TakeFright();
}

void AnimalsController::Patrol() {
    GoAt(walk_Speed);
    patrol_Timer += float(GetWorld().FrameTime());
    if (patrol_Timer > patrol_For_This_Time) {
        SetNewRandomDestination();
        // Reset even if no point was found: the animal then keeps its old destination for another
        // full interval.
        patrol_Timer = 0;
    }
    if (animals_Anim) animals_Anim->Walk(Moving());
    if (DistanceToTarget() <= safe_Distance) TakeFright();
}

void AnimalsController::Scared() {
    GoAt(run_Speed);
    if (animals_Anim) animals_Anim->Scared(Moving());
    if (DistanceToTarget() <= alert_Distance) {
        scared_Timer += float(GetWorld().FrameTime());
        if (scared_Timer > scared_For_This_Time) {
            SetNewRandomDestination();
            scared_Timer = 0;
        }
    }
    // Measured again: both branches run for a player standing exactly at the alert distance.
    if (DistanceToTarget() >= alert_Distance) {
        if (animals_Anim) {
            animals_Anim->Walk(true);
            animals_Anim->Scared(false);
        }
        animals_State = AnimalsState::PATROL;
        // Left full, so that the next flight draws a new destination in its first frame with the
        // player near.
        scared_Timer = scared_For_This_Time;
    }
}

void AnimalsController::TakeFright() {
    if (animals_Anim) {
        animals_Anim->Scared(true);
        animals_Anim->Walk(false);
    }
    animals_State = AnimalsState::SCARED;
    // A gunshot heard during a flight comes through here as well and starts the scream again.
    if (animals_Audio) animals_Audio->Play_ScreamSound();
}

// Around the animal itself, not away from the player. Where the mesh has no point within r the
// agent keeps the destination it had.
void AnimalsController::SetNewRandomDestination() {
    engine::World& world = GetWorld();
    engine::Random& random = world.Rand();
    const float r = random.Range(patrol_Radius_Min, patrol_Radius_Max);
    // r serves twice: at 40, the point lies up to 40 units from the animal, and the mesh is
    // searched within 40 units of that point.
    const engine::Vec3 p = GetObject().Position() + r * random.InsideUnitSphere();
    engine::Vec3 onMesh;
    if (!navAgent || !world.Module<engine::NavWorld>().SamplePosition(p, r, onMesh)) return;
    navAgent->SetDestination(onMesh);
}

// With 100 health and hits of 30, the second hit leaves 40 and the animal falls, the third leaves
// 10 and it stays down, and the fourth brings -20 and the kill. A single hit of 100 does both
// stages in one call.
void AnimalsController::ApplyDamage(float damage) {
    SpawnIfSet(bloodHitSmall, GetObject(), kEffectSeconds);
    if (is_Dead) return;
    CountTrophyHit(trophy);
    health -= damage;
    if (health <= kDownHealth) AnimalsDied();
    if (health > 0) return;
    if (AnimalsManager* manager = AnimalsManager::instance) manager->AnimalsDied(true);
    AddHuntScore(GetWorld(), hunt_points::kAnimal);
    RecordTrophyKill(GetWorld(), trophy, GetObject());
    SpawnIfSet(bloodHitBig, GetObject(), kEffectSeconds);
    // The delay leaves time for the death sound, which starts 0.1 seconds after the fall.
    GetWorld().Remove(GetObject(), kRemoveDelay);
    // Hits during that last second stop at the test above, so one animal is not reported or scored
    // twice.
    is_Dead = true;
    // Takes back the count that AnimalsDied has raised, in this call or at an earlier hit.
    SetDown(false);
}

// Runs on every hit that leaves the animal down, the final one included.
void AnimalsController::AnimalsDied() {
    SetDown(true);
    if (navAgent) {
        navAgent->SetVelocity({});
        navAgent->Stop();
    }
    // Ends the frame steps; otherwise GoAt would resume the agent on the next frame.
    SetEnabled(false);  // its sequences go on
    if (animals_Anim) animals_Anim->Dead();
    Begin(DeadSound(), "DeadSound");
}

// Covers an animal removed while down but not yet finished off, which would otherwise stay in the
// count.
void AnimalsController::OnRemove() { SetDown(false); }

void AnimalsController::SetDown(bool down) {
    // Only a real change counts, so several hits on a fallen animal add one, and OnRemove after a
    // kill subtracts nothing.
    if (down == mDown) return;
    mDown = down;
    animalsDown += down ? 1 : -1;
}

engine::Sequence AnimalsController::DeadSound() {
    co_await engine::Seconds(kDeadSoundDelay);
    if (animals_Audio) animals_Audio->Play_DeadSound();
}

void AnimalsController::GoAt(float speed) {
    if (!navAgent) return;
    navAgent->Resume();
    navAgent->speed = speed;
}

bool AnimalsController::Moving() const { return navAgent && navAgent->velocity != engine::Vec3{}; }

float AnimalsController::DistanceToTarget() const {
    // Infinity fails each "near" test and passes the "far" one: without a player, only a gunshot
    // frightens the animal, and it calms down in its next Scared step.
    if (!target) return std::numeric_limits<float>::infinity();
    return engine::Distance(GetObject().Position(), target->Position());
}

}  // namespace game

#pragma once
#include "engine/core/Component.h"
#include "engine/nav/NavAgent.h"
#include "game/creatures/CreatureAnimator.h"
#include "game/creatures/AnimalsAudio.h"
#include "game/creatures/CreatureStates.h"
#include "game/common/Trophies.h"

namespace game {

// A wild animal: wanders between random points, flees while the player is near or when it
// hears a gunshot, never attacks. At 50 health or less it goes down (halted, dead animation,
// this component off) but still takes hits; at 0 it is counted for replacement by the
// AnimalsManager, scores in a hunt, and is removed a second later.
class AnimalsController : public engine::Component {
public:
    static constexpr const char* kType = "AnimalsController";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    // The animal's own trigger volume hears a weapon's noise zone (tag "GunSound").
    void OnVolumeEnter(engine::Component& other) override;
    void OnRemove() override;

    // Takes `damage` health points off; the small blood effect shows for every hit.
    void ApplyDamage(float damage);

    engine::Ref<AnimalsAnimator> animals_Anim;
    engine::Ref<engine::NavAgent> navAgent;
    AnimalsState animals_State = AnimalsState::PATROL;
    float health = 100;
    bool is_Dead = false;               // health has reached 0; never cleared
    engine::TemplateRef bloodHitSmall;  // at every hit
    engine::TemplateRef bloodHitBig;    // when health reaches 0
    float walk_Speed = 0.5f;            // units/s in PATROL
    float run_Speed = 4;                // units/s in SCARED
    float safe_Distance = 7;            // units: a patrolling animal flees from a player this close
    float alert_Distance = 7;           // units: in SCARED it calms down once the player is this far
    float patrol_Radius_Min = 20;       // units from the animal, of a random destination
    float patrol_Radius_Max = 60;
    float patrol_For_This_Time = 15;  // seconds between destinations in PATROL
    float patrol_Timer = 0;
    float scared_For_This_Time = 15;  // seconds between destinations in SCARED
    float scared_Timer = 0;
    engine::Ref<engine::Object> target;  // the player
    engine::Ref<AnimalsAudio> animals_Audio;
    TrophyTraits trophy;  // species, size range; the size drawn when it is made

    // Animals in the world that are down and not yet dead: they wait for the finishing shot.
    static int animalsDown;

private:
    void Patrol();
    void Scared();
    void SetNewRandomDestination();
    void AnimalsDied();
    engine::Sequence DeadSound();
    // The frightened start of a flight: from patrol or from a gunshot.
    void TakeFright();
    void GoAt(float speed);
    bool Moving() const;
    // Straight-line distance to the player; beyond any distance when there is none.
    float DistanceToTarget() const;
    // Down and not dead, and so counted in animalsDown.
    void SetDown(bool down);

    bool mDown = false;
};

}  // namespace game

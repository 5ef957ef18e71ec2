#pragma once
// A creature wounded where the hunt's tracking rule holds: it runs from the shot, slows as it
// bleeds and beds down, leaving blood along its way (Spoor). Predators and creatures that attack
// bleed but keep to their own ways. The weapons call Take on a hit that leaves it alive.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"
#include "game/creatures/HitZone.h"

namespace game {

class AnimalsController;
class DinosaursController;
class CreatureAnimator;

class Wounds : public engine::Component {
public:
    static constexpr const char* kType = "Wounds";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // A hit in `zone` from a shot fired at `from`; the worst wound sets the bleeding.
    void Take(Zone zone, engine::Vec3 from);
    // A wound in the zone named (`legs`...) from where the player stands, as a shot would leave
    // it; for scripts and designers.
    void Wound(std::string_view zoneName);
    // Blood drops a metre of its way while the wound bleeds.
    float Bleeding() const;

    float fleeDistance = 60;  // metres it runs away from the shot
    float fleeSeconds = 6;    // at full speed, then it slows
    float bedSeconds = 25;    // from the hit to bedding down, if it has not stopped before
    float slowSpeed = 0.6f;   // units/s it drags itself at before bedding down
    float headDrops = 0.8f;   // blood drops a metre, by the zone of the wound
    float vitalsDrops = 1.5f;
    float bodyDrops = 0.6f;
    float legsDrops = 0.25f;

    bool wounded = false;  // run time
    Zone zone = Zone::body;
    bool bedded = false;
    float woundSeconds = 0;  // since the last hit
    engine::Vec3 bedPosition;

private:
    bool Alive() const;
    bool Flees() const;  // neither down nor one that attacks
    void Run(float speed);
    void BedDown();

    engine::Ref<engine::NavAgent> mAgent;
    engine::Ref<AnimalsController> mAnimal;
    engine::Ref<DinosaursController> mDinosaur;
    engine::Ref<CreatureAnimator> mAnim;
    float mRunSpeed = 4;
    engine::Vec3 mGoal;  // where its flight ends
};

}  // namespace game

#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class NavAgent;
}

namespace game {

class AnimalsController;
class DinosaursController;
class CreatureAnimator;
class PlayerNoise;
class HuntRules;

enum class SenseState { CALM, ALERT, FLEE, INVESTIGATE, STALK };
inline constexpr const char* kSenseStateNames[] = {"CALM", "ALERT", "FLEE", "INVESTIGATE", "STALK"};

// A creature's ears, eyes and nose where the hunt's rules give it senses: it hears the player's
// noise within its reach and a shot within its report's, sees him inside its view cone (nearer
// when he crouches or keeps still, and at night) past one ray for cover, and smells him when the wind carries
// his scent to it. Calm, the creature's own controller runs it; once it senses the player the
// senses take it over through the controller's and the agent's public calls: prey turns to
// look, then flees away from him; a predator walks to a shot's place to see, and stalks a
// player it senses until its controller's own reach takes over. Without the rules it does
// nothing.
class Senses : public engine::Component {
public:
    static constexpr const char* kType = "Senses";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnBegin() override;
    void OnFrame() override;

    // One frame's sensing against the player standing at `player`: fills heard, saw and smelled.
    // Public for the benchmark, which times it alone.
    void Sense(engine::Vec3 player, float dt);

    float hearing = 1;           // times the noise's reach
    float sightRange = 70;       // metres he is seen standing in daylight
    float sightDegrees = 200;    // the view cone's full width
    float eyeHeight = 1.4f;      // metres above the creature's feet
    float crouchedSight = 0.4f;  // times the sight range against a crouched player
    float stillSight = 0.5f;     // times the sight range against a player standing still
    float nightSight = 0.5f;     // times the sight range at night
    bool smell = true;
    float lookSeconds = 1.5f;      // prey looks this long before it flees
    float fleeDistance = 45;       // metres of each leg of a flight
    float calmDistance = 80;       // metres from the player past which it may calm down
    float calmSeconds = 10;        // seconds without sensing him before it does
    float investigateSeconds = 8;  // seconds a predator looks about at a shot's place
    float turnSpeed = 270;         // degrees/s, turning to look

    // Run time.
    SenseState state = SenseState::CALM;
    bool heard = false;       // the player's noise, this second
    bool saw = false;         // the player, this second
    bool smelled = false;     // his scent, this second
    bool heardShot = false;   // a shot, this second
    engine::Vec3 lastKnown;   // where it last sensed the player (or the shot)
    float stateTimer = 0;     // seconds in this state
    float unsensedTimer = 0;  // seconds since it last sensed the player
    bool predator = false;

private:
    bool Alive() const;
    float Health() const;
    float WalkSpeed() const;
    float RunSpeed() const;
    float SafeDistance() const;
    // Metres he is seen at now: less when he crouches or keeps still, and at night.
    float SightRange() const;
    void Decide(engine::Vec3 player, float dt, bool hurt);
    void Enter(SenseState next);
    void Take();
    void Release();
    void FleeFrom(engine::Vec3 from);
    void GoTo(engine::Vec3 p, float speed);
    void Face(engine::Vec3 p, float dt);
    void DrawDebug(engine::Vec3 player);

    const HuntRules* mRules = nullptr;
    engine::Ref<engine::Object> mPlayer;
    engine::Ref<PlayerNoise> mNoise;
    engine::Ref<AnimalsController> mAnimal;
    engine::Ref<DinosaursController> mDinosaur;
    engine::Ref<engine::NavAgent> mAgent;
    engine::Ref<CreatureAnimator> mAnim;
    bool mNight = false;
    bool mTook = false;  // the controller was switched off by these senses
    int mReportsSeen = 0;
    float mHeardTimer = 0, mSawTimer = 0, mSmeltTimer = 0, mShotTimer = 0;  // seconds left of "this second"
    bool mSensedNow = false;                                                // this frame, the player himself
    bool mShotNow = false;                                                  // this frame, a shot
    float mLastHealth = 0;
    float mRepathTimer = 0;
};

}  // namespace game

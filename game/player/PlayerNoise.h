#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class CharacterController;
}

namespace game {

class PlayerCrouch;
class PlayerSprintAndCrouch;

// The noise the player makes, for the creatures' ears: a level from 0 to 1 out of his stance and
// speed, with short peaks for a jump, a landing and a reload, and each shot's report, which
// carries as far as the weapon's report reaches (the weapon tells it). A level L is heard within
// L × `hearingReach` metres.
class PlayerNoise : public engine::Component {
public:
    static constexpr const char* kType = "PlayerNoise";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // A shot went off here, heard within `reachMetres`.
    void Report(engine::Vec3 at, float reachMetres);
    // Metres within which this frame's noise is heard (the report aside).
    float Reach() const { return level * hearingReach; }

    float hearingReach = 50;    // metres at which a noise of level 1 is still heard
    float crouchNoise = 0.08f;  // moving crouched
    float walkNoise = 0.3f;     // walking at `walkSpeed`
    float runNoise = 0.85f;     // running at `runSpeed` or faster
    float walkSpeed = 5;        // units/s
    float runSpeed = 10;        // units/s
    float stillSpeed = 0.3f;    // units/s below which he makes no sound moving
    float jumpNoise = 0.5f;     // the push off
    float landNoise = 0.7f;     // the landing
    float reloadNoise = 0.35f;  // while the weapon reloads
    float peakSeconds = 0.5f;   // how long a jump's or a landing's noise lasts

    // Run time.
    float level = 0;  // 0..1, this frame's
    float speed = 0;  // units/s over the ground
    bool crouched = false;
    bool reloading = false;  // set by the weapon in hand
    int reports = 0;         // shots heard so far; a new one tells the ears
    engine::Vec3 reportAt;   // where the last went off
    float reportReach = 0;   // metres it carried
    float reportTime = -1;   // game seconds

private:
    engine::Ref<engine::CharacterController> mBody;
    engine::Ref<PlayerSprintAndCrouch> mCrouch;
    engine::Ref<PlayerCrouch> mTouchCrouch;
    bool mWasGrounded = true;
    float mAirborne = 0;   // seconds off the ground
    float mPeak = 0;       // the jump's or landing's level, fading
    float mPeakTimer = 0;  // seconds left of it
};

}  // namespace game

/*
 * Rates how loud the player is each frame as the loudest of three sources: moving, a short peak
 * from a jump or a landing, and reloading. OnFrame finds jumps and landings by comparing the
 * grounded state with the last frame's, so the remembered state is updated after both tests.
 * Report stands apart from the level: it records a shot and raises a counter.
 */
#include "game/player/PlayerNoise.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerCrouch.h"
#include "game/player/PlayerSprintAndCrouch.h"

namespace game {

namespace {
constexpr float kJumpSpeed = 2;       // units/s upward leaving the ground: a jump
constexpr float kFallSeconds = 0.3f;  // in the air at least this long: a landing
}  // namespace

void PlayerNoise::Describe(engine::Fields& f) {
    f.Designer("hearingReach", hearingReach).Min(0);
    f.Designer("crouchNoise", crouchNoise).Range(0, 1);
    f.Designer("walkNoise", walkNoise).Range(0, 1);
    f.Designer("runNoise", runNoise).Range(0, 1);
    f.Designer("walkSpeed", walkSpeed).Above(0);
    f.Designer("runSpeed", runSpeed).Above(0);
    f.Designer("stillSpeed", stillSpeed).Min(0);
    f.Designer("jumpNoise", jumpNoise).Range(0, 1);
    f.Designer("landNoise", landNoise).Range(0, 1);
    f.Designer("reloadNoise", reloadNoise).Range(0, 1);
    f.Designer("peakSeconds", peakSeconds).Above(0);
    f.RunTime("level", level);
    f.RunTime("speed", speed);
    f.RunTime("crouched", crouched);
    f.RunTime("reloading", reloading);
    f.RunTime("reports", reports);
    f.RunTime("reportAt", reportAt);
    f.RunTime("reportReach", reportReach);
    f.RunTime("reportTime", reportTime);
}

void PlayerNoise::OnCreate() {
    mBody = GetObject().Get<engine::CharacterController>();
    mCrouch = GetObject().Get<PlayerSprintAndCrouch>();
    mTouchCrouch = GetObject().Get<PlayerCrouch>();
    // With no body the player counts as grounded, here and in OnFrame, so neither a jump nor a
    // landing registers.
    mWasGrounded = !mBody || mBody->IsGrounded();
}

void PlayerNoise::OnFrame() {
    const float dt = float(GetWorld().FrameTime());
    crouched = (mCrouch && mCrouch->IsCrouching()) || (mTouchCrouch && mTouchCrouch->IsCrouching());
    const bool grounded = !mBody || mBody->IsGrounded();
    engine::Vec3 v = mBody ? mBody->Velocity() : engine::Vec3{};
    v.y = 0;
    speed = v.Length();

    float moving = 0;
    if (speed > stillSpeed) {
        if (crouched) {
            moving = crouchNoise;
        } else {
            // Below walkSpeed the noise shrinks with the speed; above it, t blends towards
            // runNoise. With the defaults, 2.5 units/s gives 0.15, and 7.5 gives t = 0.5 and 0.3 +
            // 0.55 × 0.5 = 0.575. The 0.01 floor guards the division when runSpeed is not above
            // walkSpeed.
            const float t = std::clamp((speed - walkSpeed) / std::max(0.01f, runSpeed - walkSpeed), 0.0f, 1.0f);
            moving = speed < walkSpeed ? walkNoise * speed / walkSpeed : walkNoise + (runNoise - walkNoise) * t;
        }
    }
    // A step down a slope leaves the ground for a frame or two: only a real fall lands loudly.
    if (mWasGrounded && !grounded && mBody && mBody->Velocity().y > kJumpSpeed) {
        // A quieter event does not lower a running peak but does restart its timer.
        mPeak = std::max(mPeak, jumpNoise);
        mPeakTimer = peakSeconds;
    }
    // mAirborne still holds the time in the air here; clearing it before this test would silence
    // every landing.
    if (!mWasGrounded && grounded && mAirborne >= kFallSeconds) {
        mPeak = std::max(mPeak, landNoise);
        mPeakTimer = peakSeconds;
    }
    mAirborne = grounded ? 0 : mAirborne + dt;
    mWasGrounded = grounded;
    if (mPeakTimer > 0) {
        mPeakTimer -= dt;
        // The peak keeps its full level until the timer runs out, then drops to 0 at once.
        if (mPeakTimer <= 0) mPeak = 0;
    }
    level = std::clamp(std::max({moving, mPeak, reloading ? reloadNoise : 0.0f}), 0.0f, 1.0f);
}

void PlayerNoise::Report(engine::Vec3 at, float reachMetres) {
    ++reports;
    reportAt = at;
    reportReach = reachMetres;
    reportTime = float(GetWorld().Time());
}

}  // namespace game

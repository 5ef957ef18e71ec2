/*
 * Eases an object toward a target every frame and restores its starting position when disabled.
 */
#include "game/weapons/WeaponAnimation.h"

#include "engine/core/Object.h"

namespace game {

namespace {
constexpr float kGlideFraction = 0.1f;  // of the remaining distance, per frame
}  // namespace

void WeaponAnimation::Describe(engine::Fields& f) {
    f.Designer("finalPosition", finalPosition);
    f.RunTime("initialPosition", initialPosition);
}

void WeaponAnimation::OnCreate() { initialPosition = GetObject().Position(); }

void WeaponAnimation::OnFrame() {
    engine::Object& o = GetObject();
    // Starting 10 units away, the first frame moves 1 and the second 0.9, leaving 8.1; the steps
    // shrink as the target nears.
    o.SetPosition(engine::Lerp(o.Position(), finalPosition, kGlideFraction));
}

void WeaponAnimation::OnDisabled() { GetObject().SetPosition(initialPosition); }

}  // namespace game

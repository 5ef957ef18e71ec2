/*
 * Shifts the object's local position with the pointer while the touch field is pressed, and draws
 * it back to the position recorded in OnBegin.
 */
#include "game/weapons/WeaponSway.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/InputNames.h"
#include "game/common/Names.h"
#include "game/player/FixedTouchField.h"

namespace game {

void WeaponSway::Describe(engine::Fields& f) {
    f.Designer("smooth", smooth).Min(0);
    f.Designer("swayMultiplier", swayMultiplier).Min(0);
    f.Designer("maxswayMultiplier", maxswayMultiplier).Min(0);
    f.Designer("touchField", touchField);
    f.RunTime("intialPosition", intialPosition);
}

void WeaponSway::OnBegin() { intialPosition = GetObject().localPosition; }

void WeaponSway::OnFrame() { WeaponSwayStart(); }

void WeaponSway::WeaponSwayStart() {
    const engine::Input& in = GetWorld().Module<engine::Input>();
    const float mx = GetAxis(in, MouseAxis::MOUSE_X);
    const float my = GetAxis(in, MouseAxis::MOUSE_Y);
    // Clamped so that a long frame can't overshoot the target: a smooth of 8 over 0.25 s gives 2,
    // used as 1.
    const float fraction = engine::Clamp01(static_cast<float>(GetWorld().FrameTime()) * smooth);
    engine::Vec3& local = GetObject().localPosition;
    if (touchField && touchField->Pressed) {
        const float limit = maxswayMultiplier;
        const engine::Vec3 target = engine::Vec3{engine::Clamp(mx * swayMultiplier, -limit, limit),
                                                 engine::Clamp(my * swayMultiplier, -limit, limit), 0} +
                                    intialPosition;
        local = engine::Lerp(local, target, fraction);
    }
    // Also runs after a lean, on the position just leaned to. With a fraction of 0.5, rest at 0
    // and a target of 0.04, the lean gives 0.02 and this brings it to 0.01.
    local = engine::Lerp(local, intialPosition, fraction);
}

}  // namespace game

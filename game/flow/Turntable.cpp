#include "game/flow/Turntable.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void Turntable::Describe(engine::Fields& f) {
    f.Designer("degreesPerSecond", degreesPerSecond);
    f.RunTime("heading", mHeading);
}

void Turntable::OnCreate() { mRest = GetObject().localRotation; }

void Turntable::OnFrame() {
    // Kept as an angle from the rest pose, so a long stay in the menu does not drift the axis.
    mHeading = std::fmod(mHeading + degreesPerSecond * float(GetWorld().FrameTime()), 360.0f);
    if (mHeading < 0) mHeading += 360.0f;
    GetObject().localRotation = mRest * engine::Quat::Euler(0, mHeading, 0);
}

}  // namespace game

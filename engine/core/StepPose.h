#pragma once
#include "engine/math/Math.h"

namespace engine {

// An object's local transform before and after the last physics step, taken by the world around
// each step, so that a frame falling between two steps can draw it between the two (Drawn.h).
struct StepPose {
    Vec3 fromPosition, toPosition;
    Quat fromRotation, toRotation;
    long step = 0;  // the world's step count when they were taken; 0: never
};

}  // namespace engine

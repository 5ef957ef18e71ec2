/*
 * Turns travel and landings into camera offsets. Setup has to come before DoHeadBob, which
 * advances a stored cycle and returns a full local position; DoBobCycle instead leaves its result
 * in Offset for the caller to subtract.
 */
#include "game/player/CameraBob.h"

#include <cmath>

#include "engine/core/World.h"

namespace game {

void HeadBob::Describe(engine::Fields& f) {
    f.Designer("HorizontalBobRange", HorizontalBobRange).Min(0);
    f.Designer("VerticalBobRange", VerticalBobRange).Min(0);
    f.Designer("VerticaltoHorizontalRatio", VerticaltoHorizontalRatio).Min(0);
    f.RunTime("cycle", cycle);
}

void HeadBob::Setup(engine::Vec3 cameraOrigin, float stepInterval) {
    mOrigin = cameraOrigin;
    // DoHeadBob divides by the interval, so zero or less is replaced by 1.
    mInterval = stepInterval > 0 ? stepInterval : 1;
    cycle = 0;
}

engine::Vec3 HeadBob::DoHeadBob(float speed, float seconds) {
    // At 4 units/s for 0.5 s with an interval of 2, the cycle grows by 2 / 4 = 0.5.
    cycle += speed * seconds / (2 * mInterval);
    const float turn = 2 * engine::kPi * cycle;
    return mOrigin + engine::Vec3{HorizontalBobRange * engine::Sin(turn),
                                  VerticalBobRange * engine::Sin(turn * VerticaltoHorizontalRatio), 0};
}

void JumpBob::Describe(engine::Fields& f) {
    f.Designer("BobDuration", BobDuration).Min(0);
    f.Designer("BobAmount", BobAmount).Min(0);
    f.RunTime("Offset", Offset);
}

engine::Sequence JumpBob::DoBobCycle(engine::World& world) {
    float t = 0;
    while (t < BobDuration) {
        Offset = engine::Lerp(0.0f, BobAmount, t / BobDuration);
        co_await engine::NextFrame();
        t += float(world.FrameTime());
    }
    t = 0;
    while (t < BobDuration) {
        Offset = engine::Lerp(BobAmount, 0.0f, t / BobDuration);
        co_await engine::NextFrame();
        t += float(world.FrameTime());
    }
    // The loop's last value has not quite reached 0, so the camera would stay slightly low without
    // this.
    Offset = 0;
}

}  // namespace game

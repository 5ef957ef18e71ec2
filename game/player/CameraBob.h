#pragma once
// The camera's walking bob and landing dip, for the first-person controller.
#include "engine/core/Fields.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace game {

// Camera bob while walking. Travel advances a cycle c by distance / (2 × interval): the camera
// sways sideways once every two step intervals and, with the default ratio of 2, dips once
// every interval, in step with the footsteps:
//   x = HorizontalBobRange × sin(2π c),  y = VerticalBobRange × sin(2π c × VerticaltoHorizontalRatio)
// added to the camera's local position as it was set up.
struct HeadBob {
    float HorizontalBobRange = 0.1f;  // units
    float VerticalBobRange = 0.1f;    // units
    float VerticaltoHorizontalRatio = 2;
    float cycle = 0;  // run time

    void Describe(engine::Fields& f);
    // The camera's resting local position and the travel between two footsteps.
    void Setup(engine::Vec3 cameraOrigin, float stepInterval);
    // Advances by `speed` (units/s) over `seconds` and gives the camera's local position.
    engine::Vec3 DoHeadBob(float speed, float seconds);

private:
    engine::Vec3 mOrigin;
    float mInterval = 1;
};

// Camera dip after a landing: the offset (taken off the camera's height) goes in a straight line
// from 0 to BobAmount over BobDuration seconds of game time, then back to 0 over as long again.
struct JumpBob {
    float BobDuration = 0.2f;  // seconds down, then as long back
    float BobAmount = 0.1f;    // units
    float Offset = 0;          // run time: current vertical offset

    void Describe(engine::Fields& f);
    // One dip, frame by frame; its owner begins it as a timed sequence.
    engine::Sequence DoBobCycle(engine::World& world);
};

}  // namespace game

#pragma once
// Feeds a replay's input to the game: the program hands it each frame's recorded input before
// running that frame, and it sets the input module's raw state at the start of the frame, in
// place of the devices.
#include "engine/core/WorldModule.h"
#include "engine/input/Input.h"

namespace engine {

class World;

class ReplayPlayer : public WorldModule {
public:
    explicit ReplayPlayer(World& world) : mWorld(world) {}
    // Before the input module takes the raw state.
    int FrameOrder() const override { return -200; }
    // The input of the next frame; `raw` must outlive that frame's start.
    void Feed(const RawInput& raw) { mNext = &raw; }
    void BeginFrame() override;

private:
    World& mWorld;
    const RawInput* mNext = nullptr;
};

}  // namespace engine

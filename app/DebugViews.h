#pragma once
// The debug views, wired here because the engine's modules do not reach into each other for them:
// F3 turns the frame-time overlay over, F4 the navigation mesh's view and F5 the creatures' senses,
// whose lines the drawing gets while they are on. A module of the world, so that it runs in every frame of every mode (window,
// script, bot, replay) at the points where the keys were always read: after the devices, and
// after the modules' updates, before the drawing.
#include "engine/core/WorldModule.h"

namespace engine {
class World;
}

class DebugViews : public engine::WorldModule {
public:
    explicit DebugViews(engine::World& world) : mWorld(world) {}
    // After the other modules, so that the navigation's lines are this frame's.
    int FrameOrder() const override { return 100; }
    // Frame step 1: F3.
    void BeginFrame() override;
    // Frame step 5: F4 and F5, then their lines to the drawing (or cleared once both are off).
    void Update(double seconds) override;

private:
    engine::World& mWorld;
    bool mLinesHanded = false;
};

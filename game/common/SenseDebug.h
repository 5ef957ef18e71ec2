#pragma once
// The senses' debug view: while it is on, each creature's senses add their lines (cones, what
// they heard, saw and smelled this second, their state) to the frame's list in their every-frame
// call; the app hands the list to the drawing after those calls.
#include <vector>

#include "engine/core/DebugLine.h"
#include "engine/core/WorldModule.h"

namespace game {

struct SenseDebug : engine::WorldModule {
    static constexpr std::size_t kLinesReserved = 16384;  // past it, lines are dropped

    // Frame step 1: a new frame's lines.
    void BeginFrame() override {
        lines.clear();
        playerDrawn = false;
    }
    void SetOn(bool show) {
        on = show;
        if (show && lines.capacity() < kLinesReserved) lines.reserve(kLinesReserved);
        if (!show) lines.clear();
    }
    void Add(engine::Vec3 from, engine::Vec3 to, engine::Color color) {
        if (lines.size() < lines.capacity()) lines.push_back({from, to, color});
    }

    bool on = false;
    bool playerDrawn = false;  // the player's own lines are in this frame's list
    std::vector<engine::DebugLine> lines;
};

}  // namespace game

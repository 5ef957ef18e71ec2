#pragma once
// The senses' debug view: while it is on, each creature's senses add their lines (cones, what
// they heard, saw and smelled this second, their state) to the frame's list; the app hands the
// last whole frame's list to the drawing.
#include <vector>

#include "engine/core/DebugLine.h"
#include "engine/core/WorldModule.h"

namespace game {

struct SenseDebug : engine::WorldModule {
    static constexpr std::size_t kLinesReserved = 16384;

    // Frame step 1: the lines made in the frame before are the ones to draw now.
    void BeginFrame() override {
        shown.swap(building);
        building.clear();
        playerDrawn = false;
    }
    void SetOn(bool show) {
        on = show;
        if (show && building.capacity() < kLinesReserved) {
            building.reserve(kLinesReserved);
            shown.reserve(kLinesReserved);
        }
        if (!show) {
            building.clear();
            shown.clear();
        }
    }
    void Add(engine::Vec3 from, engine::Vec3 to, engine::Color color) {
        if (building.size() < building.capacity()) building.push_back({from, to, color});
    }

    bool on = false;
    bool playerDrawn = false;                 // the player's own lines are in this frame's list
    std::vector<engine::DebugLine> building;  // this frame's, filled by the senses
    std::vector<engine::DebugLine> shown;     // the frame before's, whole
};

}  // namespace game

#pragma once
// A line of a debug view: the module that shows it fills a list of these, the app hands the list
// to the drawing.
#include "engine/math/Math.h"

namespace engine {

// World positions; drawn by every camera about two pixels wide.
struct DebugLine {
    Vec3 from, to;
    Color color;
};

}  // namespace engine

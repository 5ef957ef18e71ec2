#pragma once
#include <string>

#include "engine/core/World.h"

namespace engine {

// The state of the running game as JSON: the scene, time, preferences, process-wide values and
// every object with its transform, UI rectangle and components' fields.
std::string DumpState(World& world);

}  // namespace engine

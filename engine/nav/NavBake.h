#pragma once
// Bakes a tiled navigation mesh from its input with Recast, the tiles spread over threads.
#include <string>

#include "engine/nav/NavInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavSettings.h"

namespace engine {

struct NavBakeResult {
    bool ok = false;
    std::string error;                  // why nothing was made
    std::vector<std::string> warnings;  // settings clamped, tiles left out
    NavMeshData mesh;
};

// `threads` 0: one a core. The settings are clamped into their limits first (with a warning each).
NavBakeResult BakeNavMesh(const NavInput& input, NavBakeSettings settings, int threads = 0);

}  // namespace engine

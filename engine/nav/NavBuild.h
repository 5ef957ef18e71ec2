#pragma once
// A navigation mesh for an input: read from the cache when a checked file of the same input is
// there, else baked and written to the cache (atomically).
#include <filesystem>
#include <string>

#include "engine/nav/NavBake.h"

namespace engine {

struct NavBuildResult {
    bool ok = false;
    bool fromCache = false;
    std::string error;
    NavMeshData mesh;
};

// Every refused cache file, setting clamped and failed write is logged; `folder` empty: no cache.
NavBuildResult LoadOrBakeNavMesh(const NavInput& input, const NavBakeSettings& settings,
                                 const std::filesystem::path& folder, int threads = 0);

// The same for a block of a fixed grid (BakeNavTiles): its own cache file, checked alike, keyed by
// the input, the settings and the block's place in the grid.
NavBuildResult LoadOrBakeNavTiles(const NavInput& input, const NavBakeSettings& settings, const NavGrid& grid,
                                  const std::filesystem::path& folder, int threads = 1);

}  // namespace engine
